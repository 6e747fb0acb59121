// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows do alike with their control tables. Each window lists its controls in rows of
// `ControlRow<Window>`, in the order of its layout: the control's `widget`, its `accessibleName`
// (null: a label speaks its own text), whether Tab stops at it, up to two events with the
// handlers that answer them, and its font. Names, Tab order, scaling, fonts and the event wiring
// are made from the table, with one rule for a download's wait: an event marked refused does not
// run then, and the window's put-back runs in its place. The windows' own controls and handlers
// stay with each window.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gtkpp/form.h"
#include "gtkpp/widget.h"
#include "ui/download_service.h"

// The windows' font at the design resolution.
inline constexpr const char* kUiFontFamily = "Sans";
inline constexpr double kUiFontPixels = 12;
inline constexpr bool kTabStop = true;
inline constexpr bool kNoTabStop = false;
// Hour marks under a day of 24 hours: every sixth hour.
inline constexpr int kHourMarksEvery = 6;

// Whether an event's handler runs while a download waits.
enum class WhileWaiting { Refused, Runs };

template <typename Window>
struct ControlRow {
    using Handler = void (Window::*)();
    struct Event {
        std::function<void()>* slot = nullptr;  // the control's event
        Handler handler = nullptr;
        WhileWaiting whileWaiting = WhileWaiting::Refused;
    };
    gtkpp::Widget* widget;
    const char* accessibleName;
    bool tabStop = false;
    Event event = {};
    Event second = {};  // a second event of the same control (a text's edits, a grid's Enter)
    const char* fontFamily = kUiFontFamily;
    double fontPixels = kUiFontPixels;
};

// The compiled-in resource `name` ("main_window.ui").
std::string Resource(std::string_view name);

// Installs the windows' font as GTK's style for the widgets of the window named `windowName`
// (and for placeholders); in place before the layout creates them.
struct UiFont {
    explicit UiFont(const char* windowName);
};

// Gives each control its font, its accessible name and, as its accessible id, its id in the
// layout, and sets the window's Tab order.
template <typename Window>
void SetUpControls(gtkpp::Form& form, const std::vector<ControlRow<Window>>& controls);

// The controls that take the focus, in the order of the table.
template <typename Window>
std::vector<gtkpp::Widget*> TabStopsOf(const std::vector<ControlRow<Window>>& controls) {
    std::vector<gtkpp::Widget*> stops;
    for (const ControlRow<Window>& control : controls) {
        if (control.tabStop) {
            stops.push_back(control.widget);
        }
    }
    return stops;
}

template <typename Window>
void SetUpControls(gtkpp::Form& form, const std::vector<ControlRow<Window>>& controls) {
    for (const ControlRow<Window>& control : controls) {
        if (std::string_view(control.fontFamily) == kUiFontFamily &&
            control.fontPixels == kUiFontPixels) {
            control.widget->UseWindowFont(control.fontFamily, control.fontPixels);
        } else {
            control.widget->SetFont(control.fontFamily, control.fontPixels);
        }
        control.widget->SetAccessible(control.accessibleName ? control.accessibleName : "",
                                      control.widget->Id());
    }
    form.SetTabOrder(TabStopsOf(controls));
}

// Scales `window` and its controls once to the screen's resolution; nothing at the design's.
template <typename Window>
void ScaleToScreen(gtkpp::Form& form, const std::vector<ControlRow<Window>>& controls) {
    const double factor = gtkpp::ScreenScaleFactor();
    if (factor == 1.0) {
        return;
    }
    std::vector<gtkpp::Widget*> widgets;
    for (const ControlRow<Window>& control : controls) {
        widgets.push_back(control.widget);
    }
    form.ScaleBy(factor, widgets);
}

// Connects each event of the table to its handler on `window`. While `downloads` waits, a
// refused event runs `putBack` instead (which may put a changed value back).
template <typename Window>
void ConnectEvents(Window& window, const std::vector<ControlRow<Window>>& controls,
                   const DownloadService& downloads, void (Window::*putBack)()) {
    for (const ControlRow<Window>& control : controls) {
        for (const auto& event : {control.event, control.second}) {
            if (!event.slot) {
                continue;
            }
            *event.slot = [&window, &downloads, putBack, event] {
                if (event.whileWaiting == WhileWaiting::Refused && downloads.Waiting()) {
                    (window.*putBack)();
                    return;
                }
                (window.*(event.handler))();
            };
        }
    }
}
