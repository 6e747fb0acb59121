// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the world map: scaling the pictures and blending day and night once per size and
// daylight, the boxes and the path on every drawing.
#include "gtkpp/world_map_drawing.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>

namespace gtkpp {
namespace {

// Fixed locations of the day and night pictures that Installed() reads.
constexpr const char* kInstalledDay = "/usr/share/xplanet/images/earth.jpg";
constexpr const char* kInstalledNight = "/usr/share/xplanet/images/night.jpg";
// A field or square smaller than this on the map is drawn this large about its centre.
constexpr double kLeastBox = 5.0;
// Spacing of the graticule lines, which are drawn only on the plain map.
constexpr double kGraticuleDegrees = 30.0;

// Returns an empty pointer when the file cannot be read; the error is freed and not reported.
GObjectPtr<GdkPixbuf> ReadPicture(const std::string& file) {
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(file.c_str(), &error);
    if (error) {
        g_error_free(error);
    }
    return GObjectPtr<GdkPixbuf>(pixbuf);
}

// The picture scaled to width x height as RGB bytes, row by row.
std::vector<uint8_t> ScaledRgb(GdkPixbuf* picture, int width, int height) {
    GObjectPtr<GdkPixbuf> scaled(
        gdk_pixbuf_scale_simple(picture, width, height, GDK_INTERP_BILINEAR));
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    if (!scaled) {
        return rgb;
    }
    const int channels = gdk_pixbuf_get_n_channels(scaled.get());
    const int stride = gdk_pixbuf_get_rowstride(scaled.get());
    const guchar* pixels = gdk_pixbuf_get_pixels(scaled.get());
    for (int y = 0; y < height; ++y) {
        const guchar* row = pixels + static_cast<ptrdiff_t>(y) * stride;
        uint8_t* out = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            std::copy_n(row + static_cast<ptrdiff_t>(x) * channels, 3, out + x * 3);
        }
    }
    return rgb;
}

// Clamps to 0 ... 1 and rounds: 0.5 gives 127.5, rounded to 128.
uint8_t Byte(double share) {
    return static_cast<uint8_t>(std::lround(std::clamp(share, 0.0, 1.0) * 255.0));
}

// Where the pixel centres of a map `pixels` wide fall among `cells` grid cells: the cell on either
// side and the share of the second.
struct Between {
    int low = 0;
    int high = 0;
    int share = 0;  // of `high`, 0 ... 256
};

// Example with 4 pixels over 2 cells: pixel 0 lies at -0.25, clamped to cell 0 with share 0. Pixel
// 1 lies at 0.25 (cells 0 and 1, share 64), and pixel 2 at 0.75 (share 192). Pixel 3 lies at 1.25,
// clamped to 1, with high capped at 1 and share 0. With one cell every entry is 0, 0, 0.
std::vector<Between> Spread(int pixels, int cells) {
    std::vector<Between> spread(static_cast<size_t>(pixels));
    for (int i = 0; i < pixels; ++i) {
        const double at = std::clamp((i + 0.5) * cells / pixels - 0.5, 0.0, cells - 1.0);
        const int low = static_cast<int>(std::floor(at));
        spread[static_cast<size_t>(i)] = {low, std::min(low + 1, cells - 1),
                                          static_cast<int>(std::lround((at - low) * 256))};
    }
    return spread;
}

struct Rect {
    double x, y, width, height;
};

// The top edge comes from the northern latitude and the bottom from the southern one. A side under
// kLeastBox is widened about its centre: left 100 and right 102 give width 5 starting at 98.5.
Rect BoxOnMap(const MapBox& box, int width, int height) {
    const double left = WorldPicture::XOf(box.southWest.lon, width);
    const double right = WorldPicture::XOf(box.southWest.lon + box.width, width);
    const double top = WorldPicture::YOf(box.southWest.lat + box.height, height);
    const double bottom = WorldPicture::YOf(box.southWest.lat, height);
    const double w = std::max(kLeastBox, right - left);
    const double h = std::max(kLeastBox, bottom - top);
    return {(left + right - w) / 2, (top + bottom - h) / 2, w, h};
}

// Meridians run from -150 to 150 and parallels from 60 to -60, all in one path stroked once.
// Flooring and adding 0.5 puts each 1-pixel line on a pixel centre, so it covers a single column
// or row.
void DrawGraticule(cairo_t* cr, int width, int height) {
    SetColour(cr, kMapGraticule);
    cairo_set_line_width(cr, 1.0);
    for (double lon = -180 + kGraticuleDegrees; lon < 180; lon += kGraticuleDegrees) {
        const double x = std::floor(WorldPicture::XOf(lon, width)) + 0.5;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, height);
    }
    for (double lat = 90 - kGraticuleDegrees; lat > -90; lat -= kGraticuleDegrees) {
        const double y = std::floor(WorldPicture::YOf(lat, height)) + 0.5;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, width, y);
    }
    cairo_stroke(cr);
}

// The filled box goes down before the outline, so the outline lies over it. Each path piece is
// stroked on its own, so pieces are never joined to each other; a piece of fewer than two points
// draws nothing.
void DrawBoxesAndPath(cairo_t* cr, int width, int height, const MapScene& scene) {
    if (scene.filledBox) {
        const Rect box = BoxOnMap(*scene.filledBox, width, height);
        SetColour(cr, kMapBoxColour);
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        cairo_fill(cr);
    }
    if (scene.outlinedBox) {
        const Rect box = BoxOnMap(*scene.outlinedBox, width, height);
        SetColour(cr, kMapBoxColour);
        cairo_set_line_width(cr, 2.0);
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        cairo_stroke(cr);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.0);
    SetColour(cr, kMapPathColour);
    for (const std::vector<MapPoint>& piece : scene.path) {
        if (piece.size() < 2) {
            continue;
        }
        cairo_move_to(cr, WorldPicture::XOf(piece.front().lon, width),
                      WorldPicture::YOf(piece.front().lat, height));
        for (size_t i = 1; i < piece.size(); ++i) {
            cairo_line_to(cr, WorldPicture::XOf(piece[i].lon, width),
                          WorldPicture::YOf(piece[i].lat, height));
        }
        cairo_stroke(cr);
    }
}

}  // namespace

// Keeps both pictures or neither: if either file fails to load, both are dropped.
WorldImages::WorldImages(const std::string& dayFile, const std::string& nightFile)
    : day_(ReadPicture(dayFile)), night_(ReadPicture(nightFile)) {
    if (!day_ || !night_) {
        day_.Reset();
        night_.Reset();
    }
}

// A function-local static, read on the first call and kept until the program ends, so it outlives
// every map that takes it by default.
const WorldImages& WorldImages::Installed() {
    static const WorldImages installed(kInstalledDay, kInstalledNight);
    return installed;
}

WorldPicture::WorldPicture(const WorldImages& images) : images_(images) {}

WorldPicture::~WorldPicture() {
    if (blended_) {
        cairo_surface_destroy(blended_);
    }
}

// Does nothing at an unchanged size. Otherwise it forgets the last blend so BlendFor redoes it,
// makes a new surface, and rescales both pictures (or fills the plain sea colours) to exactly
// width x height.
void WorldPicture::ScaleTo(int width, int height) {
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    blendedFor_.reset();
    if (blended_) {
        cairo_surface_destroy(blended_);
    }
    blended_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (images_.Available()) {
        day_ = ScaledRgb(images_.Day(), width, height);
        night_ = ScaledRgb(images_.Night(), width, height);
    } else {
        // The plain map: one sea colour for the day and one for the night.
        day_.assign(static_cast<size_t>(width) * height * 3, 0);
        night_.assign(day_.size(), 0);
        for (size_t i = 0; i < day_.size(); i += 3) {
            day_[i] = Byte(kMapSeaDay.r);
            day_[i + 1] = Byte(kMapSeaDay.g);
            day_[i + 2] = Byte(kMapSeaDay.b);
            night_[i] = Byte(kMapSeaNight.r);
            night_[i + 1] = Byte(kMapSeaNight.g);
            night_[i + 2] = Byte(kMapSeaNight.b);
        }
    }
}

// Reblends only when the daylight shares or their grid dimensions have changed since the last
// blend at this size.
void WorldPicture::BlendFor(const MapScene& scene) {
    if (blendedFor_ && blendedFor_->width == scene.daylightWidth &&
        blendedFor_->height == scene.daylightHeight && blendedFor_->shares == scene.daylight) {
        return;
    }
    blendedFor_ = Daylight{scene.daylight, scene.daylightWidth, scene.daylightHeight};
    // Cairo needs the surface flushed before its data is written directly, and marked dirty after
    // the writing, at the end of this method.
    cairo_surface_flush(blended_);
    unsigned char* out = cairo_image_surface_get_data(blended_);
    const int stride = cairo_image_surface_get_stride(blended_);
    // A daylight vector whose size does not match its dimensions, or a zero dimension, counts as
    // one cell of full day (255).
    const bool grid =
        scene.daylightWidth > 0 && scene.daylightHeight > 0 &&
        scene.daylight.size() == static_cast<size_t>(scene.daylightWidth) * scene.daylightHeight;
    const std::vector<Between> columns = Spread(width_, grid ? scene.daylightWidth : 1);
    const std::vector<Between> rows = Spread(height_, grid ? scene.daylightHeight : 1);
    const auto cell = [&](int row, int column) -> int {
        return grid ? scene.daylight[static_cast<size_t>(row) * scene.daylightWidth + column] : 255;
    };
    for (int y = 0; y < height_; ++y) {
        const Between& r = rows[static_cast<size_t>(y)];
        auto* line = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * stride);
        const uint8_t* day = day_.data() + static_cast<size_t>(y) * width_ * 3;
        const uint8_t* night = night_.data() + static_cast<size_t>(y) * width_ * 3;
        for (int x = 0; x < width_; ++x) {
            const Between& c = columns[static_cast<size_t>(x)];
            // This is a bilinear mix in fixed point, with shares out of 256 on each axis. Adding 1
            // << 15 before the 16-bit shift rounds to nearest: all cells at 128 give light 128 *
            // 65536 and dayShare 128.
            const int top = cell(r.low, c.low) * (256 - c.share) + cell(r.low, c.high) * c.share;
            const int bottom =
                cell(r.high, c.low) * (256 - c.share) + cell(r.high, c.high) * c.share;
            // 0 ... 255 * 65536
            const int light = top * (256 - r.share) + bottom * r.share;
            const int dayShare = (light + (1 << 15)) >> 16;  // 0 ... 255
            // Full day or full night copies the pixel as it is. RGB24 keeps red in bits 16 to 23,
            // green in bits 8 to 15 and blue in bits 0 to 7.
            if (dayShare == 255 || dayShare == 0) {
                const uint8_t* from = (dayShare ? day : night) + x * 3;
                line[x] = (static_cast<uint32_t>(from[0]) << 16) |
                          (static_cast<uint32_t>(from[1]) << 8) | from[2];
                continue;
            }
            uint32_t pixel = 0;
            for (int k = 0; k < 3; ++k) {
                // A weighted average of the two pictures, rounded by adding 127: day 200, night 0
                // and dayShare 128 give (25600 + 127) / 255 = 100. Red is shifted in first, so it
                // ends in the highest byte used.
                const int value =
                    (day[x * 3 + k] * dayShare + night[x * 3 + k] * (255 - dayShare) + 127) / 255;
                pixel = (pixel << 8) | static_cast<uint32_t>(value);
            }
            line[x] = pixel;
        }
    }
    cairo_surface_mark_dirty(blended_);
}

// Zero or negative size draws nothing. ScaleTo must run before BlendFor, which reads width_,
// height_ and the scaled pictures. Saving and restoring keeps the source, line width, caps and
// joins from reaching the caller's context.
void WorldPicture::Draw(cairo_t* cr, int width, int height, const MapScene& scene) {
    if (width <= 0 || height <= 0) {
        return;
    }
    ScaleTo(width, height);
    BlendFor(scene);
    cairo_save(cr);
    cairo_set_source_surface(cr, blended_, 0, 0);
    cairo_paint(cr);
    if (!images_.Available()) {
        DrawGraticule(cr, width, height);
    }
    DrawBoxesAndPath(cr, width, height, scene);
    cairo_restore(cr);
}

}  // namespace gtkpp
