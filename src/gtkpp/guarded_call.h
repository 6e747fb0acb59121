// The boundary between GTK's C frames and our C++ handlers: every callback we
// hand to GTK runs its C++ work through GuardedCall, so no exception ever
// unwinds through C code. It does not decide how a failure looks; the error
// report does.
#pragma once

#include <functional>

namespace gtkpp {

// Runs `work`; an exception that leaves it goes to the generic error report,
// and then control returns to GTK with everything as `work` left it.
void GuardedCall(const std::function<void()>& work) noexcept;

}  // namespace gtkpp
