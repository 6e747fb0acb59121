// SPDX-License-Identifier: GPL-3.0-or-later
// Exception boundary for GTK callbacks: the report of what escaped.
#include "gtkpp/guarded_call.h"

#include "gtkpp/error_report.h"

namespace gtkpp::detail {

void ReportEscapedException(const char* message) noexcept {
    try {
        ShowErrorReport(message);
    } catch (...) {
        // Showing the report failed (out of memory): no safer place is left.
        std::terminate();
    }
}

}  // namespace gtkpp::detail
