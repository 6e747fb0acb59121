// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor's undo history: the user's edits as character offsets and texts, grouped as the
// user made them, with consecutive typing (or deleting) of single characters merged into one step.
// It only keeps records; applying them to a buffer is the editor's job, and it knows nothing of
// GTK.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace gtkpp {

struct TextEdit {
    enum class Kind { Insert, Delete };
    Kind kind = Kind::Insert;
    int offset = 0;    // in characters from the start of the text
    std::string text;  // UTF-8; what was inserted or deleted

    bool operator==(const TextEdit&) const = default;
};

// Number of characters (not bytes) in UTF-8 text.
int CharCount(const std::string& text);

class UndoStack {
  public:
    // Steps older than this many are forgotten.
    static constexpr std::size_t kMaxSteps = 1024;

    // Edits recorded between these calls form one step (a user action can replace a selection
    // by deleting and inserting). Nesting is counted; the outermost pair closes the step.
    void BeginGroup();
    void EndGroup();

    // Records an edit, in the order made; outside a group it is a step of its own. Recording
    // forgets what could be redone.
    void Record(TextEdit edit);

    // Forgets everything, e.g. when the text is replaced.
    void Clear();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    // The newest step, moved to the redo side. Its edits are in the order they were made, so the
    // caller reverts them last to first. Empty when there is nothing to undo.
    std::vector<TextEdit> Undo();

    // The step undone last, moved back to the undo side; the caller re-applies it first to last.
    std::vector<TextEdit> Redo();

  private:
    struct Step {
        std::vector<TextEdit> edits;
        bool typing = false;  // made of single-character edits, so more typing may join it
    };

    void Close(Step step);
    bool JoinTyping(const TextEdit& edit);

    std::deque<Step> undo_;
    std::vector<Step> redo_;
    Step open_;
    int depth_ = 0;
    bool joinable_ = false;  // false after an undo or redo: the next edit starts a new step
};

}  // namespace gtkpp
