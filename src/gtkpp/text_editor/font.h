// SPDX-License-Identifier: GPL-3.0-or-later
// Crisp text for the text editor: the editor draws its text and its gutter without antialiasing,
// like a programmer's editor on a bitmap display. This only sets how glyphs are rendered; the
// font itself is chosen with Widget::SetFont.
#pragma once

#include "gtkpp/g_object_ptr.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkTextView GtkTextView;
typedef struct _PangoContext PangoContext;

namespace gtkpp {

// A new Pango context for drawing with `widget`'s font and screen, without antialiasing.
GObjectPtr<PangoContext> NewCrispContext(GtkWidget* widget);

// Gives the text view's layout crisp contexts unless it already has them. The view makes new
// contexts when it is realized and when its style changes, so call this after both. Nothing
// happens while the view has no layout yet. Never call it while the view is drawing.
void MakeTextViewCrisp(GtkTextView* view);

}  // namespace gtkpp
