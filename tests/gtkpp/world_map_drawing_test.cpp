// SPDX-License-Identifier: GPL-3.0-or-later
// The world map drawn off-screen: day and night blended by the daylight grid, the plain map without
// pictures, the boxes and the path where their degrees put them.
#include "gtkpp/world_map_drawing.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using gtkpp::Rgb;
using gtkpp::WorldImages;
using gtkpp::WorldPicture;

struct Pixel {
    int r, g, b;
};

Pixel PixelOf(const Rgb& colour) {
    return {static_cast<int>(std::lround(colour.r * 255)),
            static_cast<int>(std::lround(colour.g * 255)),
            static_cast<int>(std::lround(colour.b * 255))};
}

bool Near(const Pixel& a, const Pixel& b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A scene drawn on a map of its own, read back pixel by pixel.
class DrawnMap {
  public:
    DrawnMap(WorldPicture& picture, int width, int height, const MapScene& scene)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
        cairo_t* cr = cairo_create(surface_);
        picture.Draw(cr, width, height, scene);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
    }
    ~DrawnMap() { cairo_surface_destroy(surface_); }
    DrawnMap(const DrawnMap&) = delete;
    DrawnMap& operator=(const DrawnMap&) = delete;

    Pixel At(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        const uint32_t value = reinterpret_cast<const uint32_t*>(
            data + y * cairo_image_surface_get_stride(surface_))[x];
        return {static_cast<int>((value >> 16) & 0xff), static_cast<int>((value >> 8) & 0xff),
                static_cast<int>(value & 0xff)};
    }

  private:
    cairo_surface_t* surface_;
};

// Two pictures of one colour each in a scratch folder.
class PlainPictures : public testing::Test {
  protected:
    void SetUp() override {
        char folder[] = "/tmp/linkwise-map-XXXXXX";
        ASSERT_TRUE(mkdtemp(folder));
        folder_ = folder;
        Write(DayFile(), kDay);
        Write(NightFile(), kNight);
    }
    void TearDown() override {
        std::remove(DayFile().c_str());
        std::remove(NightFile().c_str());
        rmdir(folder_.c_str());
    }
    std::string DayFile() const { return folder_ + "/day.png"; }
    std::string NightFile() const { return folder_ + "/night.png"; }

    static constexpr Pixel kDay{200, 40, 10};
    static constexpr Pixel kNight{10, 30, 120};

  private:
    static void Write(const std::string& file, const Pixel& colour) {
        GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 64, 32);
        gdk_pixbuf_fill(picture, (static_cast<guint32>(colour.r) << 24) |
                                     (static_cast<guint32>(colour.g) << 16) |
                                     (static_cast<guint32>(colour.b) << 8) | 0xff);
        ASSERT_TRUE(gdk_pixbuf_save(picture, file.c_str(), "png", nullptr, nullptr));
        g_object_unref(picture);
    }

    std::string folder_;
};

// West half day, east half night, on a grid of 4 x 2 cells.
MapScene HalfDay() {
    MapScene scene;
    scene.daylight = {255, 255, 0, 0, 255, 255, 0, 0};
    scene.daylightWidth = 4;
    scene.daylightHeight = 2;
    return scene;
}

TEST_F(PlainPictures, DayAndNightComeFromTheirPicturesByTheDaylightGrid) {
    const WorldImages images(DayFile(), NightFile());
    ASSERT_TRUE(images.Available());
    WorldPicture picture(images);
    const DrawnMap map(picture, 360, 180, HalfDay());
    EXPECT_TRUE(Near(map.At(45, 90), kDay));
    EXPECT_TRUE(Near(map.At(315, 90), kNight));
    // Half way between the day cells and the night cells, half of each.
    const Pixel middle = map.At(180, 90);
    EXPECT_TRUE(Near(
        middle, {(kDay.r + kNight.r) / 2, (kDay.g + kNight.g) / 2, (kDay.b + kNight.b) / 2}, 3))
        << middle.r << " " << middle.g << " " << middle.b;
}

TEST_F(PlainPictures, AnEmptyDaylightGridIsAllDay) {
    const WorldImages images(DayFile(), NightFile());
    WorldPicture picture(images);
    const DrawnMap map(picture, 360, 180, MapScene{});
    EXPECT_TRUE(Near(map.At(315, 90), kDay));
}

TEST_F(PlainPictures, ANewSizeIsScaledAgain) {
    const WorldImages images(DayFile(), NightFile());
    WorldPicture picture(images);
    { const DrawnMap small(picture, 360, 180, HalfDay()); }
    const DrawnMap large(picture, 720, 360, HalfDay());
    EXPECT_TRUE(Near(large.At(700, 350), kNight));
    EXPECT_TRUE(Near(large.At(10, 350), kDay));
}

// A new height alone, the width as it was, is a new size too.
TEST_F(PlainPictures, ANewHeightAloneIsScaledAgain) {
    const WorldImages images(DayFile(), NightFile());
    WorldPicture picture(images);
    MapScene northDay;
    northDay.daylight = {255, 255, 255, 255, 0, 0, 0, 0};
    northDay.daylightWidth = 4;
    northDay.daylightHeight = 2;
    { const DrawnMap low(picture, 360, 180, northDay); }
    const DrawnMap square(picture, 360, 360, northDay);
    EXPECT_TRUE(Near(square.At(180, 10), kDay));
    EXPECT_TRUE(Near(square.At(180, 350), kNight));
}

// The blended picture is kept for the daylight it shows: another daylight is blended again, the
// same one drawn again looks the same.
TEST_F(PlainPictures, ANewDaylightIsBlendedAgain) {
    const WorldImages images(DayFile(), NightFile());
    WorldPicture picture(images);
    MapScene eastDay = HalfDay();
    std::reverse(eastDay.daylight.begin(), eastDay.daylight.end());
    { const DrawnMap westDay(picture, 360, 180, HalfDay()); }
    for (int drawing = 0; drawing < 2; ++drawing) {
        const DrawnMap map(picture, 360, 180, eastDay);
        EXPECT_TRUE(Near(map.At(45, 90), kNight)) << drawing;
        EXPECT_TRUE(Near(map.At(315, 90), kDay)) << drawing;
    }
    const DrawnMap westAgain(picture, 360, 180, HalfDay());
    EXPECT_TRUE(Near(westAgain.At(45, 90), kDay));
}

TEST_F(PlainPictures, OnePictureMissingMeansThePlainMap) {
    const WorldImages images(DayFile(), DayFile() + ".missing");
    EXPECT_FALSE(images.Available());
}

TEST(WorldMapDrawingTest, WithoutPicturesTheSeaHasA30DegreeGraticule) {
    const WorldImages images("/nonexistent/earth.jpg", "/nonexistent/night.jpg");
    ASSERT_FALSE(images.Available());
    WorldPicture picture(images);
    const DrawnMap map(picture, 360, 180, HalfDay());
    const Pixel graticule = PixelOf(gtkpp::kMapGraticule);
    // Meridians every 30° (x = 30, 60 ... on a map of one pixel a degree), parallels at ±30° and
    // 60°.
    for (int x : {30, 60, 90, 180, 330}) {
        EXPECT_TRUE(Near(map.At(x, 45), graticule)) << x;
    }
    for (int y : {30, 60, 90, 120, 150}) {
        EXPECT_TRUE(Near(map.At(45, y), graticule)) << y;
    }
    EXPECT_TRUE(Near(map.At(45, 45), PixelOf(gtkpp::kMapSeaDay)));
    EXPECT_TRUE(Near(map.At(315, 45), PixelOf(gtkpp::kMapSeaNight)));
}

TEST(WorldMapDrawingTest, TheBoxesAndThePathLieWhereTheirDegreesSay) {
    const WorldImages images("/nonexistent/earth.jpg", "/nonexistent/night.jpg");
    WorldPicture picture(images);
    MapScene scene;
    scene.filledBox = MapBox{{50, 0}, 20, 10};        // JO: x 180 ... 200, y 30 ... 40
    scene.outlinedBox = MapBox{{-40, -100}, 20, 10};  // x 80 ... 100, y 120 ... 130
    scene.path = {{{-10, -170}, {-10, -120}}};        // y = 100, x 10 ... 60
    const DrawnMap map(picture, 360, 180, scene);
    const Pixel box = PixelOf(gtkpp::kMapBoxColour);
    const Pixel sea = PixelOf(gtkpp::kMapSeaDay);
    EXPECT_TRUE(Near(map.At(190, 35), box));
    EXPECT_TRUE(Near(map.At(178, 35), sea));
    EXPECT_TRUE(Near(map.At(80, 125), box));
    EXPECT_TRUE(Near(map.At(99, 125), box));
    EXPECT_TRUE(Near(map.At(86, 125), sea));  // outlined, not filled
    EXPECT_TRUE(Near(map.At(35, 100), PixelOf(gtkpp::kMapPathColour), 8));
    EXPECT_TRUE(Near(map.At(35, 103), sea));
    EXPECT_TRUE(Near(map.At(70, 100), sea));
}

TEST(WorldMapDrawingTest, ASquareIsStillSeenOnASmallMap) {
    const WorldImages images("/nonexistent/earth.jpg", "/nonexistent/night.jpg");
    WorldPicture picture(images);
    MapScene scene;
    scene.filledBox = MapBox{{42, -72}, 2, 1};  // FN42: 2 x 1 pixels at one pixel a degree
    const DrawnMap map(picture, 360, 180, scene);
    const Pixel box = PixelOf(gtkpp::kMapBoxColour);
    // Centred on x 109, y 47.5, at least 5 pixels each way.
    EXPECT_TRUE(Near(map.At(107, 46), box));
    EXPECT_TRUE(Near(map.At(110, 49), box));
}

}  // namespace
