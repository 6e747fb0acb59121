// SPDX-License-Identifier: GPL-3.0-or-later
// The world in an equirectangular projection (longitude -180 ... 180 left to right, latitude 90 ...
// -90 top to bottom), drawn off-screen or on screen with cairo: a MapScene's day and night pictures
// blended by its grid of daylight shares, its filled box, outlined box and path on top.
//
// WorldImages reads the two pictures once; WorldPicture scales them once to the size it draws at
// and scales again only when that size changes, and keeps the blended picture until the daylight
// or the size changes: a redraw of the same scene (an expose) only paints it. Without the pictures
// the map is a plain sea with a 30-degree graticule, day and night still told apart. Nothing here
// knows where the sun is or how a path runs: the owner gives the daylight and the points.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gtkpp/colour.h"
#include "gtkpp/g_object_ptr.h"
#include "map/map_scene.h"

typedef struct _GdkPixbuf GdkPixbuf;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gtkpp {

// The colours of what the map draws on the world, for the owner's legend and for tests.
inline constexpr Rgb kMapBoxColour{1.0, 0.45, 0.0};
inline constexpr Rgb kMapPathColour{1.0, 0.92, 0.0};
inline constexpr Rgb kMapSeaDay{0.55, 0.72, 0.88};
inline constexpr Rgb kMapSeaNight{0.07, 0.12, 0.25};
inline constexpr Rgb kMapGraticule{0.80, 0.80, 0.80};

// The day and the night picture of the whole world, each twice as wide as high.
class WorldImages {
  public:
    // Reads both files; when either cannot be read, neither is used.
    WorldImages(const std::string& dayFile, const std::string& nightFile);
    // xplanet's earth.jpg and night.jpg, read at the first call.
    static const WorldImages& Installed();

    bool Available() const { return day_ && night_; }
    GdkPixbuf* Day() const { return day_.get(); }
    GdkPixbuf* Night() const { return night_.get(); }

  private:
    GObjectPtr<GdkPixbuf> day_;
    GObjectPtr<GdkPixbuf> night_;
};

class WorldPicture {
  public:
    // `images` must outlive the picture.
    explicit WorldPicture(const WorldImages& images);
    ~WorldPicture();
    WorldPicture(const WorldPicture&) = delete;
    WorldPicture& operator=(const WorldPicture&) = delete;

    // The scene on the map at (0, 0) of `cr`, `width` x `height` pixels.
    void Draw(cairo_t* cr, int width, int height, const MapScene& scene);

    // Where a point of the globe lies on a map of that size.
    static double XOf(double lon, int width) { return (lon + 180.0) / 360.0 * width; }
    static double YOf(double lat, int height) { return (90.0 - lat) / 180.0 * height; }

  private:
    void ScaleTo(int width, int height);
    void BlendFor(const MapScene& scene);

    const WorldImages& images_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> day_;  // RGB, width_ x height_, row by row
    std::vector<uint8_t> night_;
    cairo_surface_t* blended_ = nullptr;
    // The daylight blended_ shows; none before the first blend at a size.
    struct Daylight {
        std::vector<uint8_t> shares;
        int width = 0;
        int height = 0;
    };
    std::optional<Daylight> blendedFor_;
};

}  // namespace gtkpp
