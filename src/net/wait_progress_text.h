// SPDX-License-Identifier: GPL-3.0-or-later
// The text that shows a download's wait is alive: who it waits for, how much has arrived, how
// long it has taken and that Escape gives it up. Pure text; it times and reads nothing itself.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

// "Waiting for HOST: N s (Esc cancels)" before the first byte of the page, then
// "Receiving from HOST: K kB, N s (Esc cancels)"; N in whole seconds, K in whole kilobytes of
// 1000 bytes, both rounded down.
std::string WaitProgressText(std::string_view host, std::size_t bytesReceived,
                             std::chrono::milliseconds elapsed);

// What the wait's place shows after the user gave the download up.
inline constexpr std::string_view kGetLogCancelledText = "Get log cancelled";
