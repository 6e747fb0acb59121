// SPDX-License-Identifier: GPL-3.0-or-later
// Undo history of the text editor: grouping, merging of typing, undo and redo.
#include "gtkpp/text_editor/undo.h"

#include <utility>

namespace gtkpp {
namespace {

bool IsSpace(const std::string& text) {
    return text == " " || text == "\t";
}

bool EndsInSpace(const std::string& text) {
    return !text.empty() && (text.back() == ' ' || text.back() == '\t');
}

bool IsSingleCharacter(const TextEdit& edit) {
    return CharCount(edit.text) == 1 && edit.text != "\n" && edit.text != "\r";
}

// A character typed over a selection: the selection's removal, then the
// character where it was. Typing on after it continues the same step.
bool IsTypedOverSelection(const std::vector<TextEdit>& edits) {
    return edits.size() == 2 && edits[0].kind == TextEdit::Kind::Delete &&
           edits[1].kind == TextEdit::Kind::Insert && edits[1].offset == edits[0].offset &&
           IsSingleCharacter(edits[1]);
}

}  // namespace

int CharCount(const std::string& text) {
    int count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

void UndoStack::BeginGroup() {
    ++depth_;
}

void UndoStack::EndGroup() {
    if (depth_ == 0) {
        return;
    }
    if (--depth_ == 0 && !open_.edits.empty()) {
        Close(std::move(open_));
        open_ = Step{};
    }
}

void UndoStack::Record(TextEdit edit) {
    redo_.clear();
    if (depth_ > 0) {
        open_.edits.push_back(std::move(edit));
        return;
    }
    Step step;
    step.edits.push_back(std::move(edit));
    Close(std::move(step));
}

void UndoStack::Clear() {
    undo_.clear();
    redo_.clear();
    open_ = Step{};
    joinable_ = false;
}

std::vector<TextEdit> UndoStack::Undo() {
    if (undo_.empty()) {
        return {};
    }
    Step step = std::move(undo_.back());
    undo_.pop_back();
    std::vector<TextEdit> edits = step.edits;
    redo_.push_back(std::move(step));
    joinable_ = false;
    return edits;
}

std::vector<TextEdit> UndoStack::Redo() {
    if (redo_.empty()) {
        return {};
    }
    Step step = std::move(redo_.back());
    redo_.pop_back();
    std::vector<TextEdit> edits = step.edits;
    undo_.push_back(std::move(step));
    joinable_ = false;
    return edits;
}

void UndoStack::Close(Step step) {
    const bool single = step.edits.size() == 1 && IsSingleCharacter(step.edits.front());
    if (single && JoinTyping(step.edits.front())) {
        return;
    }
    step.typing = single || IsTypedOverSelection(step.edits);
    undo_.push_back(std::move(step));
    if (undo_.size() > kMaxSteps) {
        undo_.pop_front();
    }
    joinable_ = true;
}

// Typing joins the previous step when it continues it where it ended (also
// when that step typed its first character over a selection): the next character typed,
// the next one removed by Backspace, or the next one removed by Delete. A word typed after a
// blank starts a step of its own, so undo takes back a word at a time.
bool UndoStack::JoinTyping(const TextEdit& edit) {
    if (!joinable_ || undo_.empty() || !undo_.back().typing) {
        return false;
    }
    TextEdit& last = undo_.back().edits.back();
    if (last.kind != edit.kind) {
        return false;
    }
    if (edit.kind == TextEdit::Kind::Insert) {
        if (last.offset + CharCount(last.text) != edit.offset ||
            (IsSpace(edit.text) && !EndsInSpace(last.text))) {
            return false;
        }
        last.text += edit.text;
        return true;
    }
    if (edit.offset + 1 == last.offset) {
        last.text = edit.text + last.text;
        last.offset = edit.offset;
        return true;
    }
    if (edit.offset == last.offset) {
        last.text += edit.text;
        return true;
    }
    return false;
}

}  // namespace gtkpp
