// Fuzzes the spot row extraction on pages of arbitrary bytes, as they come out of the page buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "spotlog/row_extraction.h"
#include "spotlog/stream_lines.h"

namespace {

constexpr std::string_view kEvenRowMarker = "<tr id=\"evenrow\"><td align=left>&nbsp;";
constexpr std::string_view kOddRowMarker = "<tr id=\"oddrow\"><td align=left>&nbsp;";

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// What must hold for the spot lines of one page line: a line without a marker
// gives none, one with a marker one or two, and each is shorter than the line
// by at least the marker it lost.
void CheckPageLine(const std::string& pageLine, const std::vector<std::string>& spotLines) {
    const bool even = pageLine.find(kEvenRowMarker) != std::string::npos;
    const bool odd = pageLine.find(kOddRowMarker) != std::string::npos;
    if (!even && !odd) {
        Check(spotLines.empty());
        return;
    }
    Check(spotLines.size() == 1 || (even && spotLines.size() == 2));
    for (const std::string& spotLine : spotLines) {
        Check(spotLine.size() + kOddRowMarker.size() <= pageLine.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> pageLines = SplitStreamLines(bytes);

    std::vector<std::string> all;
    ExtractSpotLines(pageLines, [&](std::string spotLine) { all.push_back(std::move(spotLine)); });

    // The whole page gives the spot lines of its lines, one after the other.
    std::size_t at = 0;
    for (const std::string& pageLine : pageLines) {
        std::vector<std::string> own;
        ExtractSpotLinesFromPageLine(pageLine,
                                     [&](std::string spotLine) { own.push_back(spotLine); });
        CheckPageLine(pageLine, own);
        for (const std::string& spotLine : own) {
            Check(at < all.size() && all[at] == spotLine);
            ++at;
        }
    }
    Check(at == all.size());
    return 0;
}
