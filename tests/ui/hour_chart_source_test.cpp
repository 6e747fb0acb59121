// SPDX-License-Identifier: GPL-3.0-or-later
// The hour chart in the real window fed by wspr.live's 30 days instead of the log: its caption
// says where the figures come from, its description gives each hour's spread, a change of the
// own power redraws it from the figures kept, and a failed 30-day query falls back to the log.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "sources/wspr_live/status.h"
#include "support/gtk/gtk_events.h"
#include "support/net/fake_spot_server.h"
#include "support/net/spot_page.h"

namespace {

// With the start values (own power 50 dBm, gains 0) and WSPR: margins 25 (04 UTC) and -1 (05).
const std::vector<std::string> kLog = {
    "2026-12-14 04:32;K1ABC;14.097100;-15;0;FN42;37;5.012;y",
    "2026-12-14 05:10;K2DEF;14.097100;-31;0;FN42;47;50;y",
};
const std::string kLogHours =
    "04 UTC: 1 spot, median margin 25 dB\n05 UTC: 1 spot, median margin -1 dB";
const std::string kLogSummary =
    "Spots in the log: 2 (yes 1, maybe 0, no 1)\n"
    "Margin for WSPR: median -1 dB, 80% between -1 and 25 dB";

// Figures (SNR - power) per hour as the 30-day query answers; with WSPR every margin is 77 higher.
const std::string kThirtyDays =
    "3\t4\t-60\t-58\t-50\n"
    "22\t10\t-60\t-56\t-52\n";

class HourChartSourceTest : public MainWindowTest {
  protected:
    std::string CaptionIfShown() const {
        return frm->lbHourChartCaption.IsVisible() ? frm->lbHourChartCaption.Text() : "(hidden)";
    }
};

TEST_F(HourChartSourceTest, ThirtyDaysShowEachHoursSpreadAndFollowTheOwnPower) {
    EXPECT_EQ(CaptionIfShown(), "(hidden)");
    frm->SynEdit2.LoadLines(kLog);
    gtktest::Flush();
    EXPECT_EQ(CaptionIfShown(), "From the log: 2 spots");

    frm->ShowHoursOfWsprLive(kThirtyDays);
    gtktest::Flush();
    EXPECT_EQ(CaptionIfShown(), "Last 30 days on wspr.live: 14 spots");
    EXPECT_TRUE(frm->pbHourChart.IsVisible());
    EXPECT_EQ(frm->pbHourChart.Description(),
              "03 UTC: 4 spots, median margin 19 dB, 80% between 17 and 27 dB\n"
              "22 UTC: 10 spots, median margin 21 dB, 80% between 17 and 25 dB");
    EXPECT_EQ(frm->lbLogSummary.Text(), kLogSummary);
    EXPECT_EQ(
        atk_object_get_accessible_id(gtk_widget_get_accessible(frm->lbHourChartCaption.Handle())),
        std::string("lbHourChartCaption"));
    EXPECT_FALSE(gtk_widget_get_can_focus(frm->lbHourChartCaption.Handle()));

    gtktest::Scroll(gtk_widget_get_window(frm->SpinEdit2.Handle()), GDK_SCROLL_UP, 5, 5);
    ASSERT_EQ(frm->SpinEdit2.Value(), 51);
    EXPECT_EQ(frm->pbHourChart.Description(),
              "03 UTC: 4 spots, median margin 20 dB, 80% between 18 and 28 dB\n"
              "22 UTC: 10 spots, median margin 22 dB, 80% between 18 and 26 dB");
    frm->ComboBox1.SetItemIndex(6);  // SSB: 37 dB lower than WSPR
    const std::string ssb =
        "03 UTC: 4 spots, median margin -17 dB, 80% between -19 and -9 dB\n"
        "22 UTC: 10 spots, median margin -15 dB, 80% between -19 and -11 dB";
    EXPECT_EQ(frm->pbHourChart.Description(), ssb);
    EXPECT_EQ(CaptionIfShown(), "Last 30 days on wspr.live: 14 spots");

    // Edits of the log change its summary, not the 30 days.
    frm->SynEdit2.LoadLines({kLog[0]});
    gtktest::Flush();
    EXPECT_EQ(frm->lbLogSummary.Text().substr(0, 20), "Spots in the log: 1 ");
    EXPECT_EQ(CaptionIfShown(), "Last 30 days on wspr.live: 14 spots");
    EXPECT_EQ(frm->pbHourChart.Description(), ssb);
}

TEST_F(HourChartSourceTest, AFailedThirtyDayQueryFallsBackToTheLogAndSaysWhy) {
    frm->SynEdit2.LoadLines(kLog);
    frm->ShowHoursOfWsprLive(kThirtyDays);
    frm->ShowHoursNotAvailable(
        WsprLiveStatusMessage(500, "Code: 241, e.displayText() = DB::Exception: Memory limit\n"));
    gtktest::Flush();
    EXPECT_EQ(CaptionIfShown(),
              "30 days not available: Unexpected response status code: 500: Code: 241, "
              "e.displayText() = DB::Exception: Memory limit");
    EXPECT_TRUE(frm->pbHourChart.IsVisible());
    // The label is cut to its width; the whole message is in its tooltip.
    EXPECT_EQ(frm->lbHourChartCaption.Tooltip(),
              "30 days not available: Unexpected response status code: 500: Code: 241, "
              "e.displayText() = DB::Exception: Memory limit");
    EXPECT_EQ(frm->pbHourChart.Description(), kLogHours);
    EXPECT_EQ(frm->lbLogSummary.Text(), kLogSummary);
    EXPECT_EQ(frm->SynEdit2.LineCount(), 2);

    // Still said while the chart has nothing to show.
    frm->SynEdit2.LoadLines({});
    gtktest::Flush();
    EXPECT_FALSE(frm->pbHourChart.IsVisible());
    EXPECT_EQ(CaptionIfShown().substr(0, 23), "30 days not available: ");

    frm->ShowHoursOfLog();
    EXPECT_EQ(CaptionIfShown(), "(hidden)");
}

TEST_F(HourChartSourceTest, NoHourInThirtyDaysSaysSoWithoutAChart) {
    frm->SynEdit2.LoadLines(kLog);
    frm->ShowHoursOfWsprLive("");
    gtktest::Flush();
    EXPECT_EQ(CaptionIfShown(), "Last 30 days on wspr.live: 0 spots");
    EXPECT_FALSE(frm->pbHourChart.IsVisible());
}

// Its room: right of the calculator, left of the verdict pictures, above the chart.
TEST_F(HourChartSourceTest, TheCaptionOfAMillionSpotsFitsWholeAboveTheChart) {
    frm->Button1.Click();
    ASSERT_EQ(VisiblePictures(), "yes");
    frm->ShowHoursOfWsprLive("12\t1000000\t-40\t-30\t-20\n");
    gtktest::Flush();
    ASSERT_EQ(CaptionIfShown(), "Last 30 days on wspr.live: 1000000 spots");
    GtkWidget* caption = frm->lbHourChartCaption.Handle();
    EXPECT_FALSE(pango_layout_is_ellipsized(gtk_label_get_layout(GTK_LABEL(caption))));
    GtkAllocation room;
    GtkAllocation chart;
    GtkAllocation pictures;
    GtkAllocation result;
    gtk_widget_get_allocation(caption, &room);
    gtk_widget_get_allocation(frm->Label13.Handle(), &result);
    gtk_widget_get_allocation(frm->pbHourChart.Handle(), &chart);
    gtk_widget_get_allocation(frm->ImJa.Handle(), &pictures);
    EXPECT_LE(room.x + room.width, pictures.x);
    EXPECT_LE(room.y + room.height, chart.y);
    EXPECT_GE(room.y, result.y + result.height);
}

class HourChartGetLogTest : public HourChartSourceTest {
  protected:
    void SetUp() override {
        SetScreenDpi(96);
        Open(server.Database());
    }
    FakeSpotServer server;
};

TEST_F(HourChartGetLogTest, ALogFetchedAfterThirtyDaysIsChartedFromItsOwnSpots) {
    frm->ShowHoursOfWsprLive(kThirtyDays);
    std::vector<SpotRow> rows = MakeSpotRows(3);
    for (SpotRow& row : rows) {
        row.date = "2026-12-14 07:00";
    }
    rows[2].date = "not a time";  // counts in the summary, not in the chart
    server.Reply(FakeSpotServer::Ok200(MakeSpotPage(rows)));
    frm->Button2.Click();
    ASSERT_EQ(frm->SynEdit2.LineCount(), 3);
    EXPECT_EQ(server.Requests().size(), 1u);  // the legacy page has no 30-day query
    EXPECT_EQ(CaptionIfShown(), "From the log: 2 spots");
    EXPECT_EQ(frm->pbHourChart.Description().substr(0, 21), "07 UTC: 2 spots, medi");
}

}  // namespace
