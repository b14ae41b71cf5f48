#pragma once

#include <QImage>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QWidget;

namespace qorvtest {

// While one lives, the application has a dark desktop's look, as Qt's GTK platform theme gives it
// under GTK_THEME=Adwaita:dark: light text on dark grey in every palette role, and an icon theme
// whose clear-text icon is drawn light for dark fields. Widgets take the desktop's palette when
// they are made and polished, so the screens under test are made after it; the look in force
// before comes back when it goes.
class DarkDesktop {
public:
    DarkDesktop();
    ~DarkDesktop();
    DarkDesktop(const DarkDesktop&) = delete;
    DarkDesktop& operator=(const DarkDesktop&) = delete;

    static QPalette palette();

private:
    QPalette m_previousPalette;
    QString m_previousTheme;
    QStringList m_previousSearchPaths;
    QTemporaryDir m_icons;
};

// What a view draws over a widget inside it, as a person sees it there (the view's grab() over
// the widget's rectangle).
QImage drawnOver(QWidget* view, QWidget* widget);

// The ink of a picture: how many pixels are dark as text on white is (grey level below 160), and
// the darkest grey level in it.
struct Ink {
    int darkPixels = 0;
    int darkest = 255;
};
Ink inkOf(const QImage& image);

}  // namespace qorvtest
