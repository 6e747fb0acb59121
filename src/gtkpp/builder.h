// SPDX-License-Identifier: GPL-3.0-or-later
// Builder: a window layout loaded from the program's compiled-in resources.
// It hands out the widgets by name and fails loudly when the layout or a named
// widget is missing; it does not wire any event.
#pragma once

#include <string>

#include "gtkpp/g_object_ptr.h"

typedef struct _GtkBuilder GtkBuilder;
typedef struct _GtkWidget GtkWidget;
typedef struct _GdkPixbuf GdkPixbuf;

namespace gtkpp {

class Builder {
  public:
    // Throws std::runtime_error when the resource does not exist or does not
    // parse as a layout.
    explicit Builder(const std::string& resourcePath);

    // Throws std::runtime_error when the layout has no widget of that name.
    GtkWidget* Widget(const std::string& name) const;

  private:
    GObjectPtr<GtkBuilder> builder_;
};

// A picture from the compiled-in resources; throws std::runtime_error when it
// is missing.
GObjectPtr<GdkPixbuf> LoadPixbuf(const std::string& resourcePath);

}  // namespace gtkpp
