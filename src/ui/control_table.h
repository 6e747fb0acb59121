// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows do alike with their control tables: each table is a list of rows with the
// control's `widget`, its `accessibleName` (null: a label speaks its own text) and whether Tab
// stops at it (`tabStop`). The fonts and events of the rows stay with each window.
#pragma once

#include <vector>

#include "gtkpp/form.h"
#include "gtkpp/widget.h"

// Gives each control its accessible name and, as its accessible id, its id in the layout.
template <typename Control>
void NameControls(const std::vector<Control>& controls) {
    for (const Control& control : controls) {
        control.widget->SetAccessible(control.accessibleName ? control.accessibleName : "",
                                      control.widget->Id());
    }
}

// The controls that take the focus, in the order of the table.
template <typename Control>
std::vector<gtkpp::Widget*> TabStopsOf(const std::vector<Control>& controls) {
    std::vector<gtkpp::Widget*> stops;
    for (const Control& control : controls) {
        if (control.tabStop) {
            stops.push_back(control.widget);
        }
    }
    return stops;
}

// Scales `window` and its controls once to the screen's resolution; nothing at the design's.
template <typename Control>
void ScaleToScreen(gtkpp::Form& window, const std::vector<Control>& controls) {
    const double factor = gtkpp::ScreenScaleFactor();
    if (factor == 1.0) {
        return;
    }
    std::vector<gtkpp::Widget*> widgets;
    for (const Control& control : controls) {
        widgets.push_back(control.widget);
    }
    window.ScaleBy(factor, widgets);
}
