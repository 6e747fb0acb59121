// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden buffer of lines beside an empty text view.
#include "gtkpp/page_buffer.h"

#include <gtk/gtk.h>

#include <stdexcept>

#include "gtkpp/builder.h"

namespace gtkpp {

// The view is kept only to carry the accessible name and id.
PageBuffer::PageBuffer(GtkWidget* scrolledWindow, GtkTextView* view)
    : Widget(scrolledWindow), view_(view) {}

PageBuffer::PageBuffer(const Builder& layout, const std::string& id)
    : PageBuffer(layout.Widget(id), GTK_TEXT_VIEW(layout.Widget(id + "View"))) {}

const std::string& PageBuffer::Line(int index) const {
    // Checked before the unsigned cast, so a negative index throws instead of wrapping to a huge
    // size_t.
    if (index < 0 || index >= LineCount()) {
        throw std::out_of_range("line index " + std::to_string(index) + " out of range");
    }
    return lines_[static_cast<std::size_t>(index)];
}

void PageBuffer::SetAccessible(const std::string& name, const std::string& id) {
    // The scrolled window takes only the id; the name goes on the view alone, where a screen
    // reader reads it.
    Widget::SetAccessible(std::string(), id);
    SetWidgetAccessible(GTK_WIDGET(view_), name, id);
}

}  // namespace gtkpp
