// SPDX-License-Identifier: GPL-3.0-or-later
// The program's parts made and wired.
#include "app/linkwise_app.h"

#include <utility>

LinkwiseApp::LinkwiseApp(SpotDatabase database, HttpClientLimits limits, WsprLiveAccess wsprLive)
    : downloads_(std::move(database), limits, std::move(wsprLive)),
      main_(std::make_unique<TfrmMain>(station_, downloads_)) {
    downloads_.SetProgramWindow(main_->Window);
    main_->OnOpenings = [this] { Openings().Show(); };
}

// The openings window goes first: it listens to the station the main window writes.
LinkwiseApp::~LinkwiseApp() {
    openings_.reset();
    main_.reset();
}

TfrmOpenings& LinkwiseApp::Openings() {
    if (!openings_) {
        openings_ = std::make_unique<TfrmOpenings>(station_, downloads_, main_->Window);
        openings_->OnBandChosen = [this](std::size_t band) { main_->ChooseBand(band); };
    }
    return *openings_;
}
