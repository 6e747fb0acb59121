// SPDX-License-Identifier: GPL-3.0-or-later
// The cell grid's selection, keys and hit testing on a real drawing area.
#include "gtkpp/cell_grid.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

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

}  // namespace
