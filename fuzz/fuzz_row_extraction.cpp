// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the spot row extraction on pages of arbitrary bytes against the plain reference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sources/stream_lines.h"
#include "sources/wsprnet/row_extraction.h"
#include "support/sources/wsprnet/reference_row_extraction.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> referenceLines = ReferencePageLines(bytes);
    const std::vector<std::string> expected = ReferenceSpotLines(referenceLines);

    // The page buffer's lines are the reference's lines.
    const std::vector<std::string> pageLines = SplitStreamLines(bytes);
    Check(pageLines == referenceLines);

    // The single pass over the bytes gives what the plain steps give, and so do page lines
    // already split.
    const SpotLines spotLines = ExtractSpotLinesFromPage(bytes);
    Check(spotLines.size() == expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        Check(spotLines[i] == expected[i]);
    }
    Check(spotLines.Strings() == expected);
    Check(ExtractSpotLines(pageLines).Strings() == expected);
    return 0;
}
