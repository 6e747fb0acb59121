// SPDX-License-Identifier: GPL-3.0-or-later
// The world map control: its scene, its words and its drawing on expose.
#include "gtkpp/world_map.h"

#include <gtk/gtk.h>

#include "gtkpp/builder.h"
#include "gtkpp/expose_cairo.h"
#include "gtkpp/guarded_call.h"

namespace gtkpp {
namespace {

// Runs the drawing inside GuardedCall and returns TRUE, so no other expose handler runs after it.
gboolean OnExpose(GtkWidget*, GdkEventExpose* event, gpointer self) {
    GuardedCall([&] { static_cast<WorldMap*>(self)->Draw(*event); });
    return TRUE;
}

}  // namespace

// Passing `this` as user data lets Widget's destructor find and disconnect this handler.
WorldMap::WorldMap(GtkWidget* drawingArea, const WorldImages& images)
    : Widget(drawingArea), picture_(images) {
    gtk_widget_set_can_focus(drawingArea, FALSE);
    g_signal_connect(drawingArea, "expose-event", G_CALLBACK(OnExpose), this);
}

// Delegates with the default images, WorldImages::Installed().
WorldMap::WorldMap(const Builder& layout, const std::string& id) : WorldMap(layout.Widget(id)) {}

// The scene is only stored here; drawing waits for the expose that queue_draw brings.
void WorldMap::SetScene(MapScene scene) {
    scene_ = std::move(scene);
    gtk_widget_queue_draw(Handle());
}

void WorldMap::SetDescription(const std::string& text) {
    SetAccessibleDescription(Handle(), text);
}

std::string WorldMap::Description() const {
    return AccessibleDescription(Handle());
}

// Draws at the exposed canvas's current size. The picture rescales and reblends only when the size
// or the daylight has changed.
void WorldMap::Draw(const GdkEventExpose& event) {
    const ExposeCairo canvas(Handle(), event);
    picture_.Draw(canvas.get(), canvas.Width(), canvas.Height(), scene_);
}

}  // namespace gtkpp
