/*
 * Builds a label; the longer constructor also applies the text, font, alignment and transparent
 * background, while the shorter keeps the base label's settings.
 */
#include "ui/JOQCustomizeLabel.h"

namespace ui {

JOQCustomizeLabel::JOQCustomizeLabel(const QRectF& frame, QWidget* parent) : platform::Label(frame, parent) {}

JOQCustomizeLabel::JOQCustomizeLabel(const QRectF& frame, const QString& text, const QFont& font, QWidget* parent)
    : platform::Label(frame, parent)
{
    setText(text);
    setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setBackgroundColor(Qt::transparent);
    setFont(font);
}

}  // namespace ui
