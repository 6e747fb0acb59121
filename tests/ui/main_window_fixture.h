// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture that opens the real main window on the test display and closes it
// afterwards, with small helpers to read what it shows.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "support/gtk/gtk_test_support.h"
#include "ui/u_frmMain.h"

class MainWindowTest : public testing::Test {
  protected:
    // The layout is checked at its design resolution unless a test asks for
    // another; Xvfb reports its own idea of the screen's pixels per inch.
    void SetUp() override {
        SetScreenDpi(96);
        Open();
    }

    // As a desktop sets Xft.dpi: GTK's screen resolution follows it.
    static void SetScreenDpi(int dpi) {
        g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", dpi * 1024, nullptr);
    }
    void TearDown() override {
        frm.reset();
        gtktest::Flush();
    }

    void Open(SpotDatabase database = {}, HttpClientLimits limits = {},
              WsprLiveAccess wsprLive = {}) {
        frm = std::make_unique<TfrmMain>(std::move(database), limits, std::move(wsprLive));
        frm->Show();
        gtktest::Flush();
    }

    // "no", "maybe", "yes", or the names of all pictures showing, joined.
    std::string VisiblePictures() const {
        std::string shown;
        if (frm->ImNei.IsVisible())
            shown += "no";
        if (frm->ImKanskje.IsVisible())
            shown += shown.empty() ? "maybe" : "+maybe";
        if (frm->ImJa.IsVisible())
            shown += shown.empty() ? "yes" : "+yes";
        return shown;
    }

    std::unique_ptr<TfrmMain> frm;
};
