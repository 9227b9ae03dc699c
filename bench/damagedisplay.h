#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>

// The X display, with the DAMAGE extension, whose first event number goes to
// damageEvent; or null, after who has said so on standard error.
inline Display* openDamageDisplay(const char* who, int& damageEvent)
{
    Display* display = XOpenDisplay(nullptr);
    int damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "%s: no X display with the DAMAGE extension\n", who);
        return nullptr;
    }
    return display;
}
