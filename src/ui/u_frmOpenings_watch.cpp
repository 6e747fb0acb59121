// SPDX-License-Identifier: GPL-3.0-or-later
// The band openings window's watch: switched on and off, its period, its runs and what they notify.
#include "ui/u_frmOpenings.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "sources/band_watch.h"

// Empty while the watch is off. The timer keeps steady-clock time, so the time left until its next
// tick is added to utcNow to give the next check as a UTC time, and a test's clock moves it too. A
// kept notice comes first, after "; ".
std::string TfrmOpenings::WatchEnd() const {
    if (!watch_ || !watchTimer_) {
        return "";
    }
    const auto untilNext = watchTimer_->NextTick() - std::chrono::steady_clock::now();
    const auto nextCheck =
        utcNow() + std::chrono::duration_cast<std::chrono::system_clock::duration>(untilNext);
    return (watchNotice_.empty() ? "" : "; " + watchNotice_) +
           WatchingCaptionEnd(kBands[watchedBand_].label, nextCheck);
}

// Everything of the old watch goes first, so switching on starts with a new BandWatch, a new timer
// and no notice. Switched on, it runs once at once and WatchRun ends in the view step; switched
// off, only the view step is left.
void TfrmOpenings::chkWatchToggle() {
    watchTimer_.reset();
    watch_.reset();
    watchFailed_ = false;
    watchNotice_.clear();
    if (chkWatch.Checked()) {
        watch_.emplace();
        // The band is the grid row selected now; a later selection does not change it until the
        // box is switched again.
        watchedBand_ = static_cast<std::size_t>(pbOpeningsGrid.Selected().row);
        watchTimer_ = std::make_unique<gtkpp::PeriodicTimer>(watchPeriod(cbWatchEvery.ItemIndex()),
                                                             [this] { WatchRun(); });
        WatchRun();
        return;
    }
    ShowView();
}

void TfrmOpenings::cbWatchEveryChange() {
    KeepChoices();
    // A new timer only while the watch is on; it counts its period from now, and the BandWatch
    // keeps its memory.
    if (watchTimer_) {
        watchTimer_ = std::make_unique<gtkpp::PeriodicTimer>(watchPeriod(cbWatchEvery.ItemIndex()),
                                                             [this] { WatchRun(); });
    }
    ShowView();
}

// A run due while another query waits is left to the next period; nothing here opens a dialog.
void TfrmOpenings::WatchRun() {
    if (!watch_ || downloads_.Waiting()) {
        return;
    }
    watchNotice_.clear();
    GetOpenings(true);
    // NotifyWatchedCell reads held_.kept, so it runs only after a run that did not fail and holds
    // a result.
    if (!watchFailed_ && held_.kind == OpeningsHeld::Kind::Result) {
        NotifyWatchedCell();
    }
    ShowView();
}

void TfrmOpenings::NotifyWatchedCell() {
    const OpeningsResult& result = held_.kept->result;
    const OpeningsDirection direction = OpeningsDirectionAt(cbOpeningsDirection.ItemIndex());
    // The current UTC hour, not the selected cell's hour.
    const int hour = UtcHourOf(UnixNow());
    const OpeningsCell cell =
        OpeningsCellAt(result, direction, watchedBand_, hour,
                       OffsetsOf({station_.Get(), station_.MarginOffset(), measured_},
                                 chkMeasuredStation.Checked()),
                       ComparisonTenseAt(held_.kept->arrived, UnixNow()));
    WatchedCell seen;
    seen.band = watchedBand_;
    seen.hour = hour;
    seen.direction = direction;
    seen.from = result.from.Text();
    seen.to = result.to.Text();
    seen.mode = station_.Get().mode;
    seen.verdict = WatchVerdictOf(cell);
    seen.usual = NowAgainstUsualAt(result, direction, watchedBand_, hour);
    seen.text = cell.text;
    const std::optional<WatchNotification> notification = watch_->AfterRun(seen);
    if (!notification) {
        return;
    }
    // Send gives the words of a failure, or nothing when sent; the BandWatch decides whether a
    // failure is said, and WatchEnd shows it.
    if (const std::optional<std::string> failure =
            notifier_.Send(notification->summary, notification->body)) {
        if (const std::optional<std::string> said = watch_->AfterNotificationFailed(*failure)) {
            watchNotice_ = *said;
        }
    }
}
