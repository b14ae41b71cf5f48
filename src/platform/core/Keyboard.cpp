/*
 * Answers with the simulated height when one is set, otherwise asks Qt's input method.
 */
#include "platform/core/Keyboard.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>

#include <cmath>

namespace platform {

namespace {
// Negative means not simulating; 0 still overrides Qt.
int g_simulated = -1;
}

int Keyboard::coveredHeight()
{
    if (g_simulated >= 0)
        return g_simulated;
    QInputMethod* im = QGuiApplication::inputMethod();
    if (!im || !im->isVisible())
        return 0;
    // Rounds up, so 250.2 gives 251.
    return int(std::ceil(im->keyboardRectangle().height()));
}

void Keyboard::simulate(int height) { g_simulated = height; }

}  // namespace platform
