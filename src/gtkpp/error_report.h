// SPDX-License-Identifier: GPL-3.0-or-later
// The generic error report for an exception that leaves a window handler, and
// the plain "Error" dialog that handlers show for failures they catch. They
// only show dialogs; catching is GuardedCall's job. However long the text,
// a dialog wraps it and stays within the screen, scrolling the text if need be.
#pragma once

#include <string>
#include <string_view>

typedef struct _GtkWindow GtkWindow;

namespace gtkpp {

// The report's text: the message (with a "." added unless it is empty or
// already ends in one), a blank line, and the two choices.
std::string ErrorReportText(std::string_view message);

// The report's title: the executable's file name without directory and
// extension.
std::string ErrorReportTitle();

// The window the dialogs are modal for; null shows them without a parent.
void SetDialogParent(GtkWindow* parent);

// Shows the modal report with OK and Abort. OK (or closing it) returns;
// Abort ends the program at once with exit code 0.
void ShowErrorReport(std::string_view message);

// Shows a modal dialog titled "Error" with the error icon, the text as it
// stands and a single OK button.
void ShowErrorDialog(std::string_view text);

}  // namespace gtkpp
