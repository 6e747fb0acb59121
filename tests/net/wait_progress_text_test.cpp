// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the wording of a download's progress.
#include "net/wait_progress_text.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Bytes under 1000 still switch the wording from "Waiting for" to "Receiving from". Sizes divide
// by 1000 and truncate: 1999 gives 1 kB and 2'500'000 gives 2500 kB. Seconds also truncate, so
// 20999 ms gives 20 s and 61500 ms gives 61 s.
TEST(WaitProgressTextTest, SaysWhoItWaitsForWhatArrivedAndHowLong) {
    const struct {
        std::size_t bytes;
        std::chrono::milliseconds elapsed;
        const char* text;
    } cases[] = {
        {0, 0ms, "Waiting for www.wsprnet.org: 0 s (Esc cancels)"},
        {0, 20999ms, "Waiting for www.wsprnet.org: 20 s (Esc cancels)"},
        {1, 21000ms, "Receiving from www.wsprnet.org: 0 kB, 21 s (Esc cancels)"},
        {1999, 1000ms, "Receiving from www.wsprnet.org: 1 kB, 1 s (Esc cancels)"},
        {2'500'000, 61500ms, "Receiving from www.wsprnet.org: 2500 kB, 61 s (Esc cancels)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WaitProgressText("www.wsprnet.org", c.bytes, c.elapsed), c.text);
    }
}

}  // namespace
