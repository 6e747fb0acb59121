// SPDX-License-Identifier: GPL-3.0-or-later
/* The least a GTK 2 program does to map one empty window: shows what the text in the label window
 * (the yardstick, minimal_gtk2_label.c) costs on top. */
#include <gtk/gtk.h>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    /* The size of the Linkwise window, so both ask the X server for as much. */
    gtk_window_set_default_size(GTK_WINDOW(window), 831, 640);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show(window);
    gtk_main();
    return 0;
}
