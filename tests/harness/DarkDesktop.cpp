/*
 * Gives the running application a dark look and measures what widgets draw under it. The
 * constructor saves the current palette and icon theme, writes a one-icon theme into a temporary
 * folder and switches both over; the destructor puts the saved values back. Palette and icon theme
 * belong to the whole application, so a QApplication must exist first. drawnOver() turns a
 * widget's area into a picture, and inkOf() turns a picture into numbers a test can compare.
 */
#include "harness/DarkDesktop.h"

#include "platform/views/OwnPalette.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace qorvtest {

namespace {
constexpr const char* kIconTheme = "qorv-test-dark";
}  // namespace

// Colours are written as alpha, red, green, blue. PlaceholderText has alpha 0x80, so it is the
// ordinary text colour at about half strength.
QPalette DarkDesktop::palette()
{
    // Qt's GTK theme under Adwaita:dark, role by role.
    return platform::paletteOf({
        {QPalette::WindowText, 0xfff0f0f0, 0xff828282},   {QPalette::Button, 0xff323232, 0xff323232},
        {QPalette::Light, 0xff4b4b4b, 0xff4b4b4b},        {QPalette::Midlight, 0xff2a2a2a, 0xff2a2a2a},
        {QPalette::Dark, 0xff212121, 0xffbebebe},         {QPalette::Mid, 0xff262626, 0xff262626},
        {QPalette::Text, 0xfff0f0f0, 0xff828282},         {QPalette::BrightText, 0xff4b4b4b, 0xff4b4b4b},
        {QPalette::ButtonText, 0xfff0f0f0, 0xff828282},   {QPalette::Base, 0xff242424, 0xff323232},
        {QPalette::Window, 0xff323232, 0xff323232},       {QPalette::Shadow, 0xff191919, 0xff252525},
        {QPalette::Highlight, 0xff308cc6, 0xff919191},    {QPalette::HighlightedText, 0xfff0f0f0, 0xfff0f0f0},
        {QPalette::Link, 0xff308cc6, 0xff308cc6},         {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
        {QPalette::AlternateBase, 0xff2b2b2b, 0xff2b2b2b}, {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
        {QPalette::ToolTipText, 0xff000000, 0xff000000},  {QPalette::PlaceholderText, 0x80f0f0f0, 0x80f0f0f0},
    });
}

DarkDesktop::DarkDesktop()
    : m_previousPalette(QApplication::palette()), m_previousTheme(QIcon::themeName()),
      m_previousSearchPaths(QIcon::themeSearchPaths())
{
    // A desktop icon theme with a light clear-text icon, as a dark theme draws it.
    const QDir root(m_icons.path());
    root.mkpath(QStringLiteral("%1/16x16/actions").arg(kIconTheme));
    QFile index(root.filePath(QStringLiteral("%1/index.theme").arg(kIconTheme)));
    // Qt takes a folder for an icon theme by its index.theme, and the Directories entry has to
    // match the folder made above.
    if (index.open(QIODevice::WriteOnly))
        index.write("[Icon Theme]\nName=qorv-test-dark\nDirectories=16x16/actions\n\n"
                    "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage clear(16, 16, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter p(&clear);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), 2));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    clear.save(root.filePath(QStringLiteral("%1/16x16/actions/edit-clear.png").arg(kIconTheme)));
    // The temporary folder goes in front, so its theme is found before one of the same name
    // elsewhere.
    QIcon::setThemeSearchPaths(QStringList(m_icons.path()) + m_previousSearchPaths);
    QIcon::setThemeName(QString::fromLatin1(kIconTheme));
    QApplication::setPalette(palette());
}

// Members are destroyed after this body, so the old theme is back in force before m_icons deletes
// its folder.
DarkDesktop::~DarkDesktop()
{
    QApplication::setPalette(m_previousPalette);
    QIcon::setThemeName(m_previousTheme);
    QIcon::setThemeSearchPaths(m_previousSearchPaths);
}

// The view must be an ancestor of the widget, as mapTo() requires. Grabbing the view and not the
// widget also catches what siblings paint on top.
QImage drawnOver(QWidget* view, QWidget* widget)
{
    const QRect area(widget->mapTo(view, QPoint(0, 0)), widget->size());
    return view->grab(area).toImage();
}

// Grey 159 counts as dark and 160 does not: text of 0xf0f0f0 has grey 240 and adds nothing, while
// a 0x323232 ground has grey 50 and counts in full. An empty image gives 0 dark pixels and a
// darkest level of 255.
Ink inkOf(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            if (grey < 160) ++ink.darkPixels;
            ink.darkest = std::min(ink.darkest, grey);
        }
    }
    return ink;
}

}  // namespace qorvtest
