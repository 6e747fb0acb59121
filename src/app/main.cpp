// Program entry: start GTK, create the main window, run the event loop until
// the window is closed.
#include <gtk/gtk.h>

#include "gtkpp/error_report.h"
#include "gtkpp/guarded_call.h"
#include "ui/u_frmMain.h"

#include <memory>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    std::unique_ptr<TfrmMain> frmMain;
    gtkpp::GuardedCall([&] { frmMain = std::make_unique<TfrmMain>(); });
    if (!frmMain) {
        return 1;
    }
    frmMain->Show();
    gtk_main();
    return 0;
}
