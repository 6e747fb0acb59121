// SPDX-License-Identifier: GPL-3.0-or-later
// Percent-encoding of a URL's query values, for both sources' requests. ASCII only on purpose: a
// locale must not decide what leaves the program unescaped.
#pragma once

#include <string>
#include <string_view>

// `text` percent-encoded for a URL's query value: ASCII letters, digits, "-", ".", "_" and "~"
// stay, and so does each byte that `keep` holds; every other byte becomes "%" and two upper-case
// hex digits.
std::string PercentEncode(std::string_view text, std::string_view keep = {});
