#pragma once

#include "platform/views/Label.h"

#include <QFont>

namespace ui {

// A caption label made in one call: frame, text and font, left-aligned on a clear background. No
// text colour is set, so it keeps the default one.
class JOQCustomizeLabel : public platform::Label {
    Q_OBJECT
public:
    explicit JOQCustomizeLabel(const QRectF& frame, QWidget* parent = nullptr);
    JOQCustomizeLabel(const QRectF& frame, const QString& text, const QFont& font, QWidget* parent = nullptr);
};

}  // namespace ui
