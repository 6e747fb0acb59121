// SPDX-License-Identifier: GPL-3.0-or-later
// LinkwiseApp: the program's parts and how they meet. It owns my station and the download
// service, makes the main window at once and the band openings window at its first use (hidden
// until shown), and wires the two: the Openings button shows the openings window, a band chosen on
// its grid goes into the main window's band list. Neither window knows the other; this does
// nothing else.
#pragma once

#include <memory>

#include "calc/station_owner.h"
#include "ui/download_service.h"
#include "ui/u_frmMain.h"
#include "ui/u_frmOpenings.h"

class LinkwiseApp {
  public:
    // `database` is where "Get log" asks the legacy page for spots and `wsprLive` how the program
    // reaches wspr.live; the program uses the defaults, tests point them at servers of their own.
    explicit LinkwiseApp(SpotDatabase database = {}, HttpClientLimits limits = {},
                         WsprLiveAccess wsprLive = {});
    ~LinkwiseApp();

    TfrmMain& Main() { return *main_; }
    // The band openings window, made hidden at its first use; it lives as long as the program.
    TfrmOpenings& Openings();
    StationOwner& Station() { return station_; }

  private:
    StationOwner station_;
    DownloadService downloads_;
    std::unique_ptr<TfrmMain> main_;
    std::unique_ptr<TfrmOpenings> openings_;
};
