// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of making caller-supplied lines valid text for the editor's buffer.
#include "gtkpp/text_editor/text.h"

#include <gtest/gtest.h>

#include <string>

namespace gtkpp {
namespace {

TEST(TextEditorTextTest, MakesEveryLineValidWithoutDroppingBytes) {
    struct Case {
        std::string given;
        std::string text;
    };
    const Case cases[] = {
        {"plain ascii", "plain ascii"},
        {"", ""},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // valid UTF-8 kept
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},          // Latin-1 converted
        {"\xC3", "\xC3\x83"},                        // cut-off sequence
        {std::string("a\0b", 3),
         "a\xE2\x90\x80"
         "b"},                                               // NUL in UTF-8
        {std::string("\xE9\0", 2), "\xC3\xA9\xE2\x90\x80"},  // NUL in Latin-1
        {std::string("\xC3\xA9\0\xE9", 4), "\xC3\x83\xC2\xA9\xE2\x90\x80\xC3\xA9"},  // mixed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditorText(c.given), c.text) << c.given;
    }
    EXPECT_EQ(JoinEditorLines({"a", "\xE9", ""}), "a\n\xC3\xA9\n");
    EXPECT_EQ(JoinEditorLines({"\xE9t\xE9", "", "ok"}), "\xC3\xA9t\xC3\xA9\n\nok");
}

}  // namespace
}  // namespace gtkpp
