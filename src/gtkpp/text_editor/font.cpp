// SPDX-License-Identifier: GPL-3.0-or-later
// Non-antialiased rendering for the text editor's text view and gutter.
//
// GtkTextView draws with Pango contexts of its own, not with the widget's shared one, and offers
// no public way to give them font options; its layout (a semi-private but installed and exported
// API) is the one place where they can be replaced.
#define GTK_TEXT_USE_INTERNAL_UNSUPPORTED_API
#include "gtkpp/text_editor/font.h"

#include <gtk/gtk.h>
#include <gtk/gtktextlayout.h>

namespace gtkpp {
namespace {

const cairo_font_options_t* CrispOptions() {
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* created = cairo_font_options_create();
        cairo_font_options_set_antialias(created, CAIRO_ANTIALIAS_NONE);
        return created;
    }();
    return options;
}

bool IsCrisp(PangoContext* context) {
    const cairo_font_options_t* options = pango_cairo_context_get_font_options(context);
    return options && cairo_font_options_get_antialias(options) == CAIRO_ANTIALIAS_NONE;
}

GObjectPtr<PangoContext> NewDirectedContext(GtkWidget* widget, PangoDirection direction) {
    GObjectPtr<PangoContext> context = NewCrispContext(widget);
    pango_context_set_base_dir(context.get(), direction);
    return context;
}

}  // namespace

GObjectPtr<PangoContext> NewCrispContext(GtkWidget* widget) {
    GObjectPtr<PangoContext> context(gtk_widget_create_pango_context(widget));
    pango_cairo_context_set_font_options(context.get(), CrispOptions());
    return context;
}

void MakeTextViewCrisp(GtkTextView* view) {
    GtkTextLayout* layout = view->layout;
    if (!layout || (layout->ltr_context && IsCrisp(layout->ltr_context) && layout->rtl_context &&
                    IsCrisp(layout->rtl_context))) {
        return;
    }
    const GObjectPtr<PangoContext> ltr = NewDirectedContext(GTK_WIDGET(view), PANGO_DIRECTION_LTR);
    const GObjectPtr<PangoContext> rtl = NewDirectedContext(GTK_WIDGET(view), PANGO_DIRECTION_RTL);
    gtk_text_layout_set_contexts(layout, ltr.get(), rtl.get());
}

}  // namespace gtkpp
