// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history of a single-line entry against what the entry really holds.
#include "gtkpp/entry_undo.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

namespace {

void HandlePendingEvents() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// A GtkEntry holds at most 65535 characters and drops the rest of a larger insert; the history
// must hold what was kept, or undoing it finds text that is not there.
TEST(EntryUndoTest, AnInsertCutShortByTheEntrysLimitIsUndoneAndRedoneAsKept) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* entry = gtk_entry_new();
    gtk_container_add(GTK_CONTAINER(window), entry);
    gtkpp::EntryUndo undo(entry);
    gtk_entry_set_text(GTK_ENTRY(entry), "ab");
    HandlePendingEvents();

    const std::string paste(70'000, 'x');
    gint position = 1;
    gtk_editable_insert_text(GTK_EDITABLE(entry), paste.c_str(), static_cast<gint>(paste.size()),
                             &position);
    const std::string kept = gtk_entry_get_text(GTK_ENTRY(entry));
    ASSERT_LT(kept.size(), 2 + paste.size());
    HandlePendingEvents();

    undo.Undo();
    EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(entry))), "ab");
    undo.Redo();
    EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(entry))), kept);
    gtk_widget_destroy(window);
}

}  // namespace
