// SPDX-License-Identifier: GPL-3.0-or-later
// The path map redrawn after a change of an area or of the selected hour: the scene worked out
// (daylight grid, boxes, great circle, label) and the map drawn off-screen with xplanet's pictures,
// already read and scaled as they are after the first drawing. At the map's design size and at
// twice that (a 192 dpi screen).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstdio>

#include "calc/path_map.h"
#include "gtkpp/world_map_drawing.h"

namespace {

// The design size of the openings window's map.
constexpr int kWidth = 360;
constexpr int kHeight = 180;

void RedrawAfterAChange(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const int width = kWidth * scale;
    const int height = kHeight * scale;
    const gtkpp::WorldImages& images = gtkpp::WorldImages::Installed();
    if (!images.Available()) {
        state.SkipWithError("xplanet-images is not installed");
        return;
    }
    gtkpp::WorldPicture picture(images);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    picture.Draw(cr, width, height,
                 PathMapFor(LocatorArea::Of("FN42"), LocatorArea::Of("JO"), 1797273000).scene);
    int64_t hour = 0;
    for (auto _ : state) {
        // Each round another hour and another To area, as a cell step or a typed letter makes it.
        const PathMapView view =
            PathMapFor(LocatorArea::Of("FN42"), LocatorArea::Of(hour % 2 ? "PM95" : "JO"),
                       1797206400 + hour * 3600 + 1800);
        picture.Draw(cr, width, height, view.scene);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        hour = (hour + 1) % 24;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(RedrawAfterAChange)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
