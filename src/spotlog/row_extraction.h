// Turning the table rows of a spot database page into spot lines.
//
// A spot line is the cell texts of one row separated by ";". The extraction
// works on each page line by fixed markers and fixed lengths: a line holding a
// row marker loses the marker's length from its start, every cell boundary
// and its last 16 characters. It does not parse HTML, decode entities or check
// the cells; lines without a marker are skipped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Receives each spot line, in page order.
using SpotLineAppender = std::function<void(std::string spotLine)>;

// One page line gives no spot line, or one, or two when the line also still
// holds an odd-row marker after the even-row edits.
void ExtractSpotLinesFromPageLine(std::string_view pageLine, const SpotLineAppender& append);

void ExtractSpotLines(const std::vector<std::string>& pageLines, const SpotLineAppender& append);

std::vector<std::string> ExtractSpotLines(const std::vector<std::string>& pageLines);
