// SPDX-License-Identifier: GPL-3.0-or-later
// The download service: one wait, one guard, one wording of failures.
#include "ui/download_service.h"

#include <utility>

#include "net/http_errors.h"
#include "ui/main_loop_wait.h"
#include "ui/wait_progress.h"

// The database and the wspr.live access are moved into the sources, which own them from here on.
// The limits are kept by value and handed to every download.
DownloadService::DownloadService(SpotDatabase database, HttpClientLimits limits,
                                 WsprLiveAccess wsprLive)
    : sources_(std::move(database), std::move(wsprLive)), limits_(limits) {}

DownloadResult DownloadService::Fetch(const SpotRequest& request, gtkpp::Label& progress) {
    DownloadResult result;
    // The wait is given the program window's widget when SetProgramWindow was called, and null
    // otherwise.
    MainLoopWait wait(programWindow_ ? programWindow_->Handle() : nullptr);
    // The Done guard clears waiting_ on every way out of Fetch. That includes an exception other
    // than SocketError, so Waiting() does not stay true after a failed call.
    waiting_ = true;
    struct Done {
        bool& waiting;
        ~Done() { waiting = false; }
    } done{waiting_};
    const WaitProgress shown(progress, request.url.host, result.reply);
    try {
        // Each source outcome maps to the result outcome of the same name.
        switch (sources_.Download(request, result.reply, result.failure, limits_, &wait)) {
            case DownloadOutcome::Done:
                result.outcome = DownloadResult::Outcome::Done;
                break;
            case DownloadOutcome::Failed:
                result.outcome = DownloadResult::Outcome::Failed;
                break;
            case DownloadOutcome::GivenUp:
                result.outcome = DownloadResult::Outcome::GivenUp;
                break;
        }
    } catch (const SocketError& error) {
        result.outcome = DownloadResult::Outcome::SocketFailed;
        result.failure = error.what();
    }
    return result;
}
