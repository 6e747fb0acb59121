// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture that opens the real main window on the test display and closes it
// afterwards, with small helpers to read what it shows.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/linkwise_app.h"
#include "support/gtk/gtk_test_support.h"

class MainWindowTest : public testing::Test {
  protected:
    // The layout is checked at its design resolution unless a test asks for
    // another; Xvfb reports its own idea of the screen's pixels per inch.
    void SetUp() override {
        SetScreenDpi(96);
        UseScratchUserFolders();
        Open();
    }

    // The program keeps results and choices in the user's cache and settings folders: each test
    // gets empty ones of its own, so that nothing one test keeps shows in another, nor in the
    // user's own.
    void UseScratchUserFolders() {
        userFolders_ = std::filesystem::temp_directory_path() /
                       ("linkwise-test-home-" + std::to_string(getpid()));
        std::filesystem::remove_all(userFolders_);
        std::filesystem::create_directories(userFolders_);
        setenv("XDG_CACHE_HOME", (userFolders_ / "cache").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (userFolders_ / "config").c_str(), 1);
    }
    std::filesystem::path CacheFolder() const { return userFolders_ / "cache" / "linkwise"; }
    std::filesystem::path ConfigFolder() const { return userFolders_ / "config" / "linkwise"; }

    // As a desktop sets Xft.dpi: GTK's screen resolution follows it.
    static void SetScreenDpi(int dpi) {
        g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", dpi * 1024, nullptr);
    }
    void TearDown() override {
        Close();
        gtktest::Flush();
        std::filesystem::remove_all(userFolders_);
    }

    void Open(SpotDatabase database = {}, HttpClientLimits limits = {},
              WsprLiveAccess wsprLive = {}) {
        app = std::make_unique<LinkwiseApp>(std::move(database), limits, std::move(wsprLive));
        frm = &app->Main();
        frm->Show();
        gtktest::Flush();
    }
    // Ends the program's windows, as quitting would.
    void Close() {
        frm = nullptr;
        app.reset();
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

    std::unique_ptr<LinkwiseApp> app;
    TfrmMain* frm = nullptr;  // the program's main window
    std::filesystem::path userFolders_;
};
