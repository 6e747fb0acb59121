// SPDX-License-Identifier: GPL-3.0-or-later
// The window's font as the installed fonts resolve it: the proportional family the layout is made
// for, in which every label's text fits the room the layout gives it. A machine without that
// font draws the window in whatever fontconfig offers instead, a monospaced one even.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <pango/pango.h>

#include <string>

#include "main_window_fixture.h"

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
    GtkWidget* clientArea = gtk_widget_get_parent(frm->Label2.Handle());
    GtkAllocation area;
    gtk_widget_get_allocation(clientArea, &area);
    GList* children = gtk_container_get_children(GTK_CONTAINER(clientArea));
    for (GList* l = children; l != nullptr; l = l->next) {
        GtkWidget* label = GTK_WIDGET(l->data);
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

}  // namespace
