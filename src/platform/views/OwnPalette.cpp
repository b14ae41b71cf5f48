/*
 * Turns a list of colour roles, each with a normal and a disabled colour written as 0xAARRGGBB,
 * into a QPalette, and holds the fixed light list the app draws with.
 */
#include "platform/views/OwnPalette.h"

namespace platform {

QPalette paletteOf(std::initializer_list<PaletteRole> roles)
{
    // Starts with no colour set, so a role left out of the list stays open to whatever palette the
    // widget would inherit.
    QPalette palette;
    for (const PaletteRole& r : roles) {
        // fromRgba keeps the alpha byte, which the plain QColor(QRgb) constructor drops: the
        // placeholder's 0x80000000 stays half-transparent black instead of turning solid.
        palette.setColor(QPalette::Active, r.role, QColor::fromRgba(r.normal));
        palette.setColor(QPalette::Inactive, r.role, QColor::fromRgba(r.normal));
        palette.setColor(QPalette::Disabled, r.role, QColor::fromRgba(r.disabled));
    }
    return palette;
}

QPalette ownPalette()
{
    // Qt's own light palette, every role of it.
    return paletteOf({
        {QPalette::WindowText, 0xff000000, 0xffbebebe},    {QPalette::Button, 0xffefefef, 0xffefefef},
        {QPalette::Light, 0xffffffff, 0xffffffff},         {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
        {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},          {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
        {QPalette::Text, 0xff000000, 0xffbebebe},          {QPalette::BrightText, 0xffffffff, 0xffffffff},
        {QPalette::ButtonText, 0xff000000, 0xffbebebe},    {QPalette::Base, 0xffffffff, 0xffefefef},
        {QPalette::Window, 0xffefefef, 0xffefefef},        {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
        {QPalette::Highlight, 0xff308cc6, 0xff919191},     {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
        {QPalette::Link, 0xff0000ff, 0xff0000ff},          {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
        {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7}, {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
        {QPalette::ToolTipText, 0xff000000, 0xff000000},   {QPalette::PlaceholderText, 0x80000000, 0x80000000},
    });
}

}  // namespace platform
