// SPDX-License-Identifier: GPL-3.0-or-later
// The TCP transfer over libcurl: its multi interface makes the connection through the caller's
// event loop (socket watches and a timer instead of a blocking wait), then the request and reply
// go over that connection without blocking.
#include "spotlog/curl_transfer.h"

#include "spotlog/curl_library.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using End = TransferOutcome::End;

// The size of each easyRecv read; buffer_ gets this size once the whole request has been sent.
constexpr std::size_t kReadBlock = 64 * 1024;
// A fast server's bytes are taken in slices, so the loop draws and answers between them.
constexpr std::size_t kReadSlice = 1024 * 1024;

// Owns the two libcurl handles. The easy handle is taken out of the multi handle before either is
// cleaned up, and only when it was actually added. Copying is deleted so that each handle is
// cleaned up once.
struct Handles {
    const CurlFunctions* curl = nullptr;
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    bool added = false;

    Handles() = default;
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
    ~Handles() {
        if (added) {
            curl->multiRemoveHandle(multi, easy);
        }
        if (easy != nullptr) {
            curl->easyCleanup(easy);
        }
        if (multi != nullptr) {
            curl->multiCleanup(multi);
        }
    }
};

// One connection, driven by the event loop through SocketReady and TimerDue. Phase goes
// Connecting, Sending, Receiving, Finished and never back. Finish records the outcome and stops
// the loop.
class Transfer final : public EventLoop::Client {
  public:
    Transfer(EventLoop& loop, std::string_view request,
             const std::function<bool(std::string_view)>& onBytes, const TransferLimits& limits)
        : loop_(loop), request_(request), onBytes_(onBytes), limits_(limits) {}

    TransferOutcome Run(const std::string& host, int port);

    void SocketReady(int fd, bool readable, bool writable) noexcept override;
    void TimerDue() noexcept override;

  private:
    enum class Phase { Connecting, Sending, Receiving, Finished };

    static int OnCurlSocket(CURL*, curl_socket_t socket, int what, void* self, void*) noexcept;
    static int OnCurlTimer(CURLM*, long timeoutMs, void* self) noexcept;

    bool Setup(const std::string& host, int port);
    void AfterCurlAction();
    void StartSending();
    void SendSome();
    void ReceiveSome();
    void ArmTimer();
    void Finish(End end, std::string detail = {});
    void FailWith(std::exception_ptr error);

    EventLoop& loop_;
    // Both request_ and onBytes_ refer to the caller's objects; they stay valid because the
    // Transfer lives only inside RunTransfer.
    std::string_view request_;
    const std::function<bool(std::string_view)>& onBytes_;
    TransferLimits limits_;
    CurlFunctions curl_;
    char errorText_[CURL_ERROR_SIZE] = {};

    Phase phase_ = Phase::Connecting;
    curl_socket_t socket_ = CURL_SOCKET_BAD;
    std::size_t sent_ = 0;
    // The overall timeout counts from construction, so loading the library and setting up are
    // included in it.
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastActivity_ = start_;
    // The deadline libcurl last asked for during the connection; empty when it asked for none.
    std::optional<Clock::time_point> curlDue_;
    std::vector<char> buffer_;
    TransferOutcome outcome_;
    std::exception_ptr error_;
    // Last, so that it goes first: libcurl may call back into the members above and write
    // its error text while the handles are cleaned up.
    Handles handles_;
};

// Every failure calls Finish before returning false, so Run can return outcome_ as it stands.
bool Transfer::Setup(const std::string& host, int port) {
    CurlLoad library = LoadSharedCurl();
    if (!library.functions) {
        Finish(End::NoLibrary, std::move(library.failure));
        return false;
    }
    curl_ = *library.functions;
    handles_.curl = &curl_;
    handles_.easy = curl_.easyInit();
    handles_.multi = curl_.multiInit();
    if (handles_.easy == nullptr || handles_.multi == nullptr) {
        Finish(End::LibraryFailure, "no transfer handle");
        return false;
    }
    CURL* easy = handles_.easy;
    CURLM* multi = handles_.multi;
    const std::string url = "http://" + host + ':' + std::to_string(port) + '/';
    const auto setOption = [&](CURLoption option, auto value) {
        return curl_.easySetopt(easy, option, value) == CURLE_OK;
    };
    // Only the connection is libcurl's; the request and reply are ours, byte for byte.
    const bool configured =
        setOption(CURLOPT_URL, url.c_str()) && setOption(CURLOPT_CONNECT_ONLY, 1L) &&
        setOption(CURLOPT_PROTOCOLS_STR, "http") && setOption(CURLOPT_PROXY, "") &&
        setOption(CURLOPT_NOPROXY, "*") && setOption(CURLOPT_NOSIGNAL, 1L) &&
        setOption(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectTimeout.count())) &&
        setOption(CURLOPT_ERRORBUFFER, errorText_) &&
        curl_.multiSetopt(multi, CURLMOPT_SOCKETFUNCTION, OnCurlSocket) == CURLM_OK &&
        curl_.multiSetopt(multi, CURLMOPT_SOCKETDATA, this) == CURLM_OK &&
        curl_.multiSetopt(multi, CURLMOPT_TIMERFUNCTION, OnCurlTimer) == CURLM_OK &&
        curl_.multiSetopt(multi, CURLMOPT_TIMERDATA, this) == CURLM_OK;
    if (!configured) {
        Finish(End::LibraryFailure, "an option was refused");
        return false;
    }
    const CURLMcode added = curl_.multiAddHandle(multi, easy);
    if (added != CURLM_OK) {
        Finish(End::LibraryFailure, curl_.multiStrerror(added));
        return false;
    }
    // Set only after the handle was added, so the destructor never removes a handle that is not in
    // the multi handle.
    handles_.added = true;
    return true;
}

TransferOutcome Transfer::Run(const std::string& host, int port) {
    // Adding the handle may already call back and finish the transfer, for example when a callback
    // throws, so the phase is checked before the loop starts.
    if (Setup(host, port) && phase_ != Phase::Finished) {
        ArmTimer();
        // A false return from the loop is taken as cancellation and replaces any outcome recorded
        // so far.
        if (!loop_.Run(*this)) {
            phase_ = Phase::Finished;
            outcome_ = TransferOutcome{End::Cancelled, {}};
        }
    }
    // libcurl may still report its sockets while it closes them; they are no longer watched.
    phase_ = Phase::Finished;
    if (error_) {
        // An exception caught inside a noexcept callback is rethrown here, after the loop has
        // ended.
        std::rethrow_exception(error_);
    }
    return outcome_;
}

int Transfer::OnCurlSocket(CURL*, curl_socket_t socket, int what, void* self, void*) noexcept {
    auto& t = *static_cast<Transfer*>(self);
    // After the connection is made, this code watches the socket itself, so libcurl's socket
    // requests are ignored.
    if (t.phase_ != Phase::Connecting) {
        return 0;
    }
    try {
        // CURL_POLL_REMOVE sets neither flag, so the socket is then watched for nothing.
        const bool read = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
        const bool write = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
        t.loop_.WatchSocket(socket, read, write);
        return 0;
    } catch (...) {
        t.FailWith(std::current_exception());
        // Returning -1 tells libcurl that the callback failed.
        return -1;
    }
}

int Transfer::OnCurlTimer(CURLM*, long timeoutMs, void* self) noexcept {
    auto& t = *static_cast<Transfer*>(self);
    if (t.phase_ != Phase::Connecting) {
        return 0;
    }
    t.curlDue_.reset();
    // A negative timeout, -1 from libcurl, means no timer is wanted, so curlDue_ stays empty.
    if (timeoutMs >= 0) {
        t.curlDue_ = Clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    try {
        t.ArmTimer();
        return 0;
    } catch (...) {
        t.FailWith(std::current_exception());
        return -1;
    }
}

void Transfer::SocketReady(int fd, bool readable, bool writable) noexcept {
    try {
        switch (phase_) {
            case Phase::Connecting: {
                const int mask =
                    (readable ? CURL_CSELECT_IN : 0) | (writable ? CURL_CSELECT_OUT : 0);
                int running = 0;
                curl_.multiSocketAction(handles_.multi, fd, mask, &running);
                AfterCurlAction();
                break;
            }
            case Phase::Sending:
                SendSome();
                break;
            case Phase::Receiving:
                ReceiveSome();
                break;
            case Phase::Finished:
                return;
        }
        // The timer is set again after every event, because sending and receiving move
        // lastActivity_ and with it the stall deadline.
        ArmTimer();
    } catch (...) {
        FailWith(std::current_exception());
    }
}

void Transfer::TimerDue() noexcept {
    try {
        const auto now = Clock::now();
        // The overall limit is checked first, so a transfer past both limits ends as TimeUp.
        if (now - start_ >= limits_.overallTimeout) {
            Finish(End::TimeUp);
            return;
        }
        // There is no stall check while connecting; that phase is bounded by libcurl's connect
        // timeout and the overall limit.
        if (phase_ != Phase::Connecting && now - lastActivity_ >= limits_.stallTimeout) {
            Finish(End::Stalled);
            return;
        }
        // The timer may fire for the overall deadline before libcurl's own, so libcurl is driven
        // only once its deadline has passed.
        if (phase_ == Phase::Connecting && curlDue_ && now >= *curlDue_) {
            curlDue_.reset();
            int running = 0;
            curl_.multiSocketAction(handles_.multi, CURL_SOCKET_TIMEOUT, 0, &running);
            AfterCurlAction();
        }
        ArmTimer();
    } catch (...) {
        FailWith(std::current_exception());
    }
}

void Transfer::AfterCurlAction() {
    int pending = 0;
    // All queued messages are drained; any that arrive after the phase has left Connecting are
    // skipped.
    while (const CURLMsg* message = curl_.multiInfoRead(handles_.multi, &pending)) {
        if (message->msg != CURLMSG_DONE || phase_ != Phase::Connecting) {
            continue;
        }
        switch (const CURLcode result = message->data.result) {
            case CURLE_OK:
                StartSending();
                break;
            case CURLE_COULDNT_RESOLVE_HOST:
                Finish(End::ResolveFailed);
                break;
            case CURLE_COULDNT_CONNECT:
                Finish(End::ConnectFailed);
                break;
            case CURLE_OPERATION_TIMEDOUT:
                Finish(End::ConnectTimedOut);
                break;
            default:
                Finish(End::LibraryFailure,
                       errorText_[0] != '\0' ? errorText_ : curl_.easyStrerror(result));
                break;
        }
    }
}

void Transfer::StartSending() {
    curl_socket_t socket = CURL_SOCKET_BAD;
    // The connected socket is taken from libcurl; from here on it is watched and read directly.
    if (curl_.easyGetinfo(handles_.easy, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK ||
        socket == CURL_SOCKET_BAD) {
        Finish(End::LibraryFailure, "the connection was lost");
        return;
    }
    socket_ = socket;
    phase_ = Phase::Sending;
    lastActivity_ = Clock::now();
    loop_.WatchSocket(socket_, false, true);
}

void Transfer::SendSome() {
    while (sent_ < request_.size()) {
        std::size_t n = 0;
        const CURLcode result =
            curl_.easySend(handles_.easy, request_.data() + sent_, request_.size() - sent_, &n);
        // The socket cannot take more now, and sending resumes at sent_ on the next writable
        // event.
        if (result == CURLE_AGAIN) {
            return;
        }
        if (result != CURLE_OK) {
            Finish(End::SendFailed, curl_.easyStrerror(result));
            return;
        }
        sent_ += n;
        lastActivity_ = Clock::now();
    }
    // With the whole request sent, the watch switches from writable to readable.
    phase_ = Phase::Receiving;
    buffer_.resize(kReadBlock);
    loop_.WatchSocket(socket_, true, false);
}

void Transfer::ReceiveSome() {
    std::size_t taken = 0;
    // At most kReadSlice bytes are taken per event, for example 16 reads of 64 KiB, before control
    // returns to the loop. The phase check stops the loop once Finish has run.
    while (taken < kReadSlice && phase_ == Phase::Receiving) {
        std::size_t n = 0;
        const CURLcode result = curl_.easyRecv(handles_.easy, buffer_.data(), buffer_.size(), &n);
        if (result == CURLE_AGAIN) {
            return;
        }
        if (result != CURLE_OK) {
            Finish(End::ReceiveFailed, curl_.easyStrerror(result));
            return;
        }
        // A successful read of zero bytes means the server closed the connection.
        if (n == 0) {
            Finish(End::PeerClosed);
            return;
        }
        lastActivity_ = Clock::now();
        taken += n;
        // The caller returns false once it has all it needs, which ends the transfer as Complete.
        if (!onBytes_(std::string_view(buffer_.data(), n))) {
            Finish(End::Complete);
        }
    }
}

void Transfer::ArmTimer() {
    if (phase_ == Phase::Finished) {
        return;
    }
    // The nearest deadline is chosen: overall against libcurl's while connecting, and overall
    // against stall afterwards.
    auto due = start_ + limits_.overallTimeout;
    if (phase_ == Phase::Connecting) {
        if (curlDue_) {
            due = std::min(due, *curlDue_);
        }
    } else {
        due = std::min(due, lastActivity_ + limits_.stallTimeout);
    }
    // Rounding up keeps the timer from firing just before the deadline and finding nothing due. A
    // deadline already past gives zero.
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
    loop_.SetTimer(std::max(delay, std::chrono::milliseconds(0)));
}

void Transfer::Finish(End end, std::string detail) {
    // The first Finish decides the outcome; later calls change nothing.
    if (phase_ == Phase::Finished) {
        return;
    }
    phase_ = Phase::Finished;
    outcome_ = TransferOutcome{end, std::move(detail)};
    loop_.Stop();
}

void Transfer::FailWith(std::exception_ptr error) {
    // Only the first exception is kept; later ones still finish the transfer.
    if (!error_) {
        error_ = std::move(error);
    }
    Finish(End::LibraryFailure);
}

}  // namespace

TransferOutcome RunTransfer(EventLoop& loop, const std::string& host, int port,
                            std::string_view request,
                            const std::function<bool(std::string_view)>& onBytes,
                            const TransferLimits& limits) {
    // Run returns only after the loop has stopped, so everything referenced by the Transfer
    // outlives it.
    Transfer transfer(loop, request, onBytes, limits);
    return transfer.Run(host, port);
}
