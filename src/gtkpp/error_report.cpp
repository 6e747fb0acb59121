// SPDX-License-Identifier: GPL-3.0-or-later
// Modal error dialogs: the generic report and the plain "Error" message.
#include "gtkpp/error_report.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "gtkpp/busy_cursor.h"
#include "gtkpp/g_object_ptr.h"

namespace gtkpp {
namespace {

GtkWindow* dialogParent = nullptr;

// Keeps the parent pointer from dangling when the window goes away first.
void ForgetParent(gpointer, GObject*) {
    dialogParent = nullptr;
}

constexpr int kAbortResponse = 1;

// Widest a message line gets, and the share of the screen a message may
// take; longer text wraps, taller text scrolls, so the buttons stay on screen.
constexpr int kMessageWidth = 560;
constexpr double kScreenShare = 0.6;

// Wraps the message at word or, inside a word too long for a line, character
// boundaries, and puts it into a scrolled area when it would be taller than
// the screen allows.
void FitMessageToScreen(GtkMessageDialog* dialog) {
    GtkWidget* label = dialog->label;
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);

    GdkScreen* screen = gtk_window_get_screen(GTK_WINDOW(dialog));
    const int maxWidth =
        std::min(kMessageWidth, static_cast<int>(gdk_screen_get_width(screen) * kScreenShare));
    const int maxHeight = static_cast<int>(gdk_screen_get_height(screen) * kScreenShare);

    // Measured in the dialog's own font: until its style is worked out the label holds
    // GTK's placeholder style, whose font is the main window's.
    gtk_widget_ensure_style(label);
    const GObjectPtr<PangoLayout> layout(
        gtk_widget_create_pango_layout(label, gtk_label_get_text(GTK_LABEL(label))));
    int naturalWidth = 0;
    pango_layout_get_pixel_size(layout.get(), &naturalWidth, nullptr);
    const int width = std::min(naturalWidth, maxWidth);
    pango_layout_set_width(layout.get(), width * PANGO_SCALE);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    int height = 0;
    pango_layout_get_pixel_size(layout.get(), nullptr, &height);
    gtk_widget_set_size_request(label, width, -1);
    if (height <= maxHeight) {
        return;
    }

    GtkWidget* area = gtk_widget_get_parent(label);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    {
        // The label would go with its old parent between the two calls.
        const auto kept = GObjectPtr<GtkWidget>::Ref(label);
        gtk_container_remove(GTK_CONTAINER(area), label);
        gtk_scrolled_window_add_with_viewport(GTK_SCROLLED_WINDOW(scrolled), label);
    }
    gtk_viewport_set_shadow_type(GTK_VIEWPORT(gtk_bin_get_child(GTK_BIN(scrolled))),
                                 GTK_SHADOW_NONE);
    gtk_box_pack_start(GTK_BOX(area), scrolled, TRUE, TRUE, 0);
    gtk_box_reorder_child(GTK_BOX(area), scrolled, 0);
    gtk_widget_set_size_request(scrolled, -1, maxHeight);
    gtk_widget_show_all(scrolled);
}

GtkWidget* NewMessageDialog(GtkMessageType type, GtkButtonsType buttons, std::string_view text) {
    const std::string copy(text);
    GtkWidget* dialog =
        gtk_message_dialog_new(dialogParent, GTK_DIALOG_MODAL, type, buttons, "%s", copy.c_str());
    FitMessageToScreen(GTK_MESSAGE_DIALOG(dialog));
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    BusyCursor::CoverWhenShown(dialog);
    return dialog;
}

}  // namespace

std::string ErrorReportText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && text.back() != '.') {
        text += '.';
    }
    return text +
           "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";
}

std::string ErrorReportTitle() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        const char* name = g_get_prgname();
        return name ? std::filesystem::path(name).stem().string() : std::string();
    }
    return exe.stem().string();
}

void SetDialogParent(GtkWindow* parent) {
    if (dialogParent) {
        g_object_weak_unref(G_OBJECT(dialogParent), ForgetParent, nullptr);
    }
    dialogParent = parent;
    if (dialogParent) {
        g_object_weak_ref(G_OBJECT(dialogParent), ForgetParent, nullptr);
    }
}

void ShowErrorReport(std::string_view message) {
    GtkWidget* dialog =
        NewMessageDialog(GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, ErrorReportText(message));
    gtk_window_set_title(GTK_WINDOW(dialog), ErrorReportTitle().c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK, "Abort", kAbortResponse,
                           nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    if (response == kAbortResponse) {
        _exit(0);
    }
}

void ShowErrorDialog(std::string_view text) {
    GtkWidget* dialog = NewMessageDialog(GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, text);
    gtk_window_set_title(GTK_WINDOW(dialog), "Error");
    gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

}  // namespace gtkpp
