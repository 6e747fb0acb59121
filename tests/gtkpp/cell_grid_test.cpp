// SPDX-License-Identifier: GPL-3.0-or-later
// The cell grid's selection, keys and hit testing on a real drawing area.
#include "gtkpp/cell_grid.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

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
