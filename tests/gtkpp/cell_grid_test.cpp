// SPDX-License-Identifier: GPL-3.0-or-later
// The cell grid's selection, keys and hit testing on a real drawing area, and what it draws, read
// back from the screen.
#include "gtkpp/cell_grid.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/gtk/gtk_events.h"

namespace {

class CellGridTest : public testing::Test {
  protected:
    void SetUp() override {
        gtk_widget_set_size_request(area, 280, 80);
        gtk_container_add(GTK_CONTAINER(window), area);
        gtk_widget_show_all(window);
        grid.SetShape({"A", "B", "C"}, 4, 2);
        grid.OnSelect = [this] { ++selected; };
        grid.OnActivate = [this] { ++activated; };
        gtktest::Flush();
    }
    void TearDown() override { gtk_widget_destroy(window); }

    // The colour drawn at x, y of the drawing area, as 0xRRGGBB.
    std::uint32_t PixelAt(int x, int y) const {
        GdkPixbuf* pixbuf = gdk_pixbuf_get_from_drawable(nullptr, gtk_widget_get_window(area),
                                                         nullptr, x, y, 0, 0, 1, 1);
        const guchar* p = gdk_pixbuf_get_pixels(pixbuf);
        const std::uint32_t rgb = (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
        g_object_unref(pixbuf);
        return rgb;
    }

    // The cells' size and the left edge of column 0, from the centres the grid gives.
    struct CellBox {
        double left = 0;
        double width = 0;
        double height = 0;
    };
    CellBox Cells() const {
        double x0 = 0;
        double y0 = 0;
        double x1 = 0;
        double y1 = 0;
        grid.CentreOf({0, 0}, x0, y0);
        grid.CentreOf({1, 1}, x1, y1);
        return {x0 - (x1 - x0) / 2, x1 - x0, y1 - y0};
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* area = gtk_drawing_area_new();
    gtkpp::CellGrid grid{area};
    int selected = 0;
    int activated = 0;
};

TEST_F(CellGridTest, ArrowsMoveTheSelectionAndStopAtTheEdges) {
    const struct {
        guint key;
        gtkpp::CellGrid::Place place;
    } steps[] = {
        {GDK_KEY_Left, {0, 0}},  {GDK_KEY_Up, {0, 0}},    {GDK_KEY_Right, {0, 1}},
        {GDK_KEY_Down, {1, 1}},  {GDK_KEY_Down, {2, 1}},  {GDK_KEY_Down, {2, 1}},
        {GDK_KEY_Right, {2, 2}}, {GDK_KEY_Right, {2, 3}}, {GDK_KEY_Right, {2, 3}},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(grid.KeyPress(step.key));
        EXPECT_EQ(grid.Selected(), step.place) << step.key;
    }
    // OnSelect only when the selection moved: five of the nine presses moved it.
    EXPECT_EQ(selected, 5);
    EXPECT_TRUE(grid.KeyPress(GDK_KEY_Return));
    EXPECT_EQ(activated, 1);
    EXPECT_FALSE(grid.KeyPress(GDK_KEY_Tab));
    grid.Select({-5, 99});
    EXPECT_EQ(grid.Selected(), (gtkpp::CellGrid::Place{0, 3}));
}

TEST_F(CellGridTest, KeypadArrowsMoveTheSelectionAsTheArrowsDo) {
    const struct {
        guint keypad;
        guint arrow;
    } keys[] = {
        {GDK_KEY_KP_Left, GDK_KEY_Left},
        {GDK_KEY_KP_Right, GDK_KEY_Right},
        {GDK_KEY_KP_Up, GDK_KEY_Up},
        {GDK_KEY_KP_Down, GDK_KEY_Down},
    };
    const gtkpp::CellGrid::Place middle{1, 1};
    for (const auto& key : keys) {
        grid.Select(middle);
        EXPECT_TRUE(grid.KeyPress(key.arrow));
        const gtkpp::CellGrid::Place byArrow = grid.Selected();
        grid.Select(middle);
        EXPECT_TRUE(grid.KeyPress(key.keypad));
        EXPECT_EQ(grid.Selected(), byArrow) << key.keypad;
        EXPECT_NE(grid.Selected(), middle) << key.keypad;
    }
}

TEST_F(CellGridTest, AClickSelectsTheCellUnderThePointerAndADoubleClickActivatesIt) {
    grid.SetCells({{gtkpp::CellGrid::Fill::Solid, {1, 0, 0}, "A0"},
                   {gtkpp::CellGrid::Fill::Hatched, {0, 0, 0}, "A1"}});
    double x = 0;
    double y = 0;
    grid.CentreOf({1, 2}, x, y);
    EXPECT_EQ(grid.PlaceAt(x, y), (gtkpp::CellGrid::Place{1, 2}));
    EXPECT_EQ(grid.PlaceAt(1, y), std::nullopt);  // the row labels
    gtktest::Click(gtk_widget_get_window(area), x, y);
    EXPECT_EQ(grid.Selected(), (gtkpp::CellGrid::Place{1, 2}));
    EXPECT_EQ(activated, 0);
    grid.CentreOf({0, 1}, x, y);
    EXPECT_EQ(grid.TooltipAt(x, y), "A1");
    gtktest::DoubleClick(gtk_widget_get_window(area), x, y);
    gtktest::Flush();
    EXPECT_EQ(grid.Selected(), (gtkpp::CellGrid::Place{0, 1}));
    EXPECT_EQ(activated, 1);
    // Cells not given are empty and say nothing.
    EXPECT_EQ(grid.CellAt({2, 3}).fill, gtkpp::CellGrid::Fill::Empty);
    EXPECT_EQ(grid.CellAt({2, 3}).text, "");
}

// The corner's triangle read from the drawn pixels: an upward one is narrow at its top and wide
// at its base, a downward one the other way round, and a cell without one has no black in it.
TEST(CellGridCornerTest, UpAndDownPointTheirWayInTheTopRightCorner) {
    GtkWidget* window = gtk_offscreen_window_new();
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, 240, 60);
    gtk_container_add(GTK_CONTAINER(window), area);
    gtkpp::CellGrid grid(area);
    gtk_widget_show_all(window);
    grid.SetShape({"A"}, 4, 1);
    const gtkpp::Rgb red{1, 0, 0};
    const auto cell = [&](gtkpp::CellGrid::Corner corner) {
        return gtkpp::CellGrid::Cell{gtkpp::CellGrid::Fill::Solid, red, "", corner};
    };
    // The last cell holds the selection, whose outline is black too.
    grid.SetCells({cell(gtkpp::CellGrid::Corner::Up), cell(gtkpp::CellGrid::Corner::Down),
                   cell(gtkpp::CellGrid::Corner::None), cell(gtkpp::CellGrid::Corner::None)});
    grid.Select({0, 3});
    gtktest::Flush();
    gdk_window_process_all_updates();
    GdkPixbuf* pixels = gtk_offscreen_window_get_pixbuf(GTK_OFFSCREEN_WINDOW(window));
    ASSERT_NE(pixels, nullptr);
    const auto isBlack = [&](int x, int y) {
        const guchar* p = gdk_pixbuf_get_pixels(pixels) + y * gdk_pixbuf_get_rowstride(pixels) +
                          x * gdk_pixbuf_get_n_channels(pixels);
        return p[0] < 40 && p[1] < 40 && p[2] < 40;
    };
    double x0 = 0;
    double x1 = 0;
    double y = 0;
    grid.CentreOf({0, 0}, x0, y);
    grid.CentreOf({0, 1}, x1, y);
    const int width = static_cast<int>(x1 - x0);
    // Black pixels of cell `column`'s row `row`, counted from the top of the grid.
    const auto blackIn = [&](int column, int row) {
        const int left = static_cast<int>(x0) - width / 2 + column * width;
        int black = 0;
        for (int x = left + 2; x < left + width - 2; ++x) {
            black += isBlack(x, row) ? 1 : 0;
        }
        return black;
    };
    const int height = static_cast<int>(2 * y);
    const int size = std::min(width, height) / 2;
    const int nearTop = 4;
    const int nearBase = 2 + size - 2;
    EXPECT_LT(blackIn(0, nearTop) + 2, blackIn(0, nearBase));
    EXPECT_GT(blackIn(1, nearTop), blackIn(1, nearBase) + 2);
    for (int row = 0; row < height; ++row) {
        EXPECT_EQ(blackIn(2, row), 0) << row;
    }
    g_object_unref(pixels);
    gtk_widget_destroy(window);
}

// The row labels are measured once per font and shape, and again when either changes: the cells
// begin after the widest label as it is drawn now.
TEST_F(CellGridTest, TheCellsBeginAfterTheWidestLabelInTheFontOfTheMoment) {
    const auto firstCellLeft = [&] {
        double x = 0;
        double y = 0;
        grid.CentreOf({0, 0}, x, y);
        for (double left = 0; left < x; ++left) {
            if (grid.PlaceAt(left, y)) {
                return left;
            }
        }
        return x;
    };
    const double shortLabels = firstCellLeft();
    EXPECT_EQ(firstCellLeft(), shortLabels);
    grid.SetShape({"A", "A longer label", "C"}, 4, 2);
    const double longLabel = firstCellLeft();
    EXPECT_GT(longLabel, shortLabels);
    PangoFontDescription* large = pango_font_description_from_string("Sans 20");
    gtk_widget_modify_font(area, large);
    pango_font_description_free(large);
    EXPECT_GT(firstCellLeft(), longLabel);
}

// Below the last row are the column numbers, not a row of cells.
TEST_F(CellGridTest, AClickBelowTheLastRowSelectsNothing) {
    grid.Select({0, 1});
    selected = 0;
    const CellBox cells = Cells();
    double x = 0;
    double y = 0;
    grid.CentreOf({2, 2}, x, y);
    const double below = 3 * cells.height + 2;
    GtkAllocation box;
    gtk_widget_get_allocation(area, &box);
    ASSERT_LT(below, box.height);
    EXPECT_EQ(grid.PlaceAt(x, below), std::nullopt);
    gtktest::Click(gtk_widget_get_window(area), x, below);
    EXPECT_EQ(grid.Selected(), (gtkpp::CellGrid::Place{0, 1}));
    EXPECT_EQ(selected, 0);
}

// A hatched cell shows its colour and the white between the strokes across its middle, not only
// near a corner.
TEST_F(CellGridTest, AHatchedCellShowsItsHatchOnItsCentreLine) {
    grid.SetCells({{}, {gtkpp::CellGrid::Fill::Hatched, {1, 0, 0}, "hatched"}});
    grid.Select({2, 3});
    gtktest::Flush();
    const CellBox cells = Cells();
    const int y = static_cast<int>(cells.height / 2);
    // The strokes are smoothed at their edges: mostly red, or mostly white.
    int red = 0;
    int white = 0;
    for (int x = static_cast<int>(cells.left + cells.width) + 2;
         x < static_cast<int>(cells.left + 2 * cells.width) - 2; ++x) {
        const std::uint32_t pixel = PixelAt(x, y);
        const int r = static_cast<int>(pixel >> 16);
        const int g = static_cast<int>((pixel >> 8) & 0xff);
        red += r > 200 && g < 80;
        white += r > 200 && g > 180;
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0);
    // The empty cell beside it is plain grey.
    EXPECT_EQ(PixelAt(static_cast<int>(cells.left + cells.width / 2), y),
              PixelAt(static_cast<int>(cells.left + 2), y));
    EXPECT_NE(PixelAt(static_cast<int>(cells.left + cells.width / 2), y), 0xff0000u);
}

// The marked column's outline lies on its own column's edges, and the next column's edges are
// left as they are.
TEST_F(CellGridTest, TheMarkedColumnIsOutlinedOnItsOwnColumnAndNotTheNext) {
    grid.SetMarkedColumn(1);
    grid.Select({0, 3});
    gtktest::Flush();
    const CellBox cells = Cells();
    const int y = static_cast<int>(2.5 * cells.height);
    const auto isMark = [](std::uint32_t pixel) {
        const int r = static_cast<int>(pixel >> 16);
        const int g = static_cast<int>((pixel >> 8) & 0xff);
        const int b = static_cast<int>(pixel & 0xff);
        return b > 180 && r < 80 && g < 130;
    };
    const int column1 = static_cast<int>(cells.left + cells.width);
    const int column2 = static_cast<int>(cells.left + 2 * cells.width);
    const int width = static_cast<int>(cells.width);
    EXPECT_TRUE(isMark(PixelAt(column1 + 1, y))) << std::hex << PixelAt(column1 + 1, y);
    EXPECT_TRUE(isMark(PixelAt(column1 + width - 2, y)))
        << std::hex << PixelAt(column1 + width - 2, y);
    EXPECT_FALSE(isMark(PixelAt(column2 + 1, y))) << std::hex << PixelAt(column2 + 1, y);
    EXPECT_FALSE(isMark(PixelAt(column2 + width - 2, y)))
        << std::hex << PixelAt(column2 + width - 2, y);
    EXPECT_FALSE(isMark(PixelAt(column1 - 2, y))) << std::hex << PixelAt(column1 - 2, y);
    // Nothing marked, nothing outlined.
    grid.SetMarkedColumn(std::nullopt);
    gtktest::Flush();
    EXPECT_FALSE(isMark(PixelAt(column1 + 1, y)));
}

}  // namespace
