// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's own connection to the test display.
#include "x_desktop.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

// Opens a separate connection to the display named by the environment; display stays null if that
// fails, and only a non-null one is closed.
struct XDesktop::Connection {
    Display* display = XOpenDisplay(nullptr);
    ~Connection() {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }
};

XDesktop::XDesktop() : connection_(std::make_unique<Connection>()) {
    if (Display* display = connection_->display) {
        // Answers to a ping go to the root window's substructure listeners.
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    }
}

XDesktop::~XDesktop() = default;

bool XDesktop::Connected() const {
    return connection_->display != nullptr;
}

void XDesktop::Uncover(GdkWindow* window) {
    // Width and height of 0 extend the area to the window's full size, and True makes the server
    // send Expose events, so the window redraws all of itself.
    XClearArea(connection_->display, GDK_WINDOW_XID(window), 0, 0, 0, 0, True);
    // Flushes so the request reaches the server now rather than waiting in this connection's
    // buffer.
    XFlush(connection_->display);
}

void XDesktop::Ping(GdkWindow* gdkWindow, long stamp) {
    Display* display = connection_->display;
    const Window window = GDK_WINDOW_XID(gdkWindow);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "_NET_WM_PING", False));
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    // No event mask sends the message straight to the window's owning client; l[2] names the
    // window being pinged.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

bool XDesktop::PingAnswered(long stamp) {
    Display* display = connection_->display;
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XEvent event;
    // Removes queued ClientMessage events without blocking and drops the ones that don't match;
    // false only means no answer has arrived yet, so callers poll.
    while (XCheckTypedEvent(display, ClientMessage, &event)) {
        if (static_cast<Atom>(event.xclient.data.l[0]) == ping &&
            event.xclient.data.l[1] == stamp) {
            return true;
        }
    }
    return false;
}
