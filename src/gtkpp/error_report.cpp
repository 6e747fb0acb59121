// Modal error dialogs: the generic report and the plain "Error" message.
#include "gtkpp/error_report.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gtkpp/busy_cursor.h"

namespace gtkpp {
namespace {

GtkWindow* dialogParent = nullptr;

// Keeps the parent pointer from dangling when the window goes away first.
void ForgetParent(gpointer, GObject*) {
    dialogParent = nullptr;
}

constexpr int kAbortResponse = 1;

GtkWidget* NewMessageDialog(GtkMessageType type, GtkButtonsType buttons, std::string_view text) {
    const std::string copy(text);
    GtkWidget* dialog =
        gtk_message_dialog_new(dialogParent, GTK_DIALOG_MODAL, type, buttons, "%s", copy.c_str());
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
