// SPDX-License-Identifier: GPL-3.0-or-later
// The progress of a download's wait in a label, from a main-loop timer.
#include "ui/wait_progress.h"

#include <glib.h>

#include "gtkpp/guarded_call.h"
#include "net/wait_progress_text.h"

namespace {

// Four updates a second: the seconds count on smoothly, and the label costs next to nothing.
constexpr guint kIntervalMs = 250;

}  // namespace

WaitProgress::WaitProgress(gtkpp::Label& label, std::string host, const std::string& page)
    : label_(label), host_(std::move(host)), page_(page) {
    // The first text after one interval: a quick download shows none.
    timer_ = g_timeout_add(kIntervalMs, Tick, this);
}

WaitProgress::~WaitProgress() {
    g_source_remove(timer_);
    label_.SetText("");
}

int WaitProgress::Tick(void* self) {
    auto* progress = static_cast<WaitProgress*>(self);
    gtkpp::GuardedCall([progress] {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - progress->start_);
        const std::string text = WaitProgressText(progress->host_, progress->page_.size(), elapsed);
        if (text != progress->label_.Text()) {
            progress->label_.SetText(text);
        }
    });
    return G_SOURCE_CONTINUE;
}
