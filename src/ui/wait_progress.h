// SPDX-License-Identifier: GPL-3.0-or-later
// WaitProgress: for as long as it lives, a label tells how a download's wait goes (see
// WaitProgressText), updated at most four times a second from the main loop the wait runs; it
// empties the label when it ends. It reads the page as it grows; it does not download or wait.
#pragma once

#include <chrono>
#include <string>

#include "gtkpp/controls.h"

class WaitProgress {
  public:
    // `page` is the string the download appends to; it must outlive this.
    WaitProgress(gtkpp::Label& label, std::string host, const std::string& page);
    ~WaitProgress();
    WaitProgress(const WaitProgress&) = delete;
    WaitProgress& operator=(const WaitProgress&) = delete;

  private:
    static int Tick(void* self);

    gtkpp::Label& label_;
    std::string host_;
    const std::string& page_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    unsigned timer_ = 0;
};
