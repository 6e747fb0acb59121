// SPDX-License-Identifier: GPL-3.0-or-later
// One easy handle in libcurl's multi interface, driven by the caller's event loop.
// libcurl's header first: the net header below uses its types.
#include <curl/curl.h>

#include "net/curl_transfer.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;
using Kind = TransferEnd::Kind;

// Drives one easy handle through its own multi handle: libcurl asks through OnSocket and OnTimer
// what to watch and when to wake, the loop answers through SocketReady and TimerDue, and both feed
// Act, which calls multiSocketAction and ends the run through Finish once the handle is done. The
// multi handle is created and freed here; the easy handle stays the caller's.
class Transfer final : public EventLoop::Client {
  public:
    Transfer(const CurlFunctions& curl, CURL* easy, EventLoop& loop, const TransferLimits& limits)
        : curl_(curl), easy_(easy), loop_(loop), limits_(limits) {}
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Runs the transfer once; an exception caught in a callback is rethrown here, only after the
    // handle has left the multi interface.
    TransferEnd Run();

    void SocketReady(int fd, bool readable, bool writable) noexcept override;
    void TimerDue() noexcept override;

  private:
    // The static callbacks get the Transfer back through the data pointers Setup registers.
    static int OnSocket(CURL*, curl_socket_t socket, int what, void* self, void*) noexcept;
    static int OnTimer(CURLM*, long timeoutMs, void* self) noexcept;
    static int OnConnected(void* self, char*, char*, int, int) noexcept;

    bool Setup();
    void Act(curl_socket_t socket, int mask);
    void ArmTimer();
    void Finish(TransferEnd end);
    void FailWith(std::exception_ptr error);

    const CurlFunctions& curl_;
    CURL* easy_;
    EventLoop& loop_;
    TransferLimits limits_;
    CURLM* multi_ = nullptr;
    // Whether easy_ is in multi_, so it is removed exactly once, by Act, Run or the destructor.
    bool added_ = false;
    // Once set, the callbacks pass nothing more to the loop and ArmTimer sets no timer.
    bool finished_ = false;
    bool connected_ = false;
    Clock::time_point lastActivity_ = Clock::now();
    // When libcurl wants to act on its own timeouts; empty when it has asked for no timer.
    std::optional<Clock::time_point> curlDue_;
    TransferEnd end_;
    // The first exception thrown inside a callback; later ones are dropped.
    std::exception_ptr error_;
};

Transfer::~Transfer() {
    // Out of the multi interface first: libcurl closes the connection and reports its sockets
    // gone, which nobody watches any longer.
    finished_ = true;
    if (added_) {
        curl_.multiRemoveHandle(multi_, easy_);
    }
    if (multi_ != nullptr) {
        curl_.multiCleanup(multi_);
    }
}

bool Transfer::Setup() {
    multi_ = curl_.multiInit();
    if (multi_ == nullptr) {
        return false;
    }
    // Without it, ending a transfer during a name lookup that never answers waits for the
    // lookup's thread: the window would freeze for as long as the system resolver tries. With it,
    // libcurl leaves that thread behind to end by itself. Older libcurl lacks the option and
    // keeps waiting, which is all it can do.
    curl_.easySetopt(easy_, CURLOPT_QUICK_EXIT, 1L);
    // Any refused option fails Setup and Run reports CURLE_FAILED_INIT; CURLOPT_QUICK_EXIT's
    // result is ignored, since older libcurl lacks it.
    return curl_.easySetopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
           curl_.easySetopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                            static_cast<long>(limits_.connectTimeout.count())) == CURLE_OK &&
           curl_.easySetopt(easy_, CURLOPT_TIMEOUT_MS,
                            static_cast<long>(limits_.overallTimeout.count())) == CURLE_OK &&
           curl_.easySetopt(easy_, CURLOPT_PREREQFUNCTION, OnConnected) == CURLE_OK &&
           curl_.easySetopt(easy_, CURLOPT_PREREQDATA, this) == CURLE_OK &&
           curl_.multiSetopt(multi_, CURLMOPT_SOCKETFUNCTION, OnSocket) == CURLM_OK &&
           curl_.multiSetopt(multi_, CURLMOPT_SOCKETDATA, this) == CURLM_OK &&
           curl_.multiSetopt(multi_, CURLMOPT_TIMERFUNCTION, OnTimer) == CURLM_OK &&
           curl_.multiSetopt(multi_, CURLMOPT_TIMERDATA, this) == CURLM_OK;
}

TransferEnd Transfer::Run() {
    if (!Setup()) {
        return TransferEnd{Kind::Done, CURLE_FAILED_INIT};
    }
    // added_ is still false here, so the destructor only frees the multi handle.
    if (curl_.multiAddHandle(multi_, easy_) != CURLM_OK) {
        return TransferEnd{Kind::Done, CURLE_FAILED_INIT};
    }
    added_ = true;
    // Adding the handle may already have set curlDue_ through OnTimer; this turns it into the
    // loop's timer.
    ArmTimer();
    // A failing callback may have finished the transfer before the loop runs; a false from
    // loop_.Run counts as cancellation, which Finish ignores if an end is already recorded.
    if (!finished_ && !loop_.Run(*this)) {
        Finish(TransferEnd{Kind::Cancelled});
    }
    // Set before the removal so the sockets libcurl drops are not passed to the loop.
    finished_ = true;
    if (added_) {
        curl_.multiRemoveHandle(multi_, easy_);
        added_ = false;
    }
    if (error_) {
        std::rethrow_exception(error_);
    }
    return end_;
}

int Transfer::OnSocket(CURL*, curl_socket_t socket, int what, void* self, void*) noexcept {
    auto& t = *static_cast<Transfer*>(self);
    if (t.finished_) {
        return 0;
    }
    try {
        // CURL_POLL_REMOVE asks for neither reading nor writing; CURL_POLL_INOUT, for example,
        // asks for both.
        t.loop_.WatchSocket(socket, what == CURL_POLL_IN || what == CURL_POLL_INOUT,
                            what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
        return 0;
    } catch (...) {
        t.FailWith(std::current_exception());
        // -1 tells libcurl the callback failed.
        return -1;
    }
}

int Transfer::OnTimer(CURLM*, long timeoutMs, void* self) noexcept {
    auto& t = *static_cast<Transfer*>(self);
    // curlDue_ is kept current even after the end; -1 clears it, 0 makes it due now, so ArmTimer
    // sets a zero delay.
    t.curlDue_.reset();
    if (timeoutMs >= 0) {
        t.curlDue_ = Clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    if (t.finished_) {
        return 0;
    }
    try {
        t.ArmTimer();
        return 0;
    } catch (...) {
        t.FailWith(std::current_exception());
        return -1;
    }
}

// Runs once the connection stands, before the request goes out: from here the stall limit counts.
int Transfer::OnConnected(void* self, char*, char*, int, int) noexcept {
    auto& t = *static_cast<Transfer*>(self);
    t.connected_ = true;
    t.lastActivity_ = Clock::now();
    return CURL_PREREQFUNC_OK;
}

void Transfer::SocketReady(int fd, bool readable, bool writable) noexcept {
    if (finished_) {
        return;
    }
    // Before the connection stands, only libcurl's connect limit applies, so activity is not
    // recorded.
    if (connected_) {
        lastActivity_ = Clock::now();
    }
    try {
        Act(fd, (readable ? CURL_CSELECT_IN : 0) | (writable ? CURL_CSELECT_OUT : 0));
        ArmTimer();
    } catch (...) {
        FailWith(std::current_exception());
    }
}

void Transfer::TimerDue() noexcept {
    if (finished_) {
        return;
    }
    try {
        const auto now = Clock::now();
        // The stall limit is checked first: with a 30-second limit and no activity for 30 seconds,
        // the end is Stalled even if libcurl's timer is due too.
        if (connected_ && now - lastActivity_ >= limits_.stallTimeout) {
            Finish(TransferEnd{Kind::Stalled});
            return;
        }
        if (curlDue_ && now >= *curlDue_) {
            curlDue_.reset();
            // CURL_SOCKET_TIMEOUT with an empty mask lets libcurl run its own limits, which end
            // the handle with CURLE_OPERATION_TIMEDOUT.
            Act(CURL_SOCKET_TIMEOUT, 0);
        }
        ArmTimer();
    } catch (...) {
        FailWith(std::current_exception());
    }
}

void Transfer::Act(curl_socket_t socket, int mask) {
    int running = 0;
    curl_.multiSocketAction(multi_, socket, mask, &running);
    int pending = 0;
    // Every queued message is read; only our handle's completion ends the transfer.
    while (const CURLMsg* message = curl_.multiInfoRead(multi_, &pending)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
            // Out at once, so its connection is closed and no longer watched.
            Finish(TransferEnd{Kind::Done, message->data.result});
            curl_.multiRemoveHandle(multi_, easy_);
            added_ = false;
            return;
        }
    }
}

void Transfer::ArmTimer() {
    if (finished_) {
        return;
    }
    // The earlier of libcurl's due time and the stall deadline: libcurl due in 200 ms, stall in 5
    // s, wakes in 200 ms.
    std::optional<Clock::time_point> due = curlDue_;
    if (connected_) {
        const auto stallDue = lastActivity_ + limits_.stallTimeout;
        due = due ? std::min(*due, stallDue) : stallDue;
    }
    if (!due) {
        loop_.SetTimer(std::nullopt);
        return;
    }
    // Rounded up so the timer never fires just before the due time and finds nothing due; a time
    // already past becomes 0.
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
    loop_.SetTimer(std::max(delay, std::chrono::milliseconds(0)));
}

// The first end wins; connected tells a connect timeout from an overall one when the result is
// worded.
void Transfer::Finish(TransferEnd end) {
    if (finished_) {
        return;
    }
    finished_ = true;
    end_ = end;
    end_.connected = connected_;
    loop_.Stop();
}

void Transfer::FailWith(std::exception_ptr error) {
    if (!error_) {
        error_ = std::move(error);
    }
    // Run rethrows error_ rather than returning this end.
    Finish(TransferEnd{Kind::Done, CURLE_ABORTED_BY_CALLBACK});
}

}  // namespace

TransferEnd RunTransfer(const CurlFunctions& curl, CURL* easy, EventLoop& loop,
                        const TransferLimits& limits) {
    Transfer transfer(curl, easy, loop, limits);
    return transfer.Run();
}
