// The generic error report on the display: its title, its buttons, and that an
// exception leaving a handler reaches it instead of unwinding through GTK.
#include "gtkpp/error_report.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <stdexcept>

#include "gtkpp/controls.h"
#include "gtkpp/guarded_call.h"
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
