// SPDX-License-Identifier: GPL-3.0-or-later
// PageBuffer: a hidden buffer of text lines, a control of the layout (a text view in a scrolled
// window). The lines are kept as a plain list, byte for byte, and never given to the view: a text
// view lays out every line it holds, shown or not, and a line may be many megabytes long. It is
// never shown, takes no input and keeps no undo history; it does not split text into lines.
#pragma once

#include <string>
#include <vector>

#include "gtkpp/widget.h"

typedef struct _GtkTextView GtkTextView;

namespace gtkpp {

class Builder;

class PageBuffer : public Widget {
  public:
    // Widget's handle is the scrolled window; the view stays empty.
    PageBuffer(GtkWidget* scrolledWindow, GtkTextView* view);
    // The layout's scrolled window `id` and its view `id`View.
    PageBuffer(const Builder& layout, const std::string& id);

    void Clear() { lines_.clear(); }
    // Replaces the lines; each is kept byte for byte.
    void LoadLines(std::vector<std::string> lines) { lines_ = std::move(lines); }

    int LineCount() const { return static_cast<int>(lines_.size()); }
    // Line `index`; throws std::out_of_range outside 0..LineCount()-1.
    const std::string& Line(int index) const;
    const std::vector<std::string>& Lines() const { return lines_; }

    // Name and id on the view as well, which a screen reader reaches.
    void SetAccessible(const std::string& name, const std::string& id) override;

  private:
    GtkTextView* view_;
    std::vector<std::string> lines_;
};

}  // namespace gtkpp
