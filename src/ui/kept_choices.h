// SPDX-License-Identifier: GPL-3.0-or-later
// A window's choices kept between runs: a table of its controls, each under a key of one group of
// a settings file of its own in the user's settings folder, read back into the controls at start
// and written whole after each change. An edit keeps its text, a list its chosen item's text (an
// item the list no longer has is not put back), a check box "yes" or "no". It knows nothing of what
// the choices mean; a settings file that is missing, spoilt or too long for a choice leaves the
// control as the layout made it.
#pragma once

#include <vector>

#include "gtkpp/controls.h"
#include "gtkpp/drop_down_list.h"

struct KeptChoice {
    const char* key;
    gtkpp::LabeledEdit* edit = nullptr;
    gtkpp::DropDownList* list = nullptr;
    gtkpp::CheckBox* check = nullptr;
};

// The kept values of `file`'s `group` back into the controls of `choices`.
void RestoreChoices(const std::vector<KeptChoice>& choices, const char* file, const char* group);

// The controls' values into `file`'s `group`, replacing what was kept.
void KeepChoices(const std::vector<KeptChoice>& choices, const char* file, const char* group);
