#include "platform/views/Label.h"

#include "platform/views/View.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Lays text out in lines of `width`: lines break where Unicode allows (between Chinese characters,
// never before closing punctuation such as "。") and inside a word only when it is longer than a
// line. Draws the first `maxLines` lines (0: all) when given a painter; returns the size they take.
QSizeF wrapText(const QString& text, const QFont& font, qreal width, int maxLines, QPainter* painter = nullptr,
                const QRectF& rect = QRectF(), Qt::Alignment alignment = Qt::AlignLeft)
{
    // A line break in the text starts a new line (the layout itself treats it as a blank).
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment & Qt::AlignHorizontal_Mask);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal height = 0, widest = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    const int shown = maxLines > 0 ? std::min(maxLines, layout.lineCount()) : layout.lineCount();
    if (shown < layout.lineCount()) height = shown > 0 ? layout.lineAt(shown - 1).rect().bottom() : 0;
    if (painter) {
        qreal top = rect.top();
        if (alignment & Qt::AlignVCenter) top += (rect.height() - height) / 2;
        else if (alignment & Qt::AlignBottom) top = rect.bottom() - height;
        for (int i = 0; i < shown; ++i) layout.lineAt(i).draw(painter, QPointF(rect.left(), top));
    }
    return QSizeF(widest, height);
}

}  // namespace

QFont Label::systemFont(qreal points, bool bold)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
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
    if (!(alignment & Qt::AlignVertical_Mask)) alignment |= Qt::AlignVCenter;
    setAlignment(alignment);
}

void Label::setNumberOfLines(int lines)
{
    m_lines = lines;
    setWordWrap(lines != 1);
    update();
}

void Label::setAdjustsFontSizeToFitWidth(bool on, qreal minimumScale)
{
    m_shrinks = on;
    m_minimumScale = std::clamp(minimumScale, 0.05, 1.0);
    update();
}

QFont Label::fittedFont() const
{
    QFont f = font();
    if (!m_shrinks || m_lines != 1 || !m_runs.empty() || m_text.isEmpty()) return f;
    const qreal room = contentsRect().width();
    const auto fits = [&] { return QFontMetricsF(f).horizontalAdvance(m_text) <= room; };
    if (fits()) return f;
    // A step down at a time, in the unit the font is sized in, until the text fits or the
    // smallest allowed is reached.
    const bool pixels = f.pixelSize() > 0;
    const qreal size = pixels ? f.pixelSize() : f.pointSizeF();
    const qreal smallest = std::max<qreal>(1, std::ceil(size * m_minimumScale));
    for (qreal step = size - 1; step >= smallest; --step) {
        if (pixels) f.setPixelSize(int(step));
        else f.setPointSizeF(step);
        if (fits()) break;
    }
    return f;
}

void Label::setBackgroundColor(const QColor& color)
{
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
    const qreal width = limit.width() > 0 ? limit.width() : 10000;
    return wrapText(m_text, font(), width, m_lines);
}

void Label::sizeToFit()
{
    const QSizeF s = sizeThatFits(QSizeF(m_lines == 1 ? 0 : width(), 0));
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
        if (alignment() & Qt::AlignVCenter) y = r.top() + (r.height() - h) / 2;
        else if (alignment() & Qt::AlignBottom) y = r.bottom() - h;
        p.translate(r.left(), y);
        doc.drawContents(&p);
        return;
    }
    p.setPen(m_color);
    if (m_lines == 1) {
        const QFont fitted = fittedFont();
        p.setFont(fitted);
        QFontMetricsF fm(fitted);
        const QString shown = fm.elidedText(m_text, Qt::ElideRight, r.width());
        p.drawText(r, int(alignment()) | Qt::TextSingleLine, shown);
    } else {
        p.setFont(font());
        wrapText(m_text, font(), r.width(), m_lines, &p, r, alignment());
    }
}

}  // namespace platform
