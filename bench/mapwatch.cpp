// Starts a program and measures, from outside, the time until its first
// top-level window is mapped and shows its first painted content on the X
// server, then ends it and reports its peak resident memory. A window that
// is mapped but not yet painted shows nothing to the user, and a program may
// do its font work before mapping or after it, so the watch ends at the first
// content: the first change to the window after which it is no longer of one
// colour.
//
// Usage: bench_mapwatch PROGRAM [ARGUMENT...]
// Prints: milliseconds-to-first-content peak-resident-kilobytes

#include "damagedisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool showsContent(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    XImage* image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool content = false;
    for (int y = 0; y < image->height && !content; ++y) {
        for (int x = 0; x < image->width && !content; ++x)
            content = XGetPixel(image, x, y) != first;
    }
    XDestroyImage(image);
    return content;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_mapwatch PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    int damageEvent = 0;
    Display* display = openDamageDisplay("bench_mapwatch", damageEvent);
    if (!display)
        return 1;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execv(argv[1], argv + 1);
        _exit(127);
    }

    XEvent event;
    Window window = 0;
    for (;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            window = event.xmap.window;
            break;
        }
    }
    // The report ends with the window, when the program has ended. Content
    // painted before it was asked for is found by the first look. The program
    // is held still while its window is looked at, so that nothing it does
    // after the paint counts.
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XSync(display, False);
    kill(child, SIGSTOP);
    while (!showsContent(display, window)) {
        kill(child, SIGCONT);
        do {
            XNextEvent(display, &event);
        } while (event.type != damageEvent + XDamageNotify);
        kill(child, SIGSTOP);
        XDamageSubtract(display, damage, None, None);
    }
    const auto shown = std::chrono::steady_clock::now();

    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double milliseconds = std::chrono::duration<double, std::milli>(shown - start).count();
    std::printf("%.3f %ld\n", milliseconds, usage.ru_maxrss);
    XCloseDisplay(display);
    return 0;
}
