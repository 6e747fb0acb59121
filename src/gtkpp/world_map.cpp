// SPDX-License-Identifier: GPL-3.0-or-later
// The world map control: its scene, its words and its drawing on expose.
#include "gtkpp/world_map.h"

#include <gtk/gtk.h>

#include "gtkpp/builder.h"
#include "gtkpp/guarded_call.h"

namespace gtkpp {
namespace {

gboolean OnExpose(GtkWidget*, GdkEventExpose* event, gpointer self) {
    GuardedCall([&] { static_cast<WorldMap*>(self)->Draw(*event); });
    return TRUE;
}

}  // namespace

WorldMap::WorldMap(GtkWidget* drawingArea, const WorldImages& images)
    : Widget(drawingArea), picture_(images) {
    gtk_widget_set_can_focus(drawingArea, FALSE);
    g_signal_connect(drawingArea, "expose-event", G_CALLBACK(OnExpose), this);
}

WorldMap::WorldMap(const Builder& layout, const std::string& id) : WorldMap(layout.Widget(id)) {}

void WorldMap::SetScene(MapScene scene) {
    scene_ = std::move(scene);
    gtk_widget_queue_draw(Handle());
}

void WorldMap::SetDescription(const std::string& text) {
    atk_object_set_description(gtk_widget_get_accessible(Handle()), text.c_str());
}

std::string WorldMap::Description() const {
    const char* text = atk_object_get_description(gtk_widget_get_accessible(Handle()));
    return text ? text : "";
}

void WorldMap::Draw(const GdkEventExpose& event) {
    GtkWidget* widget = Handle();
    GtkAllocation box;
    gtk_widget_get_allocation(widget, &box);
    cairo_t* cr = gdk_cairo_create(event.window);
    gdk_cairo_region(cr, event.region);
    cairo_clip(cr);
    // A drawing area without a window of its own draws in its parent's, at its allocation.
    if (!gtk_widget_get_has_window(widget)) {
        cairo_translate(cr, box.x, box.y);
    }
    picture_.Draw(cr, box.width, box.height, scene_);
    cairo_destroy(cr);
}

}  // namespace gtkpp
