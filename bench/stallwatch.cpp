// Measures, from outside, how long a program's event loop stalls while it
// handles the click that confirms the answer to question 1 and brings
// question 2. It starts the program in the working folder, waits for its
// window, starts the test and chooses answer 1 with xdotool, then sends the
// window a _NET_WM_PING every 5 ms, which Qt answers from its event loop, and
// presses the main button. The watch ends when the window has shown nothing
// new for a second after it took question 2's caption and every ping is
// answered. The longest stall is the longest time a ping waited for its
// answer.
//
// Usage: bench_stallwatch PROGRAM
// Prints: longest-stall-ms click-to-last-change-ms peak-resident-kilobytes

#include "damagedisplay.h"
#include <X11/Xatom.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto PingInterval = 5ms;
constexpr auto QuietEnd = 1000ms;

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

pid_t start(const std::vector<std::string>& arguments, int closeFd)
{
    const pid_t child = fork();
    if (child == 0) {
        if (closeFd >= 0)
            close(closeFd);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

void xdotool(Display* display, Window window, const std::vector<std::string>& keys, bool wait)
{
    std::vector<std::string> arguments{"xdotool", "windowfocus", "--sync", std::to_string(window),
                                       "key"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    const pid_t child = start(arguments, ConnectionNumber(display));
    if (wait)
        waitpid(child, nullptr, 0);
}

std::string title(Display* display, Window window, Atom name, Atom utf8)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        text.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return text;
}

// Waits for the window's caption to change to something other than before.
std::string nextTitle(Display* display, Window window, const std::string& before, Atom name,
                      Atom utf8)
{
    for (;;) {
        const std::string now = title(display, window, name, utf8);
        if (now != before)
            return now;
        XEvent event;
        do {
            XNextEvent(display, &event);
        } while (event.type != PropertyNotify || event.xproperty.atom != name);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_stallwatch PROGRAM\n");
        return 2;
    }
    int damageEvent = 0;
    Display* display = openDamageDisplay("bench_stallwatch", damageEvent);
    if (!display)
        return 1;
    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    // Qt answers a ping by sending it on to the root window, to the clients
    // that watch the root's structure.
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
    XSync(display, False);

    const pid_t child = start({argv[1]}, ConnectionNumber(display));
    XEvent event;
    Window window = 0;
    while (!window) {
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect)
            window = event.xmap.window;
    }
    XSelectInput(display, window, PropertyChangeMask);
    // Keys pressed before the first paint may be lost.
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    do {
        XNextEvent(display, &event);
    } while (event.type != damageEvent + XDamageNotify);
    XDamageSubtract(display, damage, None, None);
    const std::string introduction = title(display, window, name, utf8);
    xdotool(display, window, {"space"}, true);
    const std::string question1 = nextTitle(display, window, introduction, name, utf8);
    // Answer 1, then the focus on the main button.
    xdotool(display, window, {"1", "shift+Tab", "shift+Tab"}, true);

    std::vector<Clock::time_point> sent;
    Clock::duration longest{};
    long answered = 0;
    const auto sendPing = [&] {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = protocols;
        message.xclient.format = 32;
        message.xclient.data.l[0] = long(ping);
        message.xclient.data.l[1] = long(sent.size());
        message.xclient.data.l[2] = long(window);
        XSendEvent(display, window, False, NoEventMask, &message);
        XFlush(display);
        sent.push_back(Clock::now());
    };
    sendPing();
    const Clock::time_point click = Clock::now();
    xdotool(display, window, {"space"}, false);
    bool newQuestion = false;
    Clock::time_point lastChange = click;
    Clock::time_point nextPing = click + PingInterval;
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (newQuestion && now - lastChange >= QuietEnd && answered == long(sent.size()))
            break;
        if (now >= nextPing) {
            sendPing();
            nextPing += PingInterval;
            continue;
        }
        if (!XPending(display)) {
            const int fd = ConnectionNumber(display);
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(fd, &readable);
            const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(nextPing - now);
            timeval timeout{0, long(wait.count())};
            select(fd + 1, &readable, nullptr, nullptr, &timeout);
            continue;
        }
        XNextEvent(display, &event);
        const Clock::time_point at = Clock::now();
        if (event.type == ClientMessage && event.xclient.message_type == protocols &&
            Atom(event.xclient.data.l[0]) == ping && event.xclient.window == root) {
            const auto number = size_t(event.xclient.data.l[1]);
            if (number < sent.size()) {
                longest = std::max(longest, at - sent[number]);
                ++answered;
            }
        } else if (event.type == damageEvent + XDamageNotify) {
            XDamageSubtract(display, damage, None, None);
            lastChange = at;
        } else if (event.type == PropertyNotify && event.xproperty.atom == name && !newQuestion) {
            newQuestion = title(display, window, name, utf8) != question1;
            lastChange = at;
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::printf("%.1f %.1f %ld\n", milliseconds(longest), milliseconds(lastChange - click),
                usage.ru_maxrss);
    XCloseDisplay(display);
    return 0;
}
