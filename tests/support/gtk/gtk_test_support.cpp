// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog answering for GTK tests.
#include "support/gtk/gtk_test_support.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <deque>
#include <utility>
#include <vector>

namespace gtktest {
namespace {

// Counts the dialogs answered through AnswerNextDialog, including those whose button was missing;
// closes by a DialogCloser are not counted. Kept across tests until ResetDialogs.
int answered = 0;

// One queued answer: the label of the button to click, where to copy what the dialog showed (may
// be null), and code to run on the dialog before the click (may be empty).
struct PendingAnswer {
    std::string button;
    SeenDialog* seen;
    std::function<void(GtkWidget*)> onOpen;
};

// Answers asked for and not yet given, oldest first, and the dialog closers alive, newest last.
std::deque<PendingAnswer> pendingAnswers;
// Raw pointers: each closer adds itself when it is made and removes itself when it is destroyed.
std::vector<DialogCloser*> closers;

// With several dialogs mapped, the last one the toplevel list yields wins. The list holds no
// references, so only the list itself is freed.
GtkDialog* FindOpenDialog() {
    GtkDialog* found = nullptr;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (GTK_IS_DIALOG(window) && gtk_widget_get_mapped(window)) {
            found = GTK_DIALOG(window);
        }
    }
    g_list_free(toplevels);
    return found;
}

std::string MessageTypeName(GtkMessageType type) {
    switch (type) {
        case GTK_MESSAGE_INFO:
            return "info";
        case GTK_MESSAGE_WARNING:
            return "warning";
        case GTK_MESSAGE_QUESTION:
            return "question";
        case GTK_MESSAGE_ERROR:
            return "error";
        default:
            return "other";
    }
}

// Text and message type are set only for message dialogs; other dialogs keep SeenDialog's values
// for them. A button without a label is kept as "", so the list keeps the buttons' count and
// order.
void Describe(GtkDialog* dialog, SeenDialog& seen) {
    const char* title = gtk_window_get_title(GTK_WINDOW(dialog));
    seen.title = title ? title : "";
    if (GTK_IS_MESSAGE_DIALOG(dialog)) {
        gchar* text = nullptr;
        GtkMessageType type = GTK_MESSAGE_OTHER;
        g_object_get(dialog, "text", &text, "message-type", &type, nullptr);
        seen.text = text ? text : "";
        g_free(text);
        seen.messageType = MessageTypeName(type);
    }
    seen.buttons.clear();
    GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(dialog)));
    for (GList* item = children; item; item = item->next) {
        if (GTK_IS_BUTTON(item->data)) {
            const char* label = gtk_button_get_label(GTK_BUTTON(item->data));
            seen.buttons.push_back(label ? label : "");
        }
    }
    g_list_free(children);
}

// Buttons without a label never match; when two share a label, the last one is taken.
GtkButton* FindButton(GtkDialog* dialog, const std::string& label) {
    GtkButton* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_dialog_get_action_area(dialog)));
    for (GList* item = children; item; item = item->next) {
        if (GTK_IS_BUTTON(item->data)) {
            const char* text = gtk_button_get_label(GTK_BUTTON(item->data));
            if (text && label == text) {
                found = GTK_BUTTON(item->data);
            }
        }
    }
    g_list_free(children);
    return found;
}

// The dialog is described before onOpen runs, so `seen` records it as it opened even when onOpen
// changes it.
void Answer(GtkDialog* dialog, const PendingAnswer& pending) {
    SeenDialog seen;
    Describe(dialog, seen);
    if (pending.onOpen) {
        pending.onOpen(GTK_WIDGET(dialog));
    }
    if (pending.seen) {
        *pending.seen = seen;
    }
    GtkButton* button = FindButton(dialog, pending.button);
    if (button) {
        gtk_button_clicked(button);
    } else {
        // The dialog still gets a response, so its own loop ends and the test does not hang on it.
        ADD_FAILURE() << "dialog has no button " << pending.button;
        gtk_dialog_response(dialog, GTK_RESPONSE_DELETE_EVENT);
    }
    ++answered;
}

// Marks a dialog whose handling is already on its way.
constexpr const char* kHandling = "gtktest-handling";

// From the main loop once the dialog is up, laid out and waiting for its answer (the dialog's
// own loop runs idle work).
gboolean HandleShownDialog(gpointer data) {
    GtkDialog* dialog = GTK_DIALOG(data);
    // The mark is cleared first, so a dialog that maps again later, or that is left open now, can
    // be handled again.
    g_object_set_data(G_OBJECT(dialog), kHandling, nullptr);
    // The dialog may have closed between its map and this idle call.
    if (gtk_widget_get_mapped(GTK_WIDGET(dialog))) {
        if (!pendingAnswers.empty()) {
            // The answer is taken off the queue before Answer, so a dialog opened by onOpen or by
            // the click takes the next answer, not this one.
            const PendingAnswer pending = std::move(pendingAnswers.front());
            pendingAnswers.pop_front();
            Answer(dialog, pending);
        } else if (!closers.empty()) {
            gtk_dialog_response(dialog, GTK_RESPONSE_DELETE_EVENT);
            closers.back()->CountClosed();
        }
    }
    // Releases the reference HandleWhenIdle took for this idle call.
    g_object_unref(dialog);
    return G_SOURCE_REMOVE;
}

// Once per dialog until it is handled, so that one answer is not taken twice.
void HandleWhenIdle(GtkDialog* dialog) {
    // The map hook and a FindOpenDialog lookup can both see the same dialog; the mark lets only
    // one idle call be queued for it.
    if (g_object_get_data(G_OBJECT(dialog), kHandling)) {
        return;
    }
    g_object_set_data(G_OBJECT(dialog), kHandling, GINT_TO_POINTER(1));
    g_idle_add(HandleShownDialog, g_object_ref(dialog));
}

gboolean OnMapped(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
    // The first parameter of an emission is the emitting object, here each widget that maps.
    GObject* widget = static_cast<GObject*>(g_value_get_object(&params[0]));
    if (GTK_IS_DIALOG(widget)) {
        HandleWhenIdle(GTK_DIALOG(widget));
    }
    // Returning TRUE keeps the hook installed for later emissions.
    return TRUE;
}

// An answer no dialog took (its test has failed on what it expected to see) is not left for
// the next test's dialog.
class ForgetAnswersAfterEachTest : public testing::EmptyTestEventListener {
    // Closers are not cleared here; each one removes itself when it is destroyed.
    void OnTestEnd(const testing::TestInfo&) override { pendingAnswers.clear(); }
};

// Every dialog that maps is handled; the hook is added once.
void WatchDialogs() {
    static const bool watching = [] {
        // The widget class's signals exist once a widget class is made; keep the dialog's.
        g_type_class_ref(GTK_TYPE_DIALOG);
        // The hook sits on the widget class's "map", so dialogs of every subclass are caught;
        // OnMapped passes over widgets that are not dialogs.
        g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, OnMapped, nullptr,
                                   nullptr);
        // GoogleTest takes ownership of the appended listener.
        testing::UnitTest::GetInstance()->listeners().Append(new ForgetAnswersAfterEachTest);
        return true;
    }();
    (void)watching;
}

}  // namespace

void AnswerNextDialog(const std::string& button, SeenDialog* seen,
                      std::function<void(GtkWidget*)> onOpen) {
    WatchDialogs();
    pendingAnswers.push_back({button, seen, std::move(onOpen)});
    // A dialog that was already up before the answer was queued will not map again, so it is
    // scheduled here.
    if (GtkDialog* open = FindOpenDialog()) {
        HandleWhenIdle(open);
    }
}

DialogCloser::DialogCloser() {
    WatchDialogs();
    closers.push_back(this);
    // As in AnswerNextDialog, a dialog already up gets no further map, so it is scheduled here.
    if (GtkDialog* open = FindOpenDialog()) {
        HandleWhenIdle(open);
    }
}

DialogCloser::~DialogCloser() {
    // Removes every entry for this closer.
    std::erase(closers, this);
}

int AnsweredDialogs() {
    return answered;
}
void ResetDialogs() {
    answered = 0;
}

// The timeout sets timedOut and quits the loop, so this returns true only when something else quit
// it first. In that case the guard is removed, so it cannot later quit another gtk_main or write
// to this frame's gone flag.
bool RunMainUntilQuit(unsigned seconds) {
    bool timedOut = false;
    const guint guard = g_timeout_add_seconds(
        seconds,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            gtk_main_quit();
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    gtk_main();
    if (!timedOut) {
        g_source_remove(guard);
    }
    return !timedOut;
}

// The timeout only sets the flag; its firing also wakes the blocking iteration, so the loop sees
// the flag.
bool RunMainUntil(const std::function<bool()>& done, unsigned seconds) {
    bool timedOut = false;
    const guint guard = g_timeout_add_seconds(
        seconds,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    while (!done() && !timedOut) {
        g_main_context_iteration(nullptr, TRUE);
    }
    if (!timedOut) {
        g_source_remove(guard);
    }
    // `done` is asked once more, so a condition met on the last iteration counts even when the
    // time ran out.
    return done();
}

}  // namespace gtktest
