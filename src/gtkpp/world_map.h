// SPDX-License-Identifier: GPL-3.0-or-later
// WorldMap: a map of the whole world on a GtkDrawingArea of the layout, showing the scene its owner
// gives (daylight, two boxes, a path; see world_map_drawing.h) on xplanet's pictures, or on the
// plain map when they are not installed. Its accessible description is a text the owner gives. It
// takes no focus and no input and knows nothing of locators or the sun.
#pragma once

#include <string>

#include "gtkpp/widget.h"
#include "gtkpp/world_map_drawing.h"

typedef struct _GdkEventExpose GdkEventExpose;

namespace gtkpp {

class Builder;

class WorldMap : public Widget {
  public:
    // `images` must outlive the map.
    explicit WorldMap(GtkWidget* drawingArea, const WorldImages& images = WorldImages::Installed());
    WorldMap(const Builder& layout, const std::string& id);

    void SetScene(MapScene scene);
    const MapScene& Scene() const { return scene_; }

    void SetDescription(const std::string& text);
    std::string Description() const;

    // For GTK's signal trampoline only.
    void Draw(const GdkEventExpose& event);

  private:
    MapScene scene_;
    WorldPicture picture_;
};

}  // namespace gtkpp
