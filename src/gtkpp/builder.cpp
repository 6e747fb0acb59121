// SPDX-License-Identifier: GPL-3.0-or-later
// Loading layouts and pictures from compiled-in resources.
#include "gtkpp/builder.h"

#include <gtk/gtk.h>

#include <stdexcept>

namespace gtkpp {
namespace {

// Copies the message out and frees the error. A null error gives a fixed text instead of a null
// dereference.
std::string TakeMessage(GError* error) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    return message;
}

}  // namespace

// The bytes are looked up first and parsed second. Each step throws with its own wording, so a
// missing layout and a broken one can be told apart.
Builder::Builder(const std::string& resourcePath) : builder_(gtk_builder_new()) {
    GError* error = nullptr;
    GBytes* layout =
        g_resources_lookup_data(resourcePath.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, &error);
    if (!layout) {
        throw std::runtime_error("Window layout \"" + resourcePath +
                                 "\" not found: " + TakeMessage(error));
    }
    gsize size = 0;
    const auto* text = static_cast<const gchar*>(g_bytes_get_data(layout, &size));
    const bool loaded = gtk_builder_add_from_string(builder_.get(), text, size, &error) != 0;
    // The bytes are released before the parse result is checked, so the throw below does not leave
    // them held.
    g_bytes_unref(layout);
    if (!loaded) {
        throw std::runtime_error("Window layout \"" + resourcePath +
                                 "\" is damaged: " + TakeMessage(error));
    }
}

GtkWidget* Builder::Widget(const std::string& name) const {
    GObject* object = gtk_builder_get_object(builder_.get(), name.c_str());
    // An object of that name that is not a widget is reported the same way as a missing one.
    if (!object || !GTK_IS_WIDGET(object)) {
        throw std::runtime_error("Window layout has no control \"" + name + "\"");
    }
    return GTK_WIDGET(object);
}

GObjectPtr<GdkPixbuf> LoadPixbuf(const std::string& resourcePath) {
    GError* error = nullptr;
    // A missing resource and an unreadable picture both come back as null with an error, and both
    // give the same "not found" message.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_resource(resourcePath.c_str(), &error);
    if (!pixbuf) {
        throw std::runtime_error("Picture \"" + resourcePath +
                                 "\" not found: " + TakeMessage(error));
    }
    return GObjectPtr<GdkPixbuf>(pixbuf);
}

}  // namespace gtkpp
