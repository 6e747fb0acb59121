// SPDX-License-Identifier: GPL-3.0-or-later
// The path map drawn off-screen from two areas and a moment: day under the sun, night opposite, the
// drawn path on the great circle worked out here apart from the program's code, and the label.
#include "calc/path_map.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "calc/solar_position.h"
#include "gtkpp/world_map_drawing.h"

namespace {

using gtkpp::WorldImages;
using gtkpp::WorldPicture;

// Fixed moments keep the sun's position, and so the drawn day and night, the same on every run.
constexpr int64_t kSolsticeNoon = 1782043200;     // 2026-06-21 12:00 UTC
constexpr int64_t kDecemberEvening = 1797273000;  // 2026-12-14 18:30 UTC

// The channels are ints so that Near can take differences below zero.
struct Pixel {
    int r, g, b;
};

// All three channels must lie within the tolerance; one channel far off fails the match.
bool Near(const Pixel& a, const Pixel& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Owns one cairo image surface and draws the scene on it once, in the constructor; the tests then
// only read pixels. Copying is deleted because the destructor destroys the surface, and two copies
// would destroy it twice.
class DrawnMap {
  public:
    DrawnMap(const WorldImages& images, int width, int height, const MapScene& scene)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
          width_(width),
          height_(height) {
        WorldPicture picture(images);
        cairo_t* cr = cairo_create(surface_);
        picture.Draw(cr, width, height, scene);
        cairo_destroy(cr);
        // Cairo needs a flush before the surface's data is read directly, so that all drawing has
        // reached the memory At reads.
        cairo_surface_flush(surface_);
    }
    ~DrawnMap() { cairo_surface_destroy(surface_); }
    DrawnMap(const DrawnMap&) = delete;
    DrawnMap& operator=(const DrawnMap&) = delete;

    // In RGB24 each pixel is a 32-bit word with the top byte unused, red in bits 16–23, green 8–15
    // and blue 0–7. A row starts at y times the stride, which may exceed four bytes per pixel.
    Pixel At(int x, int y) const {
        const uint32_t value =
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface_) +
                                              y * cairo_image_surface_get_stride(surface_))[x];
        return {static_cast<int>((value >> 16) & 0xff), static_cast<int>((value >> 8) & 0xff),
                static_cast<int>(value & 0xff)};
    }
    // The pixel of a point of the globe.
    Pixel AtPoint(double lat, double lon) const {
        // The map is equirectangular: lon -180 is column 0, and lat 90 is row 0. On a 720-pixel
        // width lon 0 gives x 360. The clamp keeps lon 180 and lat -90 in the last column and row.
        const int x = std::clamp(static_cast<int>((lon + 180) / 360 * width_), 0, width_ - 1);
        const int y = std::clamp(static_cast<int>((90 - lat) / 180 * height_), 0, height_ - 1);
        return At(x, y);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    cairo_surface_t* surface_;
    int width_;
    int height_;
};

// A day picture and a night picture of one colour each.
class PathMapTest : public testing::Test {
  protected:
    // The folder carries the process id, so test processes running at once do not share or remove
    // each other's pictures.
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("linkwise-path-map-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        Write(Day(), kDay);
        Write(Night(), kNight);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Day() const { return folder_ / "day.png"; }
    std::string Night() const { return folder_ / "night.png"; }

    // The two colours differ in every channel, so a sampled pixel tells which picture was drawn at
    // that point.
    static constexpr Pixel kDay{230, 200, 40};
    static constexpr Pixel kNight{20, 20, 90};

  private:
    static void Write(const std::string& file, const Pixel& colour) {
        // The picture has 8 bits per channel and no alpha, and fill takes 0xRRGGBBAA. The alpha
        // byte is given but there is no channel to hold it.
        GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 256, 128);
        gdk_pixbuf_fill(picture, (static_cast<guint32>(colour.r) << 24) |
                                     (static_cast<guint32>(colour.g) << 16) |
                                     (static_cast<guint32>(colour.b) << 8) | 0xff);
        ASSERT_TRUE(gdk_pixbuf_save(picture, file.c_str(), "png", nullptr, nullptr));
        g_object_unref(picture);
    }

    std::filesystem::path folder_;
};

// With no areas the map shows day and night only. The antipode negates latitude and brings lon +
// 180 back into range: a sun at lon 100 gives remainder(280, 360) = -80.
TEST_F(PathMapTest, DayUnderTheSunAndNightOpposite) {
    const WorldImages images(Day(), Night());
    for (const int64_t moment : {kSolsticeNoon, kDecemberEvening}) {
        const PathMapView view = PathMapFor(std::nullopt, std::nullopt, moment);
        const DrawnMap map(images, 720, 360, view.scene);
        const GeoPoint sun = SunAt(moment).subSolar;
        EXPECT_TRUE(Near(map.AtPoint(sun.lat, sun.lon), kDay, 1)) << moment;
        EXPECT_TRUE(Near(map.AtPoint(-sun.lat, std::remainder(sun.lon + 180, 360)), kNight, 1))
            << moment;
    }
}

// With the installed pictures: at the sub-solar point the drawn pixel is the day picture's, at its
// antipode the night picture's, both scaled to the map.
TEST(PathMapInstalledPicturesTest, DayAndNightPicturesWhereTheSunSays) {
    // The test is skipped rather than failed when the installed pictures cannot be loaded.
    const WorldImages& images = WorldImages::Installed();
    if (!images.Available()) {
        GTEST_SKIP() << "xplanet-images is not installed";
    }
    const int width = 720;
    const int height = 360;
    const PathMapView view = PathMapFor(std::nullopt, std::nullopt, kSolsticeNoon);
    const DrawnMap map(images, width, height, view.scene);
    // Scales each source picture to the map's size and reads the same cell as AtPoint, so the
    // drawn pixel is compared with what that picture shows there. The scaled copy is released on
    // every call.
    const auto pictureAt = [&](GdkPixbuf* source, double lat, double lon) {
        GdkPixbuf* scaled = gdk_pixbuf_scale_simple(source, width, height, GDK_INTERP_BILINEAR);
        const int x = std::clamp(static_cast<int>((lon + 180) / 360 * width), 0, width - 1);
        const int y = std::clamp(static_cast<int>((90 - lat) / 180 * height), 0, height - 1);
        const guchar* p = gdk_pixbuf_get_pixels(scaled) + y * gdk_pixbuf_get_rowstride(scaled) +
                          x * gdk_pixbuf_get_n_channels(scaled);
        // Only the first three channels are read, whatever the number of channels.
        const Pixel pixel{p[0], p[1], p[2]};
        g_object_unref(scaled);
        return pixel;
    };
    const GeoPoint sun = SunAt(kSolsticeNoon).subSolar;
    const double antiLat = -sun.lat;
    const double antiLon = std::remainder(sun.lon + 180, 360);
    EXPECT_TRUE(Near(map.AtPoint(sun.lat, sun.lon), pictureAt(images.Day(), sun.lat, sun.lon), 1));
    EXPECT_TRUE(
        Near(map.AtPoint(antiLat, antiLon), pictureAt(images.Night(), antiLat, antiLon), 1));
}

// Unit vector of a point of the globe.
struct Vector {
    double x, y, z;
};
// x points to lat 0, lon 0, y to lat 0, lon 90, and z to the north pole.
Vector UnitVector(double lat, double lon) {
    const double k = std::numbers::pi / 180;
    return {std::cos(lat * k) * std::cos(lon * k), std::cos(lat * k) * std::sin(lon * k),
            std::sin(lat * k)};
}

// The short great circle between two points, every `step` of the way, by spherical linear
// interpolation of their unit vectors: a way of its own, apart from the program's.
std::vector<std::pair<double, double>> CircleBetween(double lat1, double lon1, double lat2,
                                                     double lon2, int steps) {
    // The weights sin((1−t)ω)/sin ω and sin(tω)/sin ω keep each point on the unit sphere and on
    // the short arc. The ends must differ and not be antipodes, or sin ω is zero.
    const Vector a = UnitVector(lat1, lon1);
    const Vector b = UnitVector(lat2, lon2);
    const double omega = std::acos(a.x * b.x + a.y * b.y + a.z * b.z);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i <= steps; ++i) {
        // t runs from 0 to 1 inclusive, so there are steps + 1 points and both ends are among
        // them.
        const double t = static_cast<double>(i) / steps;
        const double wa = std::sin((1 - t) * omega) / std::sin(omega);
        const double wb = std::sin(t * omega) / std::sin(omega);
        const Vector p{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z};
        // atan2 of y and x gives longitude within ±180°, so a circle across the date line jumps
        // from one side of the map to the other, as the drawn path does.
        points.emplace_back(std::atan2(p.z, std::hypot(p.x, p.y)) * 180 / std::numbers::pi,
                            std::atan2(p.y, p.x) * 180 / std::numbers::pi);
    }
    return points;
}

// The centres are written out by hand, so the expected circle uses none of the program's area
// code.
struct CircleCase {
    const char* from;
    const char* to;
    double lat1, lon1, lat2, lon2;  // the centres
};

TEST_F(PathMapTest, TheDrawnPathLiesOnTheGreatCircle) {
    // Neither path names an existing file, so these drawings do not use the single-colour test
    // pictures.
    const WorldImages plain("/nonexistent/earth.jpg", "/nonexistent/night.jpg");
    const CircleCase cases[] = {
        {"FN42", "JO", 42.5, -71, 55, 10},
        {"JO22", "PM95", 52.5, 5, 35.5, 139},
        {"PM95", "CN87", 35.5, 139, 47.5, -123},  // across ±180°
    };
    // The path's colour. The tolerance is 12 when looking for drawn pixels and 60 when looking for
    // coverage.
    const Pixel path{255, 235, 0};
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        PathMapView view =
            PathMapFor(LocatorArea::Of(c.from), LocatorArea::Of(c.to), kSolsticeNoon);
        view.scene.daylight.clear();  // all day: one sea colour under the path
        // With no boxes and no night, any pixel near the path colour can only belong to the path.
        view.scene.filledBox.reset();
        view.scene.outlinedBox.reset();
        const DrawnMap map(plain, 720, 360, view.scene);
        std::vector<std::pair<double, double>> onMap;  // the circle's points in map pixels
        // At 4000 steps the longest case, about 83° of arc, has a point every 0.02°. On a map of 2
        // pixels per degree that is 0.04 pixels, so the nearest-point distance is close to exact.
        for (const auto& [lat, lon] : CircleBetween(c.lat1, c.lon1, c.lat2, c.lon2, 4000)) {
            onMap.emplace_back((lon + 180) / 360 * map.Width(), (90 - lat) / 180 * map.Height());
        }
        const auto nearest = [&](double x, double y) {
            double best = 1e9;
            for (const auto& [px, py] : onMap) {
                best = std::min(best, std::hypot(px - x, py - y));
            }
            return best;
        };
        int drawn = 0;
        for (int y = 0; y < map.Height(); ++y) {
            for (int x = 0; x < map.Width(); ++x) {
                if (Near(map.At(x, y), path, 12)) {
                    ++drawn;
                    // The distance is measured from the pixel's centre, and 1.5 pixels allows for
                    // the line's width and smoothing.
                    EXPECT_LT(nearest(x + 0.5, y + 0.5), 1.5) << x << " " << y;
                }
            }
        }
        // And the whole circle is drawn: every one of its points has a drawn pixel close by.
        for (size_t i = 0; i < onMap.size(); i += 40) {
            // The clamp keeps the 3×3 neighbourhood around the point inside the surface.
            const int cx = std::clamp(static_cast<int>(onMap[i].first), 1, map.Width() - 2);
            const int cy = std::clamp(static_cast<int>(onMap[i].second), 1, map.Height() - 2);
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    // The looser tolerance lets a blended edge pixel of a thin line count as
                    // drawn.
                    found = Near(map.At(cx + dx, cy + dy), path, 60);
                }
            }
            EXPECT_TRUE(found) << cx << " " << cy;
        }
        // Makes sure the first check did not pass only because nothing was drawn.
        EXPECT_GT(drawn, 100);
    }
}

TEST_F(PathMapTest, BoxesPathAndLabelFollowTheAreas) {
    const PathMapView view =
        PathMapFor(LocatorArea::Of("FN42"), LocatorArea::Of("JO"), kSolsticeNoon);
    // The label is the same text PathText gives for these areas. The from area is filled and the
    // to area outlined. A path that does not cross 180° is one piece.
    EXPECT_EQ(view.label, "FN42 to JO: 5751 km, heading 46\u00b0, long path 226\u00b0");
    ASSERT_TRUE(view.scene.filledBox);
    EXPECT_EQ(view.scene.filledBox->southWest.lon, -72);
    EXPECT_EQ(view.scene.filledBox->width, 2);
    ASSERT_TRUE(view.scene.outlinedBox);
    EXPECT_EQ(view.scene.outlinedBox->southWest.lat, 50);
    EXPECT_EQ(view.scene.outlinedBox->height, 10);
    EXPECT_EQ(view.scene.path.size(), 1u);

    // In each pair at least one side gives no area. Then no label, box or path is drawn, but day
    // and night still are.
    for (const auto& [from, to] : {std::pair{"FN4", "JO"}, std::pair{"FN42", ""},
                                   std::pair{"FN42", "ZZ"}, std::pair{"", ""}}) {
        const PathMapView none =
            PathMapFor(LocatorArea::Of(from), LocatorArea::Of(to), kSolsticeNoon);
        EXPECT_EQ(none.label, "") << from << " " << to;
        EXPECT_FALSE(none.scene.filledBox);
        EXPECT_FALSE(none.scene.outlinedBox);
        EXPECT_TRUE(none.scene.path.empty());
        EXPECT_FALSE(none.scene.daylight.empty());
    }
}

TEST(PathMapMomentTest, HalfPastTheHourOfTodayUtc) {
    // The result is the start of the moment's UTC day plus the hour and half an hour: 1797273000
    // is 18.5 h after 1797206400, and 14:30 adds 52200 s, which gives 1797258600.
    EXPECT_EQ(HalfPastHourToday(kDecemberEvening, 14), 1797258600);   // 2026-12-14 14:30 UTC
    EXPECT_EQ(HalfPastHourToday(1797206400, 0), 1797208200);          // at midnight itself
    EXPECT_EQ(HalfPastHourToday(1797292799, 23), 1797292800 - 1800);  // the day's last second
}

}  // namespace
