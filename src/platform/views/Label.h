#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRectF>
#include <QStringList>
#include <vector>

namespace platform {

// A text label. Text is always plain (server strings never become markup); attributed runs give
// parts of the text their own font and colour.
class Label : public QLabel {
    Q_OBJECT
public:
    struct Run {
        QString text;
        QFont font;
        QColor color;
    };

    explicit Label(QWidget* parent = nullptr);
    Label(const QRectF& frame, QWidget* parent = nullptr);

    void setFrame(const QRectF& frame) { setGeometry(frame.toRect()); }
    void setFrame(qreal x, qreal y, qreal w, qreal h) { setFrame(QRectF(x, y, w, h)); }
    void setText(const QString& text);
    // A text made of parts that a wrap breaks only between ("A户型 ", "1室1厅1卫,", "67平米"): a
    // caption's word is never split, and a part wider than a line is cut with an ellipsis.
    void setTextInParts(const QStringList& parts);
    QString text() const { return m_text; }
    void setTextColor(const QColor& color);
    QColor textColor() const { return m_color; }
    void setFontSize(qreal points, bool bold = false);
    void setTextAlignment(Qt::Alignment alignment);
    // 0 = as many lines as needed (wrapping) and the frame holds, the last cut with an ellipsis
    // where the text goes on; 1 = one line, cut with an ellipsis; n = at most n lines.
    void setNumberOfLines(int lines);
    int numberOfLines() const { return m_lines; }
    // One line that is too wide is drawn in a smaller font, down to `minimumScale` of its size,
    // before it is cut with an ellipsis.
    void setAdjustsFontSizeToFitWidth(bool on, qreal minimumScale = 0.5);
    bool adjustsFontSizeToFitWidth() const { return m_shrinks; }
    // The font the text is drawn in now: the label's own, or the smaller one that fits it.
    QFont fittedFont() const;
    void setBackgroundColor(const QColor& color);
    void setAttributedRuns(const std::vector<Run>& runs);
    const std::vector<Run>& attributedRuns() const { return m_runs; }
    void setTag(int tag);
    int tag() const;
    // Fits the height (and, for one line, the width) to the text.
    void sizeToFit();
    QSizeF sizeThatFits(QSizeF limit) const;

    static QFont systemFont(qreal points, bool bold = false);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    QString m_text;
    QStringList m_parts;
    QColor m_color = Qt::black;
    int m_lines = 1;
    bool m_shrinks = false;
    qreal m_minimumScale = 0.5;
    std::vector<Run> m_runs;
};

}  // namespace platform
