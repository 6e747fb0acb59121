// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed-size top-level window and resolution scaling.
#include "gtkpp/form.h"

#include <gtk/gtk.h>

#include <cmath>

#include "gtkpp/builder.h"

namespace gtkpp {
namespace {

constexpr double kDesignDpi = 96.0;

// Only a border, a title, a menu and minimise: no resize handles and no
// maximise button, whatever the window manager would offer by default.
void RestrictDecorations(GtkWidget* window, gpointer) {
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    gdk_window_set_decorations(gdkWindow,
                               static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE |
                                                            GDK_DECOR_MENU | GDK_DECOR_MINIMIZE));
    gdk_window_set_functions(
        gdkWindow, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_MINIMIZE | GDK_FUNC_CLOSE));
}

// Closing the window ends the event loop; the window itself is destroyed by
// its owner afterwards, so no control outlives its widget.
gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer) {
    if (gtk_main_level() > 0) {
        gtk_main_quit();
    }
    return TRUE;
}

// Closing a window of its own beside the main one only hides it, so it comes back as it was.
gboolean OnDeleteEventHide(GtkWidget* window, GdkEvent*, gpointer) {
    gtk_widget_hide(window);
    return TRUE;
}

}  // namespace

Form::Form(GtkWidget* window, GtkWidget* fixed, OnClose onClose) : window_(window), fixed_(fixed) {
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    g_signal_connect(window_, "realize", G_CALLBACK(RestrictDecorations), nullptr);
    g_signal_connect(
        window_, "delete-event",
        onClose == OnClose::Hide ? G_CALLBACK(OnDeleteEventHide) : G_CALLBACK(OnDeleteEvent),
        nullptr);
}

Form::Form(const Builder& layout, const std::string& id, OnClose onClose)
    : Form(layout.Widget(id), layout.Widget("ClientArea"), onClose) {}

Form::~Form() {
    gtk_widget_destroy(window_);
}

std::string Form::Caption() const {
    const char* title = gtk_window_get_title(GTK_WINDOW(window_));
    return title ? title : "";
}

void Form::SetIcon(GdkPixbuf* icon) {
    gtk_window_set_icon(GTK_WINDOW(window_), icon);
}

void Form::SetClientSize(int width, int height) {
    gtk_widget_set_size_request(fixed_, width, height);
}

void Form::ClientSize(int& width, int& height) const {
    gtk_widget_get_size_request(fixed_, &width, &height);
}

void Form::SetTabOrder(const std::vector<Widget*>& order) {
    GList* chain = nullptr;
    for (Widget* control : order) {
        chain = g_list_append(chain, control->Handle());
    }
    gtk_container_set_focus_chain(GTK_CONTAINER(fixed_), chain);
    g_list_free(chain);
}

void Form::ScaleBy(double factor, const std::vector<Widget*>& controls) {
    int width = 0;
    int height = 0;
    ClientSize(width, height);
    SetClientSize(ScalePixels(width, factor), ScalePixels(height, factor));
    for (Widget* control : controls) {
        control->ScaleBy(factor);
    }
}

void Form::Show() {
    gtk_widget_show(window_);
}

void Form::Present() {
    gtk_window_present(GTK_WINDOW(window_));
}

void Form::Hide() {
    gtk_widget_hide(window_);
}

bool Form::IsVisible() const {
    return gtk_widget_get_visible(window_);
}

double ScreenScaleFactor() {
    // Whole pixels per inch, as a desktop states them: a resolution worked out
    // from the screen's size in millimetres (95.9 for 96) must not shrink the
    // layout by a pixel.
    GdkScreen* screen = gdk_screen_get_default();
    // The screen learns its resolution from GTK's settings for it, which may
    // not exist yet before the first widget is made.
    gtk_settings_get_for_screen(screen);
    const double dpi = std::round(gdk_screen_get_resolution(screen));
    return dpi > 0 ? dpi / kDesignDpi : 1.0;
}

}  // namespace gtkpp
