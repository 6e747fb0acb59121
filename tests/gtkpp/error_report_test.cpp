// SPDX-License-Identifier: GPL-3.0-or-later
// The generic error report on the display: its title, its buttons, and that an
// exception leaving a handler reaches it instead of unwinding through GTK.
#include "gtkpp/error_report.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "gtkpp/controls.h"
#include "gtkpp/guarded_call.h"
#include "gtkpp/window_font.h"
#include "support/gtk/gtk_test_support.h"

namespace {

constexpr const char* kTail =
    "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";

TEST(ErrorReportTitle, IsTheExecutableNameWithoutDirectoryOrExtension) {
    EXPECT_EQ(gtkpp::ErrorReportTitle(), "test_gtkpp");
}

TEST(ErrorReport, ExceptionFromAClickHandlerIsReportedAndOkReturns) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* button = gtk_button_new_with_label("Go");
    gtk_container_add(GTK_CONTAINER(window), button);
    gtk_widget_show_all(window);
    gtkpp::PushButton pushButton(button);
    pushButton.OnClick = [] { throw std::runtime_error("Connection to host:80 timed out"); };

    gtktest::SeenDialog seen;
    gtktest::AnswerNextDialog("OK", &seen);
    // After OK the click returns normally: nothing unwinds into GTK's C code.
    EXPECT_NO_THROW(pushButton.Click());

    EXPECT_EQ(seen.title, "test_gtkpp");
    EXPECT_EQ(seen.messageType, "error");
    EXPECT_EQ(seen.text, std::string("Connection to host:80 timed out.") + kTail);
    std::sort(seen.buttons.begin(), seen.buttons.end());
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Abort", "OK"}));
    gtk_widget_destroy(window);
}

TEST(ErrorReport, ErrorDialogShowsTheTextUnchangedWithOneOkButton) {
    gtktest::SeenDialog seen;
    gtktest::AnswerNextDialog("OK", &seen);
    gtkpp::ShowErrorDialog("Unexpected response status code: 404");
    EXPECT_EQ(seen.title, "Error");
    EXPECT_EQ(seen.messageType, "error");
    EXPECT_EQ(seen.text, "Unexpected response status code: 404");
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"OK"}));
}

// However long or tall the message, the dialog stays on the 1280 x 1024 test
// screen and its buttons within the dialog.
TEST(ErrorReport, ALongMessageWrapsAndTheDialogStaysOnTheScreen) {
    std::string manyLines;
    for (int i = 0; i < 3000; ++i) {
        manyLines += "line " + std::to_string(i) + "\n";
    }
    const std::string messages[] = {
        std::string(20'000, 'J'),
        std::string(2'000, ' ') + std::string(20'000, 'x'),
        manyLines,
        "Stream write error",
    };
    for (const std::string& message : messages) {
        int width = 0;
        int height = 0;
        GtkAllocation ok{};
        gtktest::SeenDialog seen;
        gtktest::AnswerNextDialog("OK", &seen, [&](GtkWidget* dialog) {
            gtk_window_get_size(GTK_WINDOW(dialog), &width, &height);
            GList* buttons = gtk_container_get_children(
                GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(dialog))));
            gtk_widget_get_allocation(GTK_WIDGET(buttons->data), &ok);
            g_list_free(buttons);
        });
        gtkpp::ShowErrorReport(message);
        EXPECT_LE(width, 1280) << message.size();
        EXPECT_LE(height, 1024) << message.size();
        EXPECT_GT(ok.width, 1);
        EXPECT_LE(ok.x + ok.width, width) << message.size();
        EXPECT_LE(ok.y + ok.height, height) << message.size();
        EXPECT_EQ(seen.text.substr(0, message.size()), message);
    }
}

// The main window gives GTK's placeholder style its own, smaller font; a message that fits
// on one line in the dialog's font must not be wrapped as if measured in that one.
TEST(ErrorReport, AShortMessageIsMeasuredInTheDialogsFontNotThePlaceholders) {
    GtkStyle* placeholder = gtk_widget_get_default_style();
    PangoFontDescription* kept = pango_font_description_copy(placeholder->font_desc);
    gtkpp::SetPlaceholderFont("Sans", 6);
    int lines = 0;
    gtktest::AnswerNextDialog("OK", nullptr, [&](GtkWidget* dialog) {
        lines = pango_layout_get_line_count(
            gtk_label_get_layout(GTK_LABEL(GTK_MESSAGE_DIALOG(dialog)->label)));
    });
    gtkpp::ShowErrorDialog("Connection to host:80 timed out. Stream write error.");
    pango_font_description_free(placeholder->font_desc);
    placeholder->font_desc = kept;
    EXPECT_EQ(lines, 1);
}

TEST(ErrorReportDeathTest, AbortEndsTheProgramAtOnceWithExitCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            gtktest::AnswerNextDialog("Abort", nullptr);
            gtkpp::GuardedCall([] { throw std::runtime_error("boom"); });
            std::exit(3);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
