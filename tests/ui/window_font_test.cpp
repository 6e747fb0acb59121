// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' font as the installed fonts resolve it: the proportional family the layouts are
// made for, in which every label's text and every list's item fits the room the layout gives it.
// A machine without that font draws the windows in whatever fontconfig offers instead, a
// monospaced one even.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <pango/pango.h>

#include <cstdint>
#include <string>

#include "main_window_fixture.h"
#include "sources/openings.h"
#include "support/sources/band_rows.h"
#include "ui/kept_openings_store.h"
#include "ui/u_frmOpenings.h"

namespace {

struct LoadedFamily {
    std::string name;
    bool monospace = false;
};

// The family fontconfig picks for the font a widget draws its text in, as Pango loads it.
LoadedFamily FamilyDrawnIn(GtkWidget* widget) {
    PangoFont* font = pango_context_load_font(gtk_widget_get_pango_context(widget),
                                              gtk_widget_get_style(widget)->font_desc);
    if (font == nullptr) {
        return {};
    }
    PangoFontFamily* family = pango_font_face_get_family(pango_font_get_face(font));
    LoadedFamily loaded{pango_font_family_get_name(family),
                        pango_font_family_is_monospace(family) != FALSE};
    g_object_unref(font);
    return loaded;
}

std::string Describe(GtkWidget* widget) {
    const char* text = GTK_IS_LABEL(widget) ? gtk_label_get_text(GTK_LABEL(widget)) : "";
    return std::string(gtk_buildable_get_name(GTK_BUILDABLE(widget))) + " \"" + text + "\"";
}

TEST_F(MainWindowTest, TheWindowsFontResolvesToAProportionalFamily) {
    const LoadedFamily family = FamilyDrawnIn(frm->Label2.Handle());
    ASSERT_FALSE(family.name.empty());
    EXPECT_FALSE(family.monospace) << "the window's font resolves to " << family.name;
}

// The room an entry gives its text: its text window less GTK's inner border on either side.
int EntryTextRoom(GtkEntry* entry) {
    GtkBorder inner{2, 2, 2, 2};  // GTK's own when neither the entry nor its style sets one
    if (const GtkBorder* set = gtk_entry_get_inner_border(entry)) {
        inner = *set;
    } else {
        GtkBorder* styled = nullptr;
        gtk_widget_style_get(GTK_WIDGET(entry), "inner-border", &styled, nullptr);
        if (styled != nullptr) {
            inner = *styled;
            gtk_border_free(styled);
        }
    }
    return gdk_window_get_width(gtk_entry_get_text_window(entry)) - inner.left - inner.right;
}

// Every item of a list, as its closed box shows it when chosen, fits that box: the edit field of a
// list with one, the list's own drawing of the item otherwise.
void ExpectEveryItemFits(GtkComboBox* list) {
    GtkTreeModel* model = gtk_combo_box_get_model(list);
    GtkWidget* shown = gtk_bin_get_child(GTK_BIN(list));
    GtkTreeIter item;
    for (bool more = gtk_tree_model_get_iter_first(model, &item); more;
         more = gtk_tree_model_iter_next(model, &item)) {
        gchar* text = nullptr;
        gtk_tree_model_get(model, &item, 0, &text, -1);
        SCOPED_TRACE(std::string("item \"") + text + "\"");
        if (GTK_IS_ENTRY(shown)) {
            PangoLayout* layout = gtk_widget_create_pango_layout(shown, text);
            PangoRectangle extents;
            pango_layout_get_pixel_extents(layout, nullptr, &extents);
            g_object_unref(layout);
            EXPECT_LE(extents.width, EntryTextRoom(GTK_ENTRY(shown)));
        } else {
            ASSERT_TRUE(GTK_IS_CELL_VIEW(shown));
            GtkTreePath* path = gtk_tree_model_get_path(model, &item);
            GtkRequisition needs;
            gtk_cell_view_get_size_of_row(GTK_CELL_VIEW(shown), path, &needs);
            gtk_tree_path_free(path);
            GtkAllocation room;
            gtk_widget_get_allocation(shown, &room);
            EXPECT_LE(needs.width, room.width);
        }
        g_free(text);
    }
}

// Every visible label of a window's client area shows its whole text, the lines of a label that
// wraps included, inside the client area and clear of every other control; every list's items fit
// its box.
void ExpectEveryTextFits(GtkWidget* clientArea) {
    GtkAllocation area;
    gtk_widget_get_allocation(clientArea, &area);
    GList* children = gtk_container_get_children(GTK_CONTAINER(clientArea));
    for (GList* l = children; l != nullptr; l = l->next) {
        GtkWidget* child = GTK_WIDGET(l->data);
        if (GTK_IS_COMBO_BOX(child) && gtk_widget_get_visible(child)) {
            SCOPED_TRACE(gtk_buildable_get_name(GTK_BUILDABLE(child)));
            ExpectEveryItemFits(GTK_COMBO_BOX(child));
        }
        GtkWidget* label = child;
        if (!GTK_IS_LABEL(label) || !gtk_widget_get_visible(label) ||
            *gtk_label_get_text(GTK_LABEL(label)) == '\0') {
            continue;
        }
        SCOPED_TRACE(Describe(label));
        PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(label));
        EXPECT_FALSE(pango_layout_is_ellipsized(layout));
        PangoRectangle text;
        pango_layout_get_pixel_extents(layout, nullptr, &text);
        GtkAllocation room;
        gtk_widget_get_allocation(label, &room);
        EXPECT_LE(text.width, room.width);
        EXPECT_LE(text.height, room.height);
        EXPECT_LE(room.x + room.width, area.x + area.width);
        EXPECT_LE(room.y + room.height, area.y + area.height);
        for (GList* o = children; o != nullptr; o = o->next) {
            GtkWidget* other = GTK_WIDGET(o->data);
            GtkAllocation its;
            gtk_widget_get_allocation(other, &its);
            if (other != label && gtk_widget_get_visible(other)) {
                EXPECT_FALSE(gdk_rectangle_intersect(&room, &its, nullptr))
                    << "runs into " << Describe(other);
            }
        }
    }
    g_list_free(children);
}

// Every label shows text, the longest it takes in everyday use: the result for the mode of the
// longest name, the summary of a log and the 30 days of a busy band.
TEST_F(MainWindowTest, EveryLabelFitsItsRoomInTheWindowsFont) {
    frm->ComboBox1.SetItemIndex(2);
    frm->Button1.Click();
    frm->SynEdit2.LoadLines({"2026-12-14 04:32;K1ABC;14.097100;-15;0;FN42;37;5.012;y",
                             "2026-12-14 05:10;K2DEF;14.097100;-31;0;FN42;47;50;y"});
    frm->ShowHoursFrom(HoursOfWsprLiveReply("12\t1000000\t-40\t-30\t-20\n"));
    gtktest::Flush();
    ASSERT_EQ(frm->Label13.Text(), "Calculated SNR for Olivia: 15dB");
    ASSERT_EQ(frm->lbHourChartCaption.Text(), "Last 30 days on wspr.live: 1000000 spots");
    ASSERT_TRUE(frm->lbLogSummary.IsVisible());
    ExpectEveryTextFits(gtk_widget_get_parent(frm->Label2.Handle()));
}

// The openings window the same, with a busy path's result: the selected cell of two judged ways,
// the caption of a kept result and the path map's label of a long path.
TEST_F(MainWindowTest, EveryLabelOfTheOpeningsWindowFitsItsRoomInTheWindowsFont) {
    OpeningsResult busy(LocatorArea::Checked("FN42"), LocatorArea::Checked("KF05"), 2);
    constexpr std::size_t k160m = BandRow("160m");  // the grid's row of the longest band name
    busy.figures[k160m][0][23] = {99999, -125, -110, -95};
    busy.figures[k160m][1][23] = {99999, -125, -110, -95};
    busy.figures[0][0][3] = {900000, -100, -90, -80};
    busy.figures[0][1][3] = {900000, -100, -90, -80};
    ASSERT_TRUE(KeepOpenings({busy, int64_t{1797264900}}));
    frm->btnOpenings.Click();
    TfrmOpenings& openings = app->Openings();
    openings.leFromArea.SetText("FN42");
    openings.leToArea.SetText("KF05");
    openings.pbOpeningsGrid.Select({static_cast<int>(k160m), 23});
    gtktest::Flush();
    ASSERT_EQ(openings.lbOpeningsCaption.Text(),
              "Saved at 2026-12-14 16:15 UTC: 999999 spots from FN42 to KF05, 999999 from KF05 "
              "to FN42");
    ASSERT_EQ(
        openings.lbOpeningsCell.Text(),
        "160m 23 UTC, both ways: no (FN42 to KF05: 99999 spots, median margin -33 dB; KF05 to "
        "FN42: 99999 spots, median margin -33 dB)");
    ASSERT_EQ(openings.lbPathMap.Text(),
              "FN42 to KF05: 12656 km, heading 116\u00b0, long path 296\u00b0");
    ExpectEveryTextFits(gtk_widget_get_parent(openings.lbOpeningsCell.Handle()));
}

}  // namespace
