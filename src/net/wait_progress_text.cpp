// SPDX-License-Identifier: GPL-3.0-or-later
// The wording of a download's progress.
#include "net/wait_progress_text.h"

std::string WaitProgressText(std::string_view host, std::size_t bytesReceived,
                             std::chrono::milliseconds elapsed) {
    // Integer division rounds down: 2999 ms reads 2 s.
    const std::string seconds = std::to_string(elapsed.count() / 1000) + " s (Esc cancels)";
    if (bytesReceived == 0) {
        return "Waiting for " + std::string(host) + ": " + seconds;
    }
    // Bytes round down too: 999 bytes show 0 kB, 1500 show 1 kB.
    return "Receiving from " + std::string(host) + ": " + std::to_string(bytesReceived / 1000) +
           " kB, " + seconds;
}
