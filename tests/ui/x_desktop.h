// SPDX-License-Identifier: GPL-3.0-or-later
// XDesktop: a second connection to the test display that plays the desktop around a window (the
// window manager's ping, a window moving off it). Xlib stays inside its source file: its macros
// clash with names in the tests.
#pragma once

#include <memory>

typedef struct _GdkDrawable GdkWindow;

class XDesktop {
  public:
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool Connected() const;

    // As when a window on top moves away: the X server asks `window` to redraw all of itself.
    void Uncover(GdkWindow* window);
    // The window manager's liveness check, _NET_WM_PING with `stamp`.
    void Ping(GdkWindow* window, long stamp);
    // Whether the answer to the ping with `stamp` has come back by now.
    bool PingAnswered(long stamp);

  private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};
