// SPDX-License-Identifier: GPL-3.0-or-later
/* The start-up and memory yardstick: a window of Linkwise's size showing one line of text, so it
 * pays for the text stack (fontconfig, Pango, HarfBuzz, FreeType) that any window with text needs.
 * Built twice, once also linked with libcurl (never called), to show what loading that library and
 * its dependencies costs by itself. */
#include <gtk/gtk.h>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 831, 640);
    gtk_window_set_title(GTK_WINDOW(window), "Linkwise");
    gtk_container_add(GTK_CONTAINER(window), gtk_label_new("Reported WSPR spot SNR:"));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
