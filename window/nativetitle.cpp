/*
 * Overwrites the title that Qt gave a top-level window with an empty one by speaking to the window
 * system directly. The entry point at the end picks the X11 or the Wayland path by the running
 * platform's name, and each path is compiled in only where its library is. Both need the native
 * window to exist already, and both return quietly when a handle, atom or function is missing, so
 * a call made too early does nothing and has to be repeated.
 */
#include "nativetitle.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

#ifdef HAVE_WAYLAND
#include <QLibrary>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#endif

namespace {

#ifdef HAVE_XCB

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    // The 0 asks the server to create the atom if no client has named it yet, so NONE comes back
    // only when the request fails.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // The reply is malloc'd by xcb and owned by the caller; free accepts the null of a failed
    // request.
    std::free(reply);
    return atom;
}

void showEmptyX11Title(QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_atom_t name = atomNamed(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atomNamed(connection, "UTF8_STRING");
    if (name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE)
        return;
    // Zero elements of 8 bits leave the property present but empty, whereas deleting it would let
    // a window manager fall back to WM_NAME.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), name, utf8,
                        8, 0, nullptr);
    // xcb only queues requests; without the flush the change could wait in the buffer.
    xcb_flush(connection);
}

#endif

#ifdef HAVE_WAYLAND

// The request xdg_toplevel.set_title(string) of the xdg-shell protocol.
constexpr uint32_t XdgToplevelSetTitle = 2;

// The Wayland client library, which Qt's Wayland platform has loaded: the
// program takes the functions it needs from it there, so that it is never
// loaded where the window goes to another platform.
template <typename Function>
Function* waylandFunction(const char* name)
{
    return reinterpret_cast<Function*>(
        QLibrary::resolve(QStringLiteral("wayland-client"), 0, name));
}

void showEmptyWaylandTitle(QWidget& window)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native)
        return;
    // Null until the window has its shell surface, which is why FormWindow::showEvent calls again
    // from a zero timer.
    auto* toplevel = static_cast<wl_proxy*>(
        native->nativeResourceForWindow("xdg_toplevel", window.windowHandle()));
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* marshal = waylandFunction<decltype(wl_proxy_marshal_flags)>("wl_proxy_marshal_flags");
    auto* version = waylandFunction<decltype(wl_proxy_get_version)>("wl_proxy_get_version");
    auto* flush = waylandFunction<decltype(wl_display_flush)>("wl_display_flush");
    if (!toplevel || !display || !marshal || !version || !flush)
        return;
    // The null interface says that the request creates no object, and flags of 0 keep the
    // toplevel's proxy alive, which Qt goes on using.
    marshal(toplevel, XdgToplevelSetTitle, nullptr, version(toplevel), 0, "");
    flush(display);
}

#endif

} // namespace

void showEmptyNativeTitle([[maybe_unused]] QWidget& window)
{
    // The offscreen platform answers for X11 too, without a connection.
    if (!window.windowHandle())
        return;
#ifdef HAVE_XCB
    if (QGuiApplication::platformName() == u"xcb")
        showEmptyX11Title(window);
#endif
#ifdef HAVE_WAYLAND
    if (QGuiApplication::platformName() == u"wayland")
        showEmptyWaylandTitle(window);
#endif
}
