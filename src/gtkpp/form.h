// SPDX-License-Identifier: GPL-3.0-or-later
// Form: a top-level window of fixed size whose controls sit at fixed places.
// It reads the caption, sets the icon, keeps the window from being resized or
// maximised and scales the whole layout for the screen's resolution.
// It owns the window widget (and so the widget tree); the
// program's own state lives elsewhere.
#pragma once

#include <string>
#include <vector>

#include "gtkpp/widget.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace gtkpp {

class Builder;

class Form {
  public:
    // What closing the window does: end the event loop (the program's main window), or hide the
    // window until it is shown again (a window of its own beside it).
    enum class OnClose { EndLoop, Hide };

    // `window` is a GtkWindow holding one GtkFixed of the client area's size.
    Form(GtkWidget* window, GtkWidget* fixed, OnClose onClose = OnClose::EndLoop);
    // The layout's window `id`, whose client area is its GtkFixed "ClientArea".
    Form(const Builder& layout, const std::string& id, OnClose onClose = OnClose::EndLoop);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    GtkWidget* Handle() const { return window_; }

    std::string Caption() const;
    void SetIcon(GdkPixbuf* icon);

    // Client area size at the design resolution.
    void SetClientSize(int width, int height);
    void ClientSize(int& width, int& height) const;

    // Keyboard focus order of the given controls, first to last.
    void SetTabOrder(const std::vector<Widget*>& order);

    // Scales the client area and every control once.
    void ScaleBy(double factor, const std::vector<Widget*>& controls);

    void Show();
    // Shows the window and brings it to the front.
    void Present();
    void Hide();
    bool IsVisible() const;

  private:
    GtkWidget* window_;
    GtkWidget* fixed_;
};

// The screen's pixels per inch over the 96 the layouts are designed for.
double ScreenScaleFactor();

}  // namespace gtkpp
