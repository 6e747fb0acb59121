// SPDX-License-Identifier: GPL-3.0-or-later
// DownloadService: the one way both windows fetch from the spot sources. It holds the sources
// (and with them wspr.live's rate rule), sends one request at a time and waits for it in the
// program's main loop, Escape giving the wait up, while a label tells how the wait goes; it hands
// back what came as a value, the failure already worded. Windows ask it whether a wait is under
// way and refuse their own handlers meanwhile. It builds no request and reads no reply (the
// sources do), and the hourglass is the caller's, which may keep it up over a failure's dialog.
#pragma once

#include <string>

#include "gtkpp/controls.h"
#include "gtkpp/form.h"
#include "net/http_limits.h"
#include "sources/spot_sources.h"

struct DownloadResult {
    enum class Outcome {
        Done,          // the reply is in `reply`
        Failed,        // the client's own failure, worded by the source, in `failure`
        SocketFailed,  // the socket layer's failure, its message in `failure`
        GivenUp,       // Escape or the program's window closed: nothing came
    };
    Outcome outcome = Outcome::Failed;
    std::string reply;
    std::string failure;
};

class DownloadService {
  public:
    explicit DownloadService(SpotDatabase database = {}, HttpClientLimits limits = {},
                             WsprLiveAccess wsprLive = {});

    // The sources that build the requests and keep the rate rule.
    const SpotSources& Sources() const { return sources_; }

    // The window whose closing ends the program, and so a wait.
    void SetProgramWindow(gtkpp::Form& window) { programWindow_ = &window; }

    // Whether a request is waiting for its reply.
    bool Waiting() const { return waiting_; }

    // Sends `request` and waits for its reply, `progress` telling how the wait goes.
    DownloadResult Fetch(const SpotRequest& request, gtkpp::Label& progress);

  private:
    SpotSources sources_;
    HttpClientLimits limits_;
    gtkpp::Form* programWindow_ = nullptr;
    bool waiting_ = false;
};
