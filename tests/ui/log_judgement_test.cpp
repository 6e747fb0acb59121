// SPDX-License-Identifier: GPL-3.0-or-later
// The spot log judged in the real window: the verdict marks in the gutter's folding column, the
// summary under the calculator and the hour chart follow the own power, the mode and edits of the
// log, and a log fetched by "Get log".
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "support/gtk/gtk_events.h"
#include "support/net/fake_spot_server.h"
#include "support/net/spot_page.h"

namespace {

enum class Mark { None, No, Maybe, Yes, Other };

// With the start values (own power 50 dBm, gains 0) and WSPR: margins 25, -1 and none.
const std::vector<std::string> kLog = {
    "2026-12-14 04:32;K1ABC;14.097100;-15;0;FN42;37;5.012;y",
    "2026-12-14 05:10;K2DEF;14.097100;-31;0;FN42;47;50;y",
    "not a spot",
};

class LogJudgementTest : public MainWindowTest {
  protected:
    // The colour in the middle of the folding column beside `line`, by the verdict it shows.
    Mark MarkAt(int line) const {
        GtkTextView* view = frm->SynEdit2.View();
        gdk_window_process_all_updates();
        const auto widths = frm->SynEdit2.GutterWidths();
        GtkTextIter start;
        gtk_text_buffer_get_iter_at_line(gtk_text_view_get_buffer(view), &start, line);
        int top = 0;
        int height = 0;
        gtk_text_view_get_line_yrange(view, &start, &top, &height);
        int y = 0;
        gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_LEFT, 0, top + height / 2,
                                              nullptr, &y);
        const int x = widths.Total() - widths.folding / 2 - 1;
        GdkPixbuf* pixel = gdk_pixbuf_get_from_drawable(
            nullptr, gtk_text_view_get_window(view, GTK_TEXT_WINDOW_LEFT), nullptr, x, y, 0, 0, 1,
            1);
        const guchar* p = gdk_pixbuf_get_pixels(pixel);
        const int r = p[0];
        const int g = p[1];
        const int b = p[2];
        g_object_unref(pixel);
        auto near = [&](int er, int eg, int eb) {
            return std::abs(r - er) <= 3 && std::abs(g - eg) <= 3 && std::abs(b - eb) <= 3;
        };
        if (near(240, 240, 240)) {
            return Mark::None;
        }
        if (near(237, 61, 28)) {
            return Mark::No;
        }
        if (near(255, 191, 25)) {
            return Mark::Maybe;
        }
        if (near(64, 191, 59)) {
            return Mark::Yes;
        }
        return Mark::Other;
    }

    std::vector<Mark> Marks() const {
        std::vector<Mark> marks;
        for (int line = 0; line < frm->SynEdit2.LineCount(); ++line) {
            marks.push_back(MarkAt(line));
        }
        return marks;
    }

    // Puts the caret in `line` at `offset` with the focus on the log, as a click would.
    void PlaceCaret(int line, int offset) {
        GtkTextView* view = frm->SynEdit2.View();
        GtkTextIter at;
        gtk_text_buffer_get_iter_at_line_offset(gtk_text_view_get_buffer(view), &at, line, offset);
        gtk_text_buffer_place_cursor(gtk_text_view_get_buffer(view), &at);
        gtk_widget_grab_focus(GTK_WIDGET(view));
        gtktest::Flush();
    }
};

TEST_F(LogJudgementTest, AWheelStepOnTheOwnPowerMovesAMarkAndTheSummary) {
    frm->SynEdit2.LoadLines(kLog);
    gtktest::Flush();
    EXPECT_EQ(Marks(), (std::vector<Mark>{Mark::Yes, Mark::No, Mark::None}));
    EXPECT_EQ(frm->lbLogSummary.Text(),
              "Spots in the log: 2 (yes 1, maybe 0, no 1) \u00b7 1 lines not read\n"
              "Margin for WSPR: median -1 dB, 80% between -1 and 25 dB");

    gtktest::Scroll(gtk_widget_get_window(frm->SpinEdit2.Handle()), GDK_SCROLL_UP, 5, 5);
    ASSERT_EQ(frm->SpinEdit2.Value(), 51);
    // A margin of 0 shows as the calculation shows it: maybe.
    EXPECT_EQ(Marks(), (std::vector<Mark>{Mark::Yes, Mark::Maybe, Mark::None}));
    EXPECT_EQ(frm->lbLogSummary.Text(),
              "Spots in the log: 2 (yes 1, maybe 1, no 0) \u00b7 1 lines not read\n"
              "Margin for WSPR: median 0 dB, 80% between 0 and 26 dB");
}

TEST_F(LogJudgementTest, EditingALineChangesItsMarkAndLinesBelowKeepTheirs) {
    frm->SynEdit2.LoadLines(kLog);
    PlaceCaret(1, 34);  // after the "-" of "-31"
    ASSERT_EQ(frm->SynEdit2.Line(1).substr(33, 3), "-31");
    gtktest::PressKey(GTK_WIDGET(frm->SynEdit2.View()), GDK_KEY_Delete);
    EXPECT_EQ(Marks(), (std::vector<Mark>{Mark::Yes, Mark::Yes, Mark::None}));  // -1 dB: 29

    // A line broken in two: neither half reads, the line below keeps its (lack of a) mark.
    gtktest::TypeText(GTK_WIDGET(frm->SynEdit2.View()), "\n");
    EXPECT_EQ(Marks(), (std::vector<Mark>{Mark::Yes, Mark::None, Mark::None, Mark::None}));
    EXPECT_EQ(frm->lbLogSummary.Text(),
              "Spots in the log: 1 (yes 1, maybe 0, no 0) \u00b7 3 lines not read\n"
              "Margin for WSPR: median 25 dB, 80% between 25 and 25 dB");

    frm->SynEdit2.Undo();
    frm->SynEdit2.Undo();
    EXPECT_EQ(Marks(), (std::vector<Mark>{Mark::Yes, Mark::No, Mark::None}));
}

TEST_F(LogJudgementTest, TheChartSaysEachHoursMedianAndGoesWithAnUnknownMode) {
    EXPECT_FALSE(frm->pbHourChart.IsVisible());
    EXPECT_EQ(frm->lbLogSummary.Text(), "");
    frm->SynEdit2.LoadLines(kLog);
    gtktest::Flush();
    const std::string hours =
        "04 UTC: 1 spot, median margin 25 dB\n05 UTC: 1 spot, median margin -1 dB";
    EXPECT_TRUE(frm->pbHourChart.IsVisible());
    EXPECT_EQ(frm->pbHourChart.Description(), hours);
    EXPECT_EQ(frm->pbHourChart.Tooltip(), hours);
    EXPECT_EQ(atk_object_get_accessible_id(gtk_widget_get_accessible(frm->pbHourChart.Handle())),
              std::string("pbHourChart"));
    EXPECT_EQ(atk_object_get_accessible_id(gtk_widget_get_accessible(frm->lbLogSummary.Handle())),
              std::string("lbLogSummary"));

    GtkWidget* entry = gtk_bin_get_child(GTK_BIN(frm->ComboBox1.Handle()));
    gtk_widget_grab_focus(entry);
    gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
    gtktest::TypeText(entry, "FT8");
    EXPECT_EQ(Marks(), (std::vector<Mark>{Mark::None, Mark::None, Mark::None}));
    EXPECT_EQ(frm->lbLogSummary.Text(),
              "Spots in the log: 2 (yes 1, maybe 0, no 1) \u00b7 1 lines not read\n"
              "Margin for FT8: unknown mode");
    EXPECT_FALSE(frm->pbHourChart.IsVisible());
    EXPECT_EQ(frm->pbHourChart.Description(), "");

    frm->ComboBox1.SetItemIndex(6);  // SSB: every margin 35 dB lower
    EXPECT_EQ(frm->pbHourChart.Description(),
              "04 UTC: 1 spot, median margin -12 dB\n05 UTC: 1 spot, median margin -38 dB");
    EXPECT_EQ(Marks(), (std::vector<Mark>{Mark::No, Mark::No, Mark::None}));
}

class LogJudgementGetLogTest : public LogJudgementTest {
  protected:
    void SetUp() override {
        SetScreenDpi(96);
        Open(server.Database());
    }
    FakeSpotServer server;
};

TEST_F(LogJudgementGetLogTest, AFetchedLogIsJudgedAndAFailedOneLeavesNothing) {
    std::vector<SpotRow> rows = MakeSpotRows(3);
    rows[0].date = "2026-12-14 07:00";
    rows[0].snr = "-20";
    rows[0].dbm = "+30";  // margin 27: yes
    rows[1].date = "2026-12-14 07:02";
    rows[1].snr = "-31";
    rows[1].dbm = "+47";  // -1: no
    rows[2].date = "not a time";
    rows[2].snr = "-27";
    rows[2].dbm = "+50";  // 0: maybe
    server.Reply(FakeSpotServer::Ok200(MakeSpotPage(rows)));
    frm->Button2.Click();
    ASSERT_EQ(frm->SynEdit2.LineCount(), 3);
    EXPECT_EQ(Marks(), (std::vector<Mark>{Mark::Yes, Mark::No, Mark::Maybe}));
    EXPECT_EQ(frm->lbLogSummary.Text(),
              "Spots in the log: 3 (yes 1, maybe 1, no 1)\n"
              "Margin for WSPR: median 0 dB, 80% between -1 and 27 dB");
    EXPECT_EQ(frm->pbHourChart.Description(), "07 UTC: 2 spots, median margin -1 dB");

    server.Reply(FakeSpotServer::Ok200("<html>no rows</html>"));
    frm->Button2.Click();
    EXPECT_EQ(frm->SynEdit2.LineCount(), 0);
    EXPECT_EQ(frm->lbLogSummary.Text(), "");
    EXPECT_FALSE(frm->pbHourChart.IsVisible());
}

// A U+2029 in a spot's field would end a line in the log: the marks below it would sit beside the
// wrong spots and an edit there would reach past the judged lines.
TEST_F(LogJudgementGetLogTest, AParagraphSeparatorInAFieldKeepsEachMarkBesideItsSpot) {
    std::vector<SpotRow> rows = MakeSpotRows(2);
    rows[0].call = "QQ1\u2029XYZ";
    rows[0].snr = "-31";
    rows[0].dbm = "+47";  // -1: no
    rows[1].snr = "-20";
    rows[1].dbm = "+30";  // 27: yes
    server.Reply(FakeSpotServer::Ok200(MakeSpotPage(rows)));
    frm->Button2.Click();
    ASSERT_EQ(frm->SynEdit2.LineCount(), 2);
    EXPECT_EQ(Marks(), (std::vector<Mark>{Mark::No, Mark::Yes}));

    // The last line edited: its mark follows, and the line above keeps its own.
    PlaceCaret(1, 0);
    gtktest::TypeText(GTK_WIDGET(frm->SynEdit2.View()), "x");
    EXPECT_EQ(Marks(), (std::vector<Mark>{Mark::No, Mark::Yes}));
    gtktest::PressKey(GTK_WIDGET(frm->SynEdit2.View()), GDK_KEY_End);
    gtktest::TypeText(GTK_WIDGET(frm->SynEdit2.View()), "\n");
    EXPECT_EQ(Marks(), (std::vector<Mark>{Mark::No, Mark::Yes, Mark::None}));

    // The pick-up reads the spot as it came.
    PlaceCaret(0, 0);
    frm->SynEdit2DblClick();
    EXPECT_EQ(frm->leSpottedCS.Text(), "QQ1\u2029XYZ");
}

}  // namespace
