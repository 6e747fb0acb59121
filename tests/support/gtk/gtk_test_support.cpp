// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog answering for GTK tests.
#include "support/gtk/gtk_test_support.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <utility>

namespace gtktest {
namespace {

int answered = 0;

struct PendingAnswer {
    std::string button;
    SeenDialog* seen;
    std::function<void(GtkWidget*)> onOpen;
    int ticksLeft;
};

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

gboolean TryAnswer(gpointer data) {
    auto* pending = static_cast<PendingAnswer*>(data);
    GtkDialog* dialog = FindOpenDialog();
    if (!dialog) {
        if (--pending->ticksLeft > 0) {
            return TRUE;
        }
        ADD_FAILURE() << "no dialog opened to answer with " << pending->button;
        delete pending;
        return FALSE;
    }
    SeenDialog seen;
    Describe(dialog, seen);
    if (pending->onOpen) {
        pending->onOpen(GTK_WIDGET(dialog));
    }
    if (pending->seen) {
        *pending->seen = seen;
    }
    GtkButton* button = FindButton(dialog, pending->button);
    if (button) {
        gtk_button_clicked(button);
    } else {
        ADD_FAILURE() << "dialog has no button " << pending->button;
        gtk_dialog_response(dialog, GTK_RESPONSE_DELETE_EVENT);
    }
    ++answered;
    delete pending;
    return FALSE;
}

}  // namespace

void AnswerNextDialog(const std::string& button, SeenDialog* seen,
                      std::function<void(GtkWidget*)> onOpen) {
    constexpr int kTickMs = 20;
    constexpr int kGiveUpMs = 10000;
    auto* pending = new PendingAnswer{button, seen, std::move(onOpen), kGiveUpMs / kTickMs};
    g_timeout_add(kTickMs, TryAnswer, pending);
}

DialogCloser::DialogCloser() : source_(g_timeout_add(20, Tick, this)) {}

DialogCloser::~DialogCloser() {
    g_source_remove(source_);
}

int DialogCloser::Tick(void* self) {
    if (GtkDialog* dialog = FindOpenDialog()) {
        gtk_dialog_response(dialog, GTK_RESPONSE_DELETE_EVENT);
        ++static_cast<DialogCloser*>(self)->closed_;
    }
    return TRUE;
}

int AnsweredDialogs() {
    return answered;
}
void ResetDialogs() {
    answered = 0;
}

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
    return done();
}

}  // namespace gtktest
