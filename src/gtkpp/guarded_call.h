// SPDX-License-Identifier: GPL-3.0-or-later
// The boundary between GTK's C frames and our C++ handlers: every callback we
// hand to GTK runs its C++ work through GuardedCall, so no exception ever
// unwinds through C code. It does not decide how a failure looks; the error
// report does.
#pragma once

#include <exception>

namespace gtkpp {

namespace detail {
// Shows the generic error report for an exception that escaped a handler.
void ReportEscapedException(const char* message) noexcept;
}  // namespace detail

// Runs `work`; an exception that leaves it goes to the generic error report,
// and then control returns to GTK with everything as `work` left it. A
// template, so that wrapping the work allocates nothing outside the guard.
template <typename Work>
void GuardedCall(Work&& work) noexcept {
    try {
        work();
    } catch (const std::exception& e) {
        detail::ReportEscapedException(e.what());
    } catch (...) {
        detail::ReportEscapedException("Unknown exception");
    }
}

}  // namespace gtkpp
