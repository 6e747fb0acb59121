// SPDX-License-Identifier: GPL-3.0-or-later
// The bar chart as it is drawn, read from its pixels: each bar in its own place, in its own colour,
// the spread line across it, the numbered places and the zero line.
#include "gtkpp/bar_chart.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/gtk/gtk_events.h"

namespace {

// 24 places of 10 pixels: place i spans columns 10 i to 10 i + 9, a bar columns 10 i + 1 to
// 10 i + 8 and its spread line column 10 i + 5.
constexpr int kWidth = 240;
constexpr int kHeight = 120;

struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;
    bool Near(int er, int eg, int eb) const {
        return std::abs(r - er) <= 3 && std::abs(g - eg) <= 3 && std::abs(b - eb) <= 3;
    }
};

const gtkpp::Rgb kRed{1, 0, 0};
const gtkpp::Rgb kBlue{0, 0, 1};

bool IsWhite(const Pixel& p) {
    return p.Near(255, 255, 255);
}
bool IsRed(const Pixel& p) {
    return p.Near(255, 0, 0);
}
bool IsBlue(const Pixel& p) {
    return p.Near(0, 0, 255);
}
bool IsSpreadLine(const Pixel& p) {
    return p.Near(26, 26, 26);
}
bool IsZeroLine(const Pixel& p) {
    return p.Near(51, 51, 51);
}
bool IsHourMark(const Pixel& p) {
    return p.Near(89, 89, 89);
}

gtkpp::BarChart::Bar BarOf(double value, gtkpp::Rgb colour) {
    gtkpp::BarChart::Bar bar;
    bar.shown = true;
    bar.value = value;
    bar.colour = colour;
    return bar;
}

// A chart of 24 places in an off-screen window, drawn and read back.
class BarChartTest : public testing::Test {
  protected:
    void SetUp() override {
        window_ = gtk_offscreen_window_new();
        GtkWidget* area = gtk_drawing_area_new();
        gtk_widget_set_size_request(area, kWidth, kHeight);
        gtk_container_add(GTK_CONTAINER(window_), area);
        chart_ = std::make_unique<gtkpp::BarChart>(area);
        gtk_widget_show_all(window_);
        // The numbers' row below the plot is one line of the widget's font high.
        PangoLayout* layout = gtk_widget_create_pango_layout(area, "0");
        int numberHeight = 0;
        pango_layout_get_pixel_size(layout, nullptr, &numberHeight);
        g_object_unref(layout);
        plotHeight_ = kHeight - numberHeight - 1;
    }
    void TearDown() override {
        chart_.reset();
        gtk_widget_destroy(window_);
        gtktest::Flush();
    }

    // Sets the bars, numbering every sixth place, and reads the drawing back.
    void Draw(std::vector<gtkpp::BarChart::Bar> bars) {
        bars.resize(24);
        chart_->SetBars(std::move(bars), 6);
        gtktest::Flush();
        gdk_window_process_all_updates();
        if (pixels_ != nullptr) {
            g_object_unref(pixels_);
        }
        pixels_ = gtk_offscreen_window_get_pixbuf(GTK_OFFSCREEN_WINDOW(window_));
        ASSERT_NE(pixels_, nullptr);
        ASSERT_EQ(gdk_pixbuf_get_width(pixels_), kWidth);
    }

    Pixel At(int x, int y) const {
        const guchar* p = gdk_pixbuf_get_pixels(pixels_) + y * gdk_pixbuf_get_rowstride(pixels_) +
                          x * gdk_pixbuf_get_n_channels(pixels_);
        return {p[0], p[1], p[2]};
    }

    // The first row from the top, inside the plot, where column x has the zero line's colour.
    int ZeroLineRow(int x) const {
        for (int y = 0; y < plotHeight_; ++y) {
            if (IsZeroLine(At(x, y))) {
                return y;
            }
        }
        return -1;
    }

    int plotHeight_ = 0;

  private:
    GtkWidget* window_ = nullptr;
    std::unique_ptr<gtkpp::BarChart> chart_;
    GdkPixbuf* pixels_ = nullptr;

  public:
    ~BarChartTest() override {
        if (pixels_ != nullptr) {
            g_object_unref(pixels_);
        }
    }
};

TEST_F(BarChartTest, EachBarStandsInItsOwnPlaceInItsOwnColour) {
    std::vector<gtkpp::BarChart::Bar> bars(24);
    bars[3] = BarOf(10, kRed);
    bars[17] = BarOf(10, kBlue);
    Draw(bars);
    // Up to 10 in a chart of 0 to 12: the bars fill the lower rows of the plot.
    const int y = plotHeight_ - 10;
    for (int place = 0; place < 24; ++place) {
        for (int x = 10 * place + 1; x <= 10 * place + 8; ++x) {
            const Pixel p = At(x, y);
            if (place == 3) {
                EXPECT_TRUE(IsRed(p)) << "place " << place << ", column " << x;
            } else if (place == 17) {
                EXPECT_TRUE(IsBlue(p)) << "place " << place << ", column " << x;
            } else {
                EXPECT_TRUE(IsWhite(p)) << "place " << place << ", column " << x;
            }
        }
    }
}

// From the low value to the high one, over the bar and past its ends.
TEST_F(BarChartTest, TheSpreadLineIsDrawnAcrossTheBar) {
    std::vector<gtkpp::BarChart::Bar> bars(24);
    bars[9] = BarOf(8, kRed);
    bars[9].low = -4;
    bars[9].high = 20;
    bars[10] = BarOf(8, kBlue);  // no spread
    Draw(bars);
    // The plot spans 20 down to -4; find the rows of the bar's ends by the zero line.
    const int zero = ZeroLineRow(5);
    ASSERT_GT(zero, 0);
    const double rowsPerUnit = (zero - 1) / 20.0;
    const int barTop = static_cast<int>(zero - 8 * rowsPerUnit);
    const int inBar = (barTop + zero) / 2;
    EXPECT_TRUE(IsRed(At(93, inBar)));
    EXPECT_TRUE(IsSpreadLine(At(95, inBar)));
    EXPECT_TRUE(IsSpreadLine(At(95, barTop - 5)));  // up towards 20
    EXPECT_TRUE(IsSpreadLine(At(95, zero + 5)));    // down towards -4
    EXPECT_TRUE(IsWhite(At(93, barTop - 5)));       // the line alone above the bar
    EXPECT_TRUE(IsBlue(At(105, inBar)));            // a bar without a spread has no line
    EXPECT_FALSE(IsSpreadLine(At(105, barTop - 5)));
}

TEST_F(BarChartTest, OnlyEverySixthPlaceIsMarked) {
    Draw({});
    // A mark is a short stroke at the place's left edge, from just inside the plot to below it.
    const int y = plotHeight_ - 2;
    for (int place = 1; place < 24; ++place) {
        EXPECT_EQ(IsHourMark(At(10 * place, y)), place % 6 == 0) << "place " << place;
    }
    EXPECT_TRUE(IsHourMark(At(0, plotHeight_ + 1)));
}

// With every value below zero the bars hang from a zero line at the top; with every value above it
// they stand on one at the bottom.
TEST_F(BarChartTest, TheZeroLineIsWhereTheValuesLeaveItsRoom) {
    std::vector<gtkpp::BarChart::Bar> bars(24);
    bars[2] = BarOf(-3, kRed);
    bars[20] = BarOf(-5, kRed);
    Draw(bars);
    EXPECT_EQ(ZeroLineRow(5), 1);
    EXPECT_TRUE(IsRed(At(25, 3)));

    bars[2] = BarOf(3, kRed);
    bars[20] = BarOf(5, kRed);
    Draw(bars);
    EXPECT_FALSE(IsZeroLine(At(5, 1)));
    EXPECT_TRUE(IsWhite(At(25, 3)));
    EXPECT_TRUE(IsRed(At(25, plotHeight_ - 3)));
}

}  // namespace
