// SPDX-License-Identifier: GPL-3.0-or-later
// The whole typical use in the real window: "Get log" against a fake spot
// database, then a double-click on a spot line loads that spot into the
// calculation and shows its verdict.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "main_window_fixture.h"
#include "support/net/fake_spot_server.h"
#include "support/net/spot_page.h"

namespace {

class SpotPickupTest : public MainWindowTest {
  protected:
    void SetUp() override {
        SetScreenDpi(96);
        Open(server.Database());
    }

    // Double-clicks the middle of line `line` of the spot log, as the mouse
    // would, after scrolling it into view; in the text or in the gutter.
    void DoubleClickSpotLine(int line, GtkTextWindowType where = GTK_TEXT_WINDOW_TEXT) {
        GtkTextView* view = frm->SynEdit2.View();
        GtkTextIter iter;
        gtk_text_buffer_get_iter_at_line(gtk_text_view_get_buffer(view), &iter, line);
        gtk_text_view_scroll_to_iter(view, &iter, 0.0, TRUE, 0.0, 0.5);
        gtktest::Flush();
        int y = 0;
        int height = 0;
        gtk_text_view_get_line_yrange(view, &iter, &y, &height);
        int windowX = 0;
        int windowY = 0;
        gtk_text_view_buffer_to_window_coords(view, where, 20, y + height / 2, &windowX, &windowY);
        if (where == GTK_TEXT_WINDOW_LEFT) {
            windowX = 5;
        }
        gtktest::DoubleClick(gtk_text_view_get_window(view, where), windowX, windowY);
        gtktest::Flush();
    }

    // Fills the spot log with these lines through the real download path.
    void GetLogWith(const std::string& page) {
        server.Reply(FakeSpotServer::Ok200(page));
        frm->Button2.Click();
        gtktest::Flush();
    }

    static bool HasWarningColour(const gtkpp::SpinEdit& field) {
        GtkRcStyle* style = gtk_widget_get_modifier_style(field.Handle());
        return (style->color_flags[GTK_STATE_NORMAL] & GTK_RC_TEXT) != 0;
    }

    FakeSpotServer server;
};

TEST_F(SpotPickupTest, DoubleClickingADownloadedSpotShowsItsVerdict) {
    auto rows = MakeSpotRows(40);
    rows[17].call = "QQ1XYZ/P";
    rows[17].frequency = "10.140200";
    rows[17].snr = "-21";
    rows[17].grid = "JP99";
    rows[17].dbm = "+30";
    GetLogWith(MakeSpotPage(rows));
    ASSERT_EQ(frm->SynEdit2.LineCount(), 40);

    DoubleClickSpotLine(17);

    EXPECT_EQ(frm->SynEdit2.CaretLine(), 17);
    EXPECT_EQ(frm->leSpottedCS.Text(), "QQ1XYZ/P");
    EXPECT_EQ(frm->leSpotterCS1.Text(), "QQ1XYZ/P");
    EXPECT_EQ(frm->leFreq.Text(), "10.140200");
    EXPECT_EQ(frm->leQRA.Text(), "JP99");
    EXPECT_EQ(frm->SpinEdit1.Value(), -21);
    EXPECT_EQ(frm->SpinEdit3.Value(), 30);
    EXPECT_EQ(frm->Label7.Text(), "dBm (1000mW)");
    // -21 + (50 - 30) + 0 = -1 dB, WSPR needs -27 dB.
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 26dB");
    EXPECT_EQ(VisiblePictures(), "yes");

    frm->ComboBox1.SetItemIndex(4);  // CW: -1 - (-1) = 0 dB
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for CW: 0dB");
    EXPECT_EQ(VisiblePictures(), "maybe");

    DoubleClickSpotLine(17);  // the same line again gives the same result
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for CW: 0dB");
}

TEST_F(SpotPickupTest, ABadFieldStopsThePickUpAndReachesTheErrorReport) {
    frm->SynEdit2.AppendLine("x;QQ1XYZ;10.140200;-21;0;JP99;37;5;y");
    frm->SynEdit2.AppendLine("a;b;c;d");  // no ";" after the fourth field
    gtktest::SeenDialog seen;
    gtktest::AnswerNextDialog("OK", &seen);

    DoubleClickSpotLine(1);

    EXPECT_EQ(seen.title, "test_ui");
    EXPECT_EQ(seen.text.substr(0, seen.text.find('\n')), "\"\" is an invalid integer.");
    EXPECT_EQ(frm->leSpottedCS.Text(), "b");
    EXPECT_EQ(frm->leFreq.Text(), "c");
    EXPECT_EQ(frm->Label13.Text(), "");  // no calculation ran
    EXPECT_EQ(frm->SpinEdit1.Value(), -15);

    DoubleClickSpotLine(0);  // the window goes on working after OK
    EXPECT_EQ(frm->leSpottedCS.Text(), "QQ1XYZ");
    // -21 + (50 - 37) + 0 = -8 dB against -27 dB.
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 19dB");
}

TEST_F(SpotPickupTest, AWeakSpotClampsToTheLowestReportedSnr) {
    frm->SynEdit2.AppendLine("x;K1ABC;14.097100;-30;0;FN42;+23;0.2;y");
    DoubleClickSpotLine(0);
    EXPECT_EQ(frm->SpinEdit1.Value(), -27);
    EXPECT_EQ(frm->State().ReportedSnr, -27);
    EXPECT_EQ(frm->SpinEdit3.Value(), 23);
    EXPECT_EQ(frm->Label7.Text(), "dBm (200mW)");
    // -27 + (50 - 23) = 0 dB against -27 dB.
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 27dB");
}

// The page's bytes are cut as they arrived and made displayable only in the spot log; the pick-up
// reads the line as shown.
TEST_F(SpotPickupTest, BytesThatAreNotUtf8AreCutAsBytesAndPickedUpAsShown) {
    const std::string even = "<tr id=\"evenrow\"><td align=left>&nbsp;";
    const std::string odd = "<tr id=\"oddrow\"><td align=left>&nbsp;";
    const std::string left = "&nbsp;</td><td align=left>&nbsp;";
    const std::string right = "&nbsp;</td><td align=right>&nbsp;";
    const std::string end = "&nbsp;</td></tr>";
    GetLogWith("<table>\n" + even + "x" + left + "Caf\xE9" + right + "10.1" + right + "-21" +
               right + "0" + left + "JP99" + right + "37" + right + "5" + end + "\n" + "\xE9" +
               odd + "A" + left + "B" + end + "\n" + odd + "\xC3\xA9" + left + "B" + end + "\n");

    const struct {
        int line;
        std::string shown;
    } spotLines[] = {
        {0, "x;Caf\xC3\xA9;10.1;-21;0;JP99;37;5"},
        {1, ";A;B"},  // the Latin-1 byte before the marker is one byte of the cut
        {2, "\xC3\xA9;B"},
    };
    ASSERT_EQ(frm->SynEdit2.LineCount(), 3);
    for (const auto& spotLine : spotLines) {
        EXPECT_EQ(frm->SynEdit2.Line(spotLine.line), spotLine.shown) << spotLine.line;
    }
    // The page buffer keeps the bytes as they arrived.
    EXPECT_EQ(frm->SynEdit1.Line(2), "\xE9" + odd + "A" + left + "B" + end);

    DoubleClickSpotLine(0);

    EXPECT_EQ(frm->leSpottedCS.Text(), "Caf\xC3\xA9");
    EXPECT_EQ(frm->leQRA.Text(), "JP99");
    EXPECT_EQ(frm->SpinEdit3.Value(), 37);
}

TEST_F(SpotPickupTest, AStrongSpotClampsToTheHighestSpotPower) {
    frm->SynEdit2.AppendLine("x;K1ABC;14.097100;-10;0;FN42;+53;200;y");
    DoubleClickSpotLine(0);
    EXPECT_EQ(frm->SpinEdit3.Value(), 50);
    EXPECT_EQ(frm->State().SpotTxPower, 50);
    EXPECT_EQ(frm->Label7.Text(), "dBm (100.0W)");
    // -10 + (50 - 50) = -10 dB against -27 dB.
    EXPECT_EQ(frm->Label13.Text(), "Calculated SNR for WSPR: 17dB");
}

// The caret stands on line 7 and the pointer on line 10's number: line 10's
// spot is the one loaded.
TEST_F(SpotPickupTest, ADoubleClickInTheGutterLoadsTheLineUnderThePointer) {
    auto rows = MakeSpotRows(12);
    rows[7].call = "QQ7SEV";
    rows[10].call = "QQ0TEN";
    GetLogWith(MakeSpotPage(rows));
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(frm->SynEdit2.View());
    GtkTextIter line7;
    gtk_text_buffer_get_iter_at_line(buffer, &line7, 7);
    gtk_text_buffer_place_cursor(buffer, &line7);

    DoubleClickSpotLine(10, GTK_TEXT_WINDOW_LEFT);

    EXPECT_EQ(frm->SynEdit2.CaretLine(), 10);
    EXPECT_EQ(frm->leSpottedCS.Text(), "QQ0TEN");
}

// A clamped number keeps its clamp, but its field says so in a warning colour
// and a tooltip, until its value changes again.
TEST_F(SpotPickupTest, AClampedValueIsMarkedUntilTheFieldChanges) {
    const struct {
        const char* line;
        int snr;
        const char* snrNote;
        int power;
        const char* powerNote;
        const char* label13;
    } cases[] = {
        {"x;K1ABC;14.097100;-33;0;FN42;+23;0.2;y", -27,
         "The spot reported -33 dB; this field holds -27 to 15 dB", 23, "",
         "Calculated SNR for WSPR: 27dB"},
        // The field already holds -27, clamped; reported as such it is no longer a clamp.
        {"x;K1ABC;14.097100;-27;0;FN42;+23;0.2;y", -27, "", 23, "",
         "Calculated SNR for WSPR: 27dB"},
        {"x;K1ABC;14.097100;-21;0;FN42;53;0.2;y", -21, "", 50,
         "The spot reported 53 dBm; this field holds 0 to 50 dBm", "Calculated SNR for WSPR: 6dB"},
        {"x;K1ABC;14.097100;40;0;FN42;-3;0.2;y", 15,
         "The spot reported 40 dB; this field holds -27 to 15 dB", 0,
         "The spot reported -3 dBm; this field holds 0 to 50 dBm", "Calculated SNR for WSPR: 92dB"},
        {"x;K1ABC;14.097100;-20;0;FN42;37;0.2;y", -20, "", 37, "", "Calculated SNR for WSPR: 20dB"},
    };
    for (const auto& c : cases) {
        frm->SynEdit2.LoadLines({c.line});
        DoubleClickSpotLine(0);
        EXPECT_EQ(frm->SpinEdit1.Value(), c.snr) << c.line;
        EXPECT_EQ(frm->SpinEdit1.Tooltip(), c.snrNote) << c.line;
        EXPECT_EQ(HasWarningColour(frm->SpinEdit1), *c.snrNote != 0) << c.line;
        EXPECT_EQ(frm->SpinEdit3.Value(), c.power) << c.line;
        EXPECT_EQ(frm->SpinEdit3.Tooltip(), c.powerNote) << c.line;
        EXPECT_EQ(HasWarningColour(frm->SpinEdit3), *c.powerNote != 0) << c.line;
        EXPECT_EQ(frm->Label13.Text(), c.label13) << c.line;
    }

    frm->SynEdit2.LoadLines({"x;K1ABC;14.097100;-33;0;FN42;53;0.2;y"});
    DoubleClickSpotLine(0);
    ASSERT_TRUE(HasWarningColour(frm->SpinEdit1));
    frm->SpinEdit3.SetValue(50);  // the same value: still the clamped one
    EXPECT_TRUE(HasWarningColour(frm->SpinEdit3));
    frm->SpinEdit1.SetValue(-26);
    EXPECT_FALSE(HasWarningColour(frm->SpinEdit1));
    EXPECT_EQ(frm->SpinEdit1.Tooltip(), "");
    EXPECT_TRUE(HasWarningColour(frm->SpinEdit3));
    frm->SpinEdit3.SetValue(49);
    EXPECT_FALSE(HasWarningColour(frm->SpinEdit3));
    EXPECT_EQ(frm->SpinEdit3.Tooltip(), "");
}

// The error report quotes the start of a field that floods it and stays on
// the screen.
TEST_F(SpotPickupTest, AHugeBadFieldGivesAShortReport) {
    frm->SynEdit2.LoadLines({"x;QQ1XYZ;10.140200;" + std::string(100'000, 'J') + ";0;JP99;37;5;y"});
    gtktest::SeenDialog seen;
    int width = 0;
    int height = 0;
    gtktest::AnswerNextDialog("OK", &seen, [&](GtkWidget* dialog) {
        gtk_window_get_size(GTK_WINDOW(dialog), &width, &height);
    });
    DoubleClickSpotLine(0);
    EXPECT_EQ(seen.text.substr(0, seen.text.find('\n')),
              "\"" + std::string(64, 'J') + "\xE2\x80\xA6\" is an invalid integer.");
    EXPECT_LE(width, 1280);
    EXPECT_LE(height, 1024);
    EXPECT_EQ(frm->leFreq.Text(), "10.140200");
}

}  // namespace
