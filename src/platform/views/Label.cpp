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

// The characters of a line that a reader counts: its letters and digits, not its blanks or its
// punctuation ("观。" is one).
qsizetype visibleCharacters(QStringView text)
{
    return std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isSpace() && !c.isPunct(); });
}

// How far the letters of `text` reach above and below their baseline: a line box (the font's
// ascent and descent) holds blank room over and under them.
std::pair<qreal, qreal> letterReach(const QString& text, const QFont& font)
{
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    if (ink.isEmpty()) return {QFontMetricsF(font).ascent(), QFontMetricsF(font).descent()};
    return {-ink.top(), ink.bottom()};
}

// Lays `text` out in lines of `width` with QTextLayout, the line at `shortened` given `shortWidth`.
void layOut(QTextLayout& layout, qreal width, int shortened = -1, qreal shortWidth = 0)
{
    layout.beginLayout();
    qreal height = 0;
    for (int i = 0;; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(i == shortened ? shortWidth : width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
}

// Lays text out in lines of `width`: lines break where Unicode allows (between Chinese characters,
// never before closing punctuation such as "。") and inside a word only when it is longer than a
// line. A wrap never leaves one or two characters alone on the last line: the line before gives
// it some of its own. Draws the first `maxLines` lines (0: all) that fit a height of `room` (0:
// any), the last of them cut with an ellipsis where the text goes on, when given a painter;
// returns the size they take.
QSizeF wrapText(const QString& text, const QFont& font, qreal width, int maxLines, qreal room = 0,
                QPainter* painter = nullptr, const QRectF& rect = QRectF(), Qt::Alignment alignment = Qt::AlignLeft)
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
    layOut(layout, width);
    const int count = layout.lineCount();
    if (count >= 2) {
        const QTextLine last = layout.lineAt(count - 1);
        const QTextLine before = layout.lineAt(count - 2);
        const qsizetype alone = visibleCharacters(QStringView(lines).mid(last.textStart(), last.textLength()));
        const bool wrapped = last.textStart() > 0 && lines.at(last.textStart() - 1) != QChar::LineSeparator;
        const qsizetype given = 3 - alone;
        const qsizetype kept = visibleCharacters(QStringView(lines).mid(before.textStart(), before.textLength())) - given;
        if (wrapped && alone > 0 && alone <= 2 && kept >= 3) {
            // The line before ends `given` characters sooner (its trailing blanks and punctuation
            // go with them).
            int end = before.textStart() + before.textLength();
            for (qsizetype moved = 0; end > before.textStart() && moved < given; --end) {
                const QChar c = lines.at(end - 1);
                if (!c.isSpace() && !c.isPunct()) ++moved;
            }
            const qreal shortWidth = before.cursorToX(end);
            layOut(layout, width, count - 2, shortWidth);
            if (layout.lineCount() != count) layOut(layout, width);
        }
    }
    const int total = layout.lineCount();
    int shown = maxLines > 0 ? std::min(maxLines, total) : total;
    // The lines the height holds: their letters inside it, the blank room of the first line box
    // above them and of the last below them allowed to spill.
    const QFontMetricsF fm(font);
    const auto [above, below] = letterReach(text.simplified(), font);
    const auto lettersHeight = [&](int n) {
        const QTextLine first = layout.lineAt(0), lastShown = layout.lineAt(n - 1);
        return lastShown.y() + lastShown.ascent() + below - (first.y() + first.ascent() - above);
    };
    if (room > 0)
        while (shown > 1 && lettersHeight(shown) > room) --shown;
    qreal height = shown > 0 ? layout.lineAt(shown - 1).rect().bottom() : 0;
    qreal widest = 0;
    for (int i = 0; i < shown; ++i) widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    if (painter && shown > 0) {
        qreal top = rect.top();
        if (room > 0 && height > room) {
            // Line boxes taller than the frame: the letters are what is centred (or kept at the
            // top or the foot).
            const qreal letters = lettersHeight(shown);
            const qreal lead = layout.lineAt(0).ascent() - above;
            if (alignment & Qt::AlignVCenter) top += (rect.height() - letters) / 2 - lead;
            else if (alignment & Qt::AlignBottom) top = rect.bottom() - letters - lead;
            else top -= lead;
        } else if (alignment & Qt::AlignVCenter) {
            top += (rect.height() - height) / 2;
        } else if (alignment & Qt::AlignBottom) {
            top = rect.bottom() - height;
        }
        for (int i = 0; i < shown; ++i) {
            const QTextLine line = layout.lineAt(i);
            if (i < shown - 1 || shown == total) {
                line.draw(painter, QPointF(rect.left(), top));
                continue;
            }
            // The last line shown where the text goes on: the rest of the text on it, cut with
            // an ellipsis.
            QString rest = lines.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            const QString cut = fm.elidedText(rest, Qt::ElideRight, width);
            const qreal advance = fm.horizontalAdvance(cut);
            qreal x = rect.left();
            if (alignment & Qt::AlignHCenter) x += (width - advance) / 2;
            else if (alignment & Qt::AlignRight) x += width - advance;
            painter->setFont(font);
            painter->drawText(QPointF(x, top + line.y() + line.ascent()), cut);
        }
    }
    return QSizeF(widest, height);
}

// The lines of a text that breaks only between its parts: as many parts on a line as its width
// holds; a part wider than a line has one of its own, cut with an ellipsis. Beyond `maxLines` (0:
// any), the rest goes on the last line, cut.
QStringList partLines(const QStringList& parts, const QFontMetricsF& fm, qreal width, int maxLines)
{
    QStringList lines;
    QString line;
    for (const QString& part : parts) {
        const QString longer = line + part;
        if (line.isEmpty() || fm.horizontalAdvance(longer.trimmed()) <= width) {
            line = longer;
            continue;
        }
        lines << line.trimmed();
        line = part;
    }
    if (!line.trimmed().isEmpty()) lines << line.trimmed();
    if (maxLines > 0 && lines.size() > maxLines) {
        const QString rest = lines.mid(maxLines - 1).join(QLatin1Char(' '));
        lines = lines.mid(0, maxLines - 1);
        lines << rest;
    }
    for (QString& l : lines) l = fm.elidedText(l, Qt::ElideRight, width);
    return lines;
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
    m_parts.clear();
    QLabel::setText(text);
    update();
}

void Label::setTextInParts(const QStringList& parts)
{
    setText(parts.join(QString()));
    m_parts = parts;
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
    m_parts.clear();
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
    if (!m_parts.isEmpty()) {
        const QStringList lines = partLines(m_parts, fm, width, m_lines);
        qreal widest = 0;
        for (const QString& l : lines) widest = std::max(widest, fm.horizontalAdvance(l));
        return QSizeF(widest, lines.size() * fm.lineSpacing());
    }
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
    } else if (!m_parts.isEmpty()) {
        p.setFont(font());
        QFontMetricsF fm(font());
        QStringList lines = partLines(m_parts, fm, r.width(), m_lines);
        // The lines the height holds, the last of them taking the rest of the text.
        while (lines.size() > 1 && lines.size() * fm.lineSpacing() - fm.leading() > r.height() + fm.descent()) {
            const QString last = lines.takeLast();
            lines.last() = fm.elidedText(lines.last() + QLatin1Char(' ') + last, Qt::ElideRight, r.width());
        }
        const qreal block = lines.size() * fm.lineSpacing() - fm.leading();
        qreal top = r.top();
        if (alignment() & Qt::AlignVCenter) top += (r.height() - block) / 2;
        else if (alignment() & Qt::AlignBottom) top = r.bottom() - block;
        for (const QString& line : lines) {
            p.drawText(QRectF(r.left(), top, r.width(), fm.height()), int(alignment()) | Qt::TextSingleLine, line);
            top += fm.lineSpacing();
        }
    } else {
        p.setFont(font());
        wrapText(m_text, font(), r.width(), m_lines, r.height(), &p, r, alignment());
    }
}

}  // namespace platform
