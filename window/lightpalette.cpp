/*
 * Builds one fixed palette from a table of roles on the first call and hands out a reference to
 * that same object from then on. Styling a control works on a copy: the design's background and,
 * where given, its text colour replace entries in the copy before the widget gets it. The shared
 * palette therefore stays the same for the next control.
 */
#include "lightpalette.h"

#include <QWidget>

const QPalette& lightPalette()
{
    // The lambda runs once, when the first call reaches this line; the language makes a second
    // thread arriving meanwhile wait for it.
    static const QPalette palette = [] {
        struct RoleColours {
            QPalette::ColorRole role;
            QRgb normal;
            QRgb disabled;
        };
        static const RoleColours colours[] = {
            {QPalette::WindowText, 0xff000000, 0xffbebebe},
            {QPalette::Button, 0xffefefef, 0xffefefef},
            {QPalette::Light, 0xffffffff, 0xffffffff},
            {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
            {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
            {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
            {QPalette::Text, 0xff000000, 0xffbebebe},
            {QPalette::BrightText, 0xffffffff, 0xffffffff},
            {QPalette::ButtonText, 0xff000000, 0xffbebebe},
            {QPalette::Base, 0xffffffff, 0xffefefef},
            {QPalette::Window, 0xffefefef, 0xffefefef},
            {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
            {QPalette::Highlight, 0xff308cc6, 0xff919191},
            {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
            {QPalette::Link, 0xff0000ff, 0xff0000ff},
            {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
            {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
            {QPalette::NoRole, 0xff000000, 0xff000000},
            {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
            {QPalette::ToolTipText, 0xff000000, 0xff000000},
            {QPalette::PlaceholderText, 0x80000000, 0x80000000},
        };
        QPalette light;
        for (const RoleColours& entry : colours) {
            // fromRgba keeps the alpha byte, which the QColor constructor from a QRgb would drop:
            // 0x80000000 stays half-transparent black instead of turning solid.
            const QColor normal = QColor::fromRgba(entry.normal);
            // Setting a role also marks it as set, so a widget given this palette keeps the colour
            // rather than inheriting its parent's.
            light.setColor(QPalette::Active, entry.role, normal);
            light.setColor(QPalette::Inactive, entry.role, normal);
            light.setColor(QPalette::Disabled, entry.role, QColor::fromRgba(entry.disabled));
        }
        return light;
    }();
    return palette;
}

void applyDesign(QWidget& widget, const ControlDesign& design)
{
    widget.setGeometry(design.geometry);
    if (design.font)
        widget.setFont(designFont(*design.font));
    QPalette palette = lightPalette();
    // With no group named, a colour goes to the active, inactive and disabled groups alike. A
    // design text colour thus also replaces the grey 0xffbebebe of a disabled control's
    // WindowText.
    palette.setColor(widget.backgroundRole(), design.background);
    if (design.text)
        palette.setColor(QPalette::WindowText, *design.text);
    widget.setPalette(palette);
}
