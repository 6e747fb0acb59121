// Exception boundary for GTK callbacks.
#include "gtkpp/guarded_call.h"

#include <exception>
#include <string>

#include "gtkpp/error_report.h"

namespace gtkpp {
namespace {

void Report(const char* message) noexcept {
    try {
        ShowErrorReport(message);
    } catch (...) {
        // Showing the report failed (out of memory): no safer place is left.
        std::terminate();
    }
}

}  // namespace

void GuardedCall(const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (const std::exception& e) {
        Report(e.what());
    } catch (...) {
        Report("Unknown exception");
    }
}

}  // namespace gtkpp
