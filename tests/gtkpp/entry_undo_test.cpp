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

// After an undo or a redo the cursor stands where the step's last edit left it, so typing goes
// on from there and not from the end of the text.
TEST(EntryUndoTest, UndoAndRedoPutTheCursorWhereTheEditWas) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* entry = gtk_entry_new();
    gtk_container_add(GTK_CONTAINER(window), entry);
    gtkpp::EntryUndo undo(entry);
    gtk_entry_set_text(GTK_ENTRY(entry), "abcdef");
    HandlePendingEvents();
    gtk_editable_delete_text(GTK_EDITABLE(entry), 2, 4);
    HandlePendingEvents();

    undo.Undo();
    EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(entry))), "abcdef");
    EXPECT_EQ(gtk_editable_get_position(GTK_EDITABLE(entry)), 4);
    undo.Redo();
    EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(entry))), "abef");
    EXPECT_EQ(gtk_editable_get_position(GTK_EDITABLE(entry)), 2);
    gint position = gtk_editable_get_position(GTK_EDITABLE(entry));
    gtk_editable_insert_text(GTK_EDITABLE(entry), "X", 1, &position);
    EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(entry))), "abXef");
    gtk_widget_destroy(window);
}

// Text changed without the history hearing of it: the history no longer fits, and undo drops it
// and leaves the text as it is, rather than failing.
TEST(EntryUndoTest, AHistoryThatNoLongerFitsTheTextIsDropped) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* entry = gtk_entry_new();
    gtk_container_add(GTK_CONTAINER(window), entry);
    gtkpp::EntryUndo undo(entry);
    gtk_entry_set_text(GTK_ENTRY(entry), "abcdef");
    HandlePendingEvents();
    gtk_editable_delete_text(GTK_EDITABLE(entry), 2, 4);
    HandlePendingEvents();
    g_signal_handlers_block_matched(entry, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &undo);
    gtk_entry_set_text(GTK_ENTRY(entry), "x");
    g_signal_handlers_unblock_matched(entry, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &undo);

    EXPECT_NO_THROW(undo.Undo());
    EXPECT_EQ(std::string(gtk_entry_get_text(GTK_ENTRY(entry))), "x");
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());
    gtk_widget_destroy(window);
}

}  // namespace
