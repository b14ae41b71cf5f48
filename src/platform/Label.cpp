/*
 * Paints its text itself, either as one plain string or as runs that each bring a font and colour.
 * The setters keep text, runs, colour and line count in members and ask for a repaint; paintEvent
 * takes the run path whenever m_runs is not empty. The joined string also goes to QLabel, so the
 * base class knows the same text.
 */
#include "platform/Label.h"

#include "platform/View.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace platform {

QFont Label::systemFont(qreal points, bool bold)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    // Rounds to the nearest pixel, 12.4 to 12 and 12.5 to 13, and never below 1, since Qt refuses
    // a pixel size of 0.
    f.setPixelSize(std::max(1, int(points + 0.5)));
    f.setBold(bold);
    return f;
}

Label::Label(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFont(systemFont(17));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    refresh();
}

Label::Label(const QRectF& frame, QWidget* parent) : Label(parent) { setFrame(frame); }

void Label::setText(const QString& text)
{
    m_text = text;
    // Runs left in place would still be drawn instead of the new text.
    m_runs.clear();
    QLabel::setText(text);
    update();
}

void Label::setTextColor(const QColor& color)
{
    m_color = color;
    refresh();
}

void Label::setFontSize(qreal points, bool bold) { setFont(systemFont(points, bold)); }

void Label::setTextAlignment(Qt::Alignment alignment)
{
    // A horizontal flag alone gets vertical centring added; a given AlignTop or AlignBottom is
    // kept.
    if (!(alignment & Qt::AlignVertical_Mask)) alignment |= Qt::AlignVCenter;
    setAlignment(alignment);
}

void Label::setNumberOfLines(int lines)
{
    m_lines = lines;
    setWordWrap(lines != 1);
    update();
}

void Label::setBackgroundColor(const QColor& color)
{
    // paintEvent fills the background only while this flag is set, so a fully transparent colour
    // turns the fill off.
    setAutoFillBackground(color.alpha() > 0);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void Label::setAttributedRuns(const std::vector<Run>& runs)
{
    m_runs = runs;
    m_text.clear();
    for (const auto& r : runs) m_text += r.text;
    QLabel::setText(m_text);
    update();
}

void Label::setTag(int t) { setTagOf(this, t); }
int Label::tag() const { return tagOf(this); }

void Label::refresh()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, m_color);
    setPalette(pal);
    update();
}

QSizeF Label::sizeThatFits(QSizeF limit) const
{
    QFontMetricsF fm(font());
    if (m_lines == 1) return QSizeF(fm.horizontalAdvance(m_text), fm.height());
    // A limit of 0 or less means no bound on the width.
    const qreal width = limit.width() > 0 ? limit.width() : 10000;
    QRectF r = fm.boundingRect(QRectF(0, 0, width, 100000), Qt::TextWordWrap | Qt::TextWrapAnywhere, m_text);
    qreal h = r.height();
    // With a line height of 20 and two lines allowed, text that wraps to 100 high is reported as
    // 40.
    if (m_lines > 1) h = std::min(h, fm.height() * m_lines);
    return QSizeF(r.width(), h);
}

void Label::sizeToFit()
{
    const QSizeF s = sizeThatFits(QSizeF(m_lines == 1 ? 0 : width(), 0));
    // Wrapped text keeps its present width and changes only its height, so set the width first.
    // Rounding up, 40.2 to 41, leaves room for the last fraction of a single line.
    resize(int(std::ceil(m_lines == 1 ? s.width() : width())), int(std::ceil(s.height())));
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (autoFillBackground()) p.fillRect(rect(), palette().color(QPalette::Window));
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r = QRectF(contentsRect());
    if (!m_runs.empty()) {
        // Lay the runs out one after another on one baseline, wrapping by characters when allowed.
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(font());
        doc.setTextWidth(m_lines == 1 ? -1 : r.width());
        QTextCursor cursor(&doc);
        QTextBlockFormat bf;
        bf.setAlignment(alignment() & Qt::AlignHorizontal_Mask);
        cursor.setBlockFormat(bf);
        for (const auto& run : m_runs) {
            QTextCharFormat cf;
            cf.setFont(run.font);
            cf.setForeground(run.color.isValid() ? run.color : m_color);
            cursor.insertText(run.text, cf);
        }
        if (m_lines == 1) doc.setTextWidth(r.width());
        const qreal h = doc.size().height();
        qreal y = r.top();
        // In a box 40 high, a text of 30 starts 5 below the top; one of 50 starts 5 above it and
        // overflows evenly.
        if (alignment() & Qt::AlignVCenter) y = r.top() + (r.height() - h) / 2;
        else if (alignment() & Qt::AlignBottom) y = r.bottom() - h;
        p.translate(r.left(), y);
        doc.drawContents(&p);
        return;
    }
    p.setPen(m_color);
    p.setFont(font());
    if (m_lines == 1) {
        QFontMetricsF fm(font());
        const QString shown = fm.elidedText(m_text, Qt::ElideRight, r.width());
        p.drawText(r, int(alignment()) | Qt::TextSingleLine, shown);
    } else {
        // These are the wrap flags sizeThatFits measures with; different ones here would break
        // lines elsewhere than measured.
        p.drawText(r, int(alignment()) | Qt::TextWordWrap | Qt::TextWrapAnywhere, m_text);
    }
}

}  // namespace platform
