#pragma once

// Qt 6.4 takes Wayland whenever a compositor is there and its plugin is
// installed, and without the plugin it says so on standard error. On Wayland
// a window cannot centre itself and Qt's own decoration adds buttons the
// window does not have. So where an X server is there too (Xwayland in a
// Wayland session) the program uses it, and Wayland natively only where
// there is no X server. A platform the user named in QT_QPA_PLATFORM stays.
// Call before the application object is made. Unix only.
void preferX11();
