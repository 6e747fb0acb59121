// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for tests that drive real GTK widgets: answering the modal dialogs a
// handler opens. Input events and main-loop flushing are in gtk_events.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "support/gtk/gtk_events.h"

namespace gtktest {

// What a test saw of a dialog it answered.
struct SeenDialog {
    std::string title;
    std::string text;         // the primary text of a message dialog
    std::string messageType;  // "error", "info", ... for message dialogs
    std::vector<std::string> buttons;
};

// Answers the next modal dialog that opens (or the one open now) with the button whose label is
// `button` (e.g. "OK"). Returns immediately; the answer happens from the
// nested main loop of the dialog, as soon as the dialog is up. `seen` is filled when it is
// answered. An answer no dialog has taken by the end of the test is dropped.
// `onOpen`, if given, runs with the dialog while it is up (e.g. to check the
// cursor).
void AnswerNextDialog(const std::string& button, SeenDialog* seen,
                      std::function<void(GtkWidget* dialog)> onOpen = {});

// Closes every dialog that opens while it lives and no answer is waiting for, and counts them:
// for tests that expect none, so that one opening fails the test instead of blocking it.
class DialogCloser {
  public:
    DialogCloser();
    ~DialogCloser();
    DialogCloser(const DialogCloser&) = delete;
    DialogCloser& operator=(const DialogCloser&) = delete;
    int Closed() const { return closed_; }
    void CountClosed() { ++closed_; }

  private:
    int closed_ = 0;
};

// Runs gtk_main until something quits it, or for at most `seconds`, so that a window that does
// not end the loop fails its test instead of hanging it. True when it ended by itself.
bool RunMainUntilQuit(unsigned seconds);

// Runs the main loop, sleeping until something happens, until `done` holds: for what arrives by
// way of the X server or another process (a paste from the clipboard). False when it still does
// not hold after `seconds`, a net against a test hanging, not a time limit on what it waits for.
bool RunMainUntil(const std::function<bool()>& done, unsigned seconds = 30);

// Number of dialogs answered since the test began (reset by ResetDialogs).
int AnsweredDialogs();
void ResetDialogs();

}  // namespace gtktest
