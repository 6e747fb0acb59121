// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the text editor's undo history: steps, merging of typing, redo.
#include "gtkpp/text_editor/undo.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace gtkpp {

// gtest uses this to print a TextEdit in failure messages. It sits in gtkpp, the namespace of
// TextEdit, so argument-dependent lookup finds it.
void PrintTo(const TextEdit& edit, std::ostream* out) {
    *out << (edit.kind == TextEdit::Kind::Insert ? "insert " : "delete ") << edit.offset << " \""
         << edit.text << '"';
}

namespace {

using Kind = TextEdit::Kind;

TextEdit Insert(int offset, std::string text) {
    return {Kind::Insert, offset, std::move(text)};
}
TextEdit Delete(int offset, std::string text) {
    return {Kind::Delete, offset, std::move(text)};
}

// Records each edit as a user action of its own, as GTK reports single key presses.
void Act(UndoStack& stack, const std::vector<TextEdit>& edits) {
    // Each edit gets its own group, so any joining of steps comes from the merge rules and not
    // from grouping.
    for (const auto& edit : edits) {
        stack.BeginGroup();
        stack.Record(edit);
        stack.EndGroup();
    }
}

std::vector<std::vector<TextEdit>> UndoAll(UndoStack& stack) {
    std::vector<std::vector<TextEdit>> steps;
    // Undoes until nothing is left, so the list holds steps newest first.
    while (stack.CanUndo()) {
        steps.push_back(stack.Undo());
    }
    return steps;
}

struct MergeCase {
    const char* what;
    std::vector<TextEdit> edits;
    std::vector<std::vector<TextEdit>> steps;  // newest first, as undone
};

TEST(TextEditorUndoTest, MergesTypingIntoStepsAsAnEditorDoes) {
    // The two-byte character inserted at offset 2 is followed by "d" at offset 3, so offsets count
    // characters, not bytes. Backspace joins at falling offsets, and the Delete key joins at the
    // same offset.
    const MergeCase cases[] = {
        {"typing joins",
         {Insert(0, "a"), Insert(1, "b"), Insert(2, "\xC3\xA9"), Insert(3, "d")},
         {{Insert(0,
                  "ab\xC3\xA9"
                  "d")}}},
        {"a blank after a word starts a step",
         {Insert(0, "a"), Insert(1, "b"), Insert(2, " "), Insert(3, "c")},
         {{Insert(2, " c")}, {Insert(0, "ab")}}},
        {"typing elsewhere starts a step",
         {Insert(0, "a"), Insert(5, "b")},
         {{Insert(5, "b")}, {Insert(0, "a")}}},
        {"a line break is a step",
         {Insert(0, "a"), Insert(1, "\n"), Insert(2, "b")},
         {{Insert(2, "b")}, {Insert(1, "\n")}, {Insert(0, "a")}}},
        {"a paste is a step",
         {Insert(0, "a"), Insert(1, "pasted"), Insert(7, "b")},
         {{Insert(7, "b")}, {Insert(1, "pasted")}, {Insert(0, "a")}}},
        {"backspace joins", {Delete(4, "d"), Delete(3, "c"), Delete(2, "b")}, {{Delete(2, "bcd")}}},
        {"delete key joins", {Delete(2, "b"), Delete(2, "c")}, {{Delete(2, "bc")}}},
        {"typing then deleting are two steps",
         {Insert(0, "a"), Delete(0, "a")},
         {{Delete(0, "a")}, {Insert(0, "a")}}},
    };
    for (const auto& c : cases) {
        UndoStack stack;
        Act(stack, c.edits);
        EXPECT_EQ(UndoAll(stack), c.steps) << c.what;
    }
}

TEST(TextEditorUndoTest, AUserActionIsOneStep) {
    UndoStack stack;
    stack.BeginGroup();
    stack.Record(Delete(0, "old"));
    // Only the outer EndGroup closes the step, so the deletion and the insert come back together,
    // in the order they were recorded.
    stack.BeginGroup();  // nested actions close with the outermost
    stack.Record(Insert(0, "n"));
    stack.EndGroup();
    stack.EndGroup();
    Act(stack, {Insert(1, " ")});
    EXPECT_EQ(UndoAll(stack), (std::vector<std::vector<TextEdit>>{
                                  {Insert(1, " ")}, {Delete(0, "old"), Insert(0, "n")}}));
}

TEST(TextEditorUndoTest, TypingOnAfterTypingOverASelectionIsOneStep) {
    UndoStack stack;
    stack.BeginGroup();
    stack.Record(Delete(0, "50"));
    stack.Record(Insert(0, "4"));
    stack.EndGroup();
    // The "2" and "0" typed next join the group's insert and become Insert(0, "420") in the same
    // step.
    Act(stack, {Insert(1, "2"), Insert(2, "0")});
    EXPECT_EQ(UndoAll(stack),
              (std::vector<std::vector<TextEdit>>{{Delete(0, "50"), Insert(0, "420")}}));
}

TEST(TextEditorUndoTest, RedoReturnsUndoneStepsUntilANewEdit) {
    UndoStack stack;
    Act(stack, {Insert(0, "a"), Insert(1, "\n")});
    EXPECT_EQ(stack.Undo(), (std::vector<TextEdit>{Insert(1, "\n")}));
    EXPECT_EQ(stack.Undo(), (std::vector<TextEdit>{Insert(0, "a")}));
    // Undo with nothing left returns an empty list.
    EXPECT_TRUE(stack.Undo().empty());
    EXPECT_EQ(stack.Redo(), (std::vector<TextEdit>{Insert(0, "a")}));
    EXPECT_TRUE(stack.CanRedo());

    // Typing after an undo or redo never joins the step that came back.
    Act(stack, {Insert(1, "b")});
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_EQ(UndoAll(stack).size(), 2u);
}

TEST(TextEditorUndoTest, ClearForgetsBothSidesAndOldStepsFallOff) {
    UndoStack stack;
    Act(stack, {Insert(0, "a"), Insert(1, "\n")});
    stack.Undo();
    stack.Clear();
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_FALSE(stack.CanRedo());

    // The history keeps the newest 1024 steps.
    for (int i = 0; i < 1029; ++i) {
        Act(stack, {Insert(i, "\n")});
    }
    const auto steps = UndoAll(stack);
    ASSERT_EQ(steps.size(), 1024u);
    EXPECT_EQ(steps.back().front().offset, 5);
}

}  // namespace
}  // namespace gtkpp
