// The HTTP GET client: libcurl's HTTP engine, bent to send only the request we
// want, driven through a multi handle so a silent server is noticed promptly.
#include "spotlog/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kInvalidStatusLine = "Invalid HTTP status line";
constexpr std::string_view kChunkedReadError = "Error reading chunked data";
constexpr std::string_view kSocketReadError = "Error reading data from socket";

// A status line longer than this without its line end is not a status line.
constexpr std::size_t kMaxStatusLineBytes = 8192;

// Waiting on curl is capped so a long stall limit still gets checked against
// fresh time now and then.
constexpr int kMaxPollMs = 1000;

void EnsureCurlInitialised() {
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        throw std::runtime_error(std::string("libcurl could not be initialised: ") +
                                 curl_easy_strerror(result));
    }
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return LowerAscii(c); });
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blank, control bytes and DEL would end the request line or start a new
// header line; nothing else can break the request.
bool BreaksRequest(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
}

struct ParsedUrl {
    std::string host;  // as written, "[...]" kept for an IPv6 literal
    int port = 80;
    std::string target;  // path and query, sent byte for byte
    std::string HostPort() const { return host + ':' + std::to_string(port); }
};

[[noreturn]] void ThrowInvalidUrl(const std::string& url) {
    throw HttpClientError("Invalid URL: " + url);
}

ParsedUrl ParseUrl(const std::string& url) {
    constexpr std::string_view kScheme = "http://";
    if (url.size() < kScheme.size() || LowerAscii(url.substr(0, kScheme.size())) != kScheme) {
        ThrowInvalidUrl(url);
    }
    const std::string rest = url.substr(kScheme.size());
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    const std::string authority = rest.substr(0, authorityEnd);

    ParsedUrl parsed;
    std::string target = authorityEnd == std::string::npos ? "" : rest.substr(authorityEnd);
    // The fragment belongs to the client and is never sent.
    target = target.substr(0, target.find('#'));
    parsed.target = (target.empty() || target.front() != '/') ? "/" + target : target;
    if (std::any_of(parsed.target.begin(), parsed.target.end(), BreaksRequest)) {
        ThrowInvalidUrl(url);
    }

    std::size_t portSeparator = std::string::npos;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos) {
            ThrowInvalidUrl(url);
        }
        parsed.host = authority.substr(0, close + 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') {
                ThrowInvalidUrl(url);
            }
            portSeparator = close + 1;
        }
    } else {
        portSeparator = authority.find(':');
        parsed.host = authority.substr(0, portSeparator);
    }
    if (parsed.host.empty() || parsed.host.find('@') != std::string::npos ||
        std::any_of(parsed.host.begin(), parsed.host.end(), BreaksRequest)) {
        ThrowInvalidUrl(url);
    }
    if (portSeparator != std::string::npos) {
        const std::string port = authority.substr(portSeparator + 1);
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), IsDigit)) {
            ThrowInvalidUrl(url);
        }
        parsed.port = std::stoi(port);
        if (parsed.port < 1 || parsed.port > 65535) {
            ThrowInvalidUrl(url);
        }
    }
    return parsed;
}

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

// "HTTP/d.d nnn" followed by the end or a blank and a reason phrase.
bool ParseStatusLine(std::string_view line, int& code) {
    line = WithoutLineEnd(line);
    if (line.size() < 12 || line.substr(0, 5) != "HTTP/" || !IsDigit(line[5]) || line[6] != '.' ||
        !IsDigit(line[7]) || line[8] != ' ' || !IsDigit(line[9]) || !IsDigit(line[10]) ||
        !IsDigit(line[11]) || (line.size() > 12 && line[12] != ' ')) {
        return false;
    }
    code = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    return true;
}

std::string DurationText(std::chrono::milliseconds duration) {
    const long long ms = duration.count();
    if (ms % 1000 == 0) {
        const long long seconds = ms / 1000;
        return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
    }
    return std::to_string(ms) + " milliseconds";
}

// What one GET has seen so far, shared with curl's callbacks.
struct Transfer {
    enum class Phase { StatusLine, Headers, Body };

    Transfer(std::string& stream, std::size_t maxBodyBytes)
        : stream(stream), maxBodyBytes(maxBodyBytes) {}

    std::string& stream;
    const std::size_t maxBodyBytes;
    std::size_t bodyBytes = 0;
    Phase phase = Phase::StatusLine;
    int status = 0;
    bool chunked = false;
    // Bytes that came where a status line belongs but do not start like one.
    std::string strayBytes;
    // Set when we stop the transfer ourselves; the message of the failure.
    std::string failure;
    bool connected = false;
    Clock::time_point lastActivity = Clock::now();
};

size_t HandleHeaderLine(char* buffer, size_t length, Transfer& t) {
    const std::string_view line(buffer, length);
    t.lastActivity = Clock::now();
    switch (t.phase) {
        case Transfer::Phase::StatusLine:
            if (!ParseStatusLine(line, t.status)) {
                t.failure = kInvalidStatusLine;
                return 0;
            }
            t.phase = Transfer::Phase::Headers;
            return length;
        case Transfer::Phase::Headers:
            if (WithoutLineEnd(line).empty()) {
                t.phase = Transfer::Phase::Body;
                // Stopping here keeps the body of a refused reply unread.
                if (t.status != 200) {
                    t.failure = "Unexpected response status code: " + std::to_string(t.status);
                    return 0;
                }
            } else {
                const std::string lower = LowerAscii(line);
                if (lower.rfind("transfer-encoding:", 0) == 0 &&
                    lower.find("chunked") != std::string::npos) {
                    t.chunked = true;
                }
            }
            return length;
        case Transfer::Phase::Body:
            // Trailer lines of a chunked body: nothing in them matters to us.
            return length;
    }
    return length;
}

size_t HandleBodyBytes(char* buffer, size_t length, Transfer& t) {
    t.lastActivity = Clock::now();
    if (t.phase == Transfer::Phase::StatusLine) {
        // curl hands over a reply that does not start with "HTTP/" as a bare
        // body. It is a broken status line once its line end (or too much)
        // has come; cut off before that, it counts as no reply at all.
        t.strayBytes.append(buffer, length);
        if (t.strayBytes.find('\n') != std::string::npos ||
            t.strayBytes.size() > kMaxStatusLineBytes) {
            t.failure = kInvalidStatusLine;
            return 0;
        }
        return length;
    }
    if (length > t.maxBodyBytes - t.bodyBytes) {
        t.failure = "The response body is larger than the limit of " +
                    std::to_string(t.maxBodyBytes) + " bytes";
        return 0;
    }
    t.stream.append(buffer, length);
    t.bodyBytes += length;
    return length;
}

// libcurl is C, so nothing may unwind through it: a failure inside a callback
// (only running out of memory can throw there) stops the transfer instead.
template <size_t (*Handle)(char*, size_t, Transfer&)>
size_t Guarded(char* buffer, size_t size, size_t count, void* userdata) noexcept {
    auto& t = *static_cast<Transfer*>(userdata);
    try {
        return Handle(buffer, size * count, t);
    } catch (const std::exception& e) {
        t.failure.assign(e.what());
        return 0;
    }
}

size_t OnHeaderLine(char* buffer, size_t size, size_t count, void* userdata) noexcept {
    return Guarded<HandleHeaderLine>(buffer, size, count, userdata);
}

size_t OnBodyBytes(char* buffer, size_t size, size_t count, void* userdata) noexcept {
    return Guarded<HandleBodyBytes>(buffer, size, count, userdata);
}

// Called once the connection stands, just before the request goes out: from
// here on the stall limit applies (before it, the connection time-out does).
int OnConnected(void* userdata, char*, char*, int, int) {
    auto& t = *static_cast<Transfer*>(userdata);
    t.connected = true;
    t.lastActivity = Clock::now();
    return CURL_PREREQFUNC_OK;
}

template <typename Value>
void SetOption(CURL* easy, CURLoption option, Value value) {
    const CURLcode result = curl_easy_setopt(easy, option, value);
    if (result != CURLE_OK) {
        throw std::runtime_error(std::string("libcurl refused an option: ") +
                                 curl_easy_strerror(result));
    }
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;

void Append(HeaderList& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) {
        throw std::bad_alloc();
    }
    list.release();
    list.reset(grown);
}

}  // namespace

struct HttpClient::Handles {
    Handles() : easy(curl_easy_init()), multi(curl_multi_init()) {
        if (easy == nullptr || multi == nullptr) {
            Release();
            throw std::runtime_error("libcurl could not create a transfer handle");
        }
    }
    ~Handles() { Release(); }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;

    void Release() {
        if (multi != nullptr) {
            curl_multi_cleanup(multi);
        }
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
    }

    CURL* easy;
    CURLM* multi;
    char errorText[CURL_ERROR_SIZE] = {};
};

HttpClient::HttpClient(HttpClientLimits limits) : limits_(limits) {
    EnsureCurlInitialised();
    handles_ = std::make_unique<Handles>();
}

HttpClient::~HttpClient() = default;

void HttpClient::AddHeader(std::string name, std::string value) {
    const bool badName = name.empty() || std::any_of(name.begin(), name.end(), [](char c) {
                             return c == ':' || BreaksRequest(c);
                         });
    const bool badValue = std::any_of(value.begin(), value.end(),
                                      [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    if (badName || badValue) {
        throw std::invalid_argument("Invalid HTTP request header: " + name);
    }
    headers_.emplace_back(std::move(name), std::move(value));
}

namespace {

HeaderList BuildHeaderList(const std::vector<std::pair<std::string, std::string>>& headers) {
    HeaderList list;
    for (const auto& [name, value] : headers) {
        // "Name;" is curl's way to send a header with an empty value; "Name:"
        // would drop the header instead.
        Append(list, value.empty() ? name + ";" : name + ": " + value);
    }
    Append(list, "Connection: close");
    // Headers curl adds on its own; an empty value removes them.
    Append(list, "Accept:");
    Append(list, "Expect:");
    return list;
}

[[noreturn]] void ThrowFor(CURLcode result, const ParsedUrl& url, const Transfer& transfer,
                           const char* curlText) {
    switch (result) {
        case CURLE_COULDNT_RESOLVE_HOST:
            throw SocketError("Host name resolution for \"" + url.host + "\" failed.");
        case CURLE_COULDNT_CONNECT:
            throw SocketError("Connect to " + url.HostPort() + " failed.");
        case CURLE_OPERATION_TIMEDOUT:
            throw SocketError("Connection to " + url.HostPort() + " timed out.");
        case CURLE_SEND_ERROR:
            throw SocketError("Stream write error");
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
            throw HttpClientError(
                std::string(transfer.chunked ? kChunkedReadError : kSocketReadError));
        case CURLE_UNSUPPORTED_PROTOCOL:
            throw HttpClientError(std::string(kInvalidStatusLine));
        case CURLE_OUT_OF_MEMORY:
            throw std::bad_alloc();
        default:
            throw HttpClientError(std::string("HTTP error: ") +
                                  (curlText[0] != '\0' ? curlText : curl_easy_strerror(result)));
    }
}

void Configure(CURL* easy, const ParsedUrl& url, const curl_slist* headers, Transfer& transfer,
               const HttpClientLimits& limits, char* errorText) {
    std::string origin = "http://" + url.host;
    if (url.port != 80) {
        origin += ':';
        origin += std::to_string(url.port);
    }
    origin += '/';
    SetOption(easy, CURLOPT_URL, origin.c_str());
    SetOption(easy, CURLOPT_REQUEST_TARGET, url.target.c_str());
    SetOption(easy, CURLOPT_PROTOCOLS_STR, "http");
    SetOption(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    SetOption(easy, CURLOPT_HTTPHEADER, headers);
    SetOption(easy, CURLOPT_FOLLOWLOCATION, 0L);
    SetOption(easy, CURLOPT_PROXY, "");
    SetOption(easy, CURLOPT_NOPROXY, "*");
    SetOption(easy, CURLOPT_FRESH_CONNECT, 1L);
    SetOption(easy, CURLOPT_FORBID_REUSE, 1L);
    SetOption(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    // Lets a reply that does not start with "HTTP/" reach OnBodyBytes, which
    // tells a cut-off reply from a broken status line.
    SetOption(easy, CURLOPT_HTTP09_ALLOWED, 1L);
    SetOption(easy, CURLOPT_NOSIGNAL, 1L);
    SetOption(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    SetOption(easy, CURLOPT_ERRORBUFFER, errorText);
    SetOption(easy, CURLOPT_HEADERFUNCTION, OnHeaderLine);
    SetOption(easy, CURLOPT_HEADERDATA, &transfer);
    SetOption(easy, CURLOPT_WRITEFUNCTION, OnBodyBytes);
    SetOption(easy, CURLOPT_WRITEDATA, &transfer);
    SetOption(easy, CURLOPT_PREREQFUNCTION, OnConnected);
    SetOption(easy, CURLOPT_PREREQDATA, &transfer);
}

void CheckMulti(CURLMcode code) {
    if (code != CURLM_OK) {
        throw HttpClientError(std::string("HTTP error: ") + curl_multi_strerror(code));
    }
}

// Runs the transfer to its end, or until a callback or the stall limit stops
// it (transfer.failure then says why). Returns curl's result.
CURLcode Perform(CURLM* multi, CURL* easy, Transfer& transfer,
                 std::chrono::milliseconds stallTimeout) {
    CheckMulti(curl_multi_add_handle(multi, easy));
    // Also drops the handle's pointers to this call's locals.
    struct Detach {
        CURLM* multi;
        CURL* easy;
        ~Detach() {
            curl_multi_remove_handle(multi, easy);
            curl_easy_reset(easy);
        }
    } detach{multi, easy};

    for (;;) {
        int running = 0;
        CheckMulti(curl_multi_perform(multi, &running));
        if (running == 0 || !transfer.failure.empty()) {
            break;
        }
        int waitMs = kMaxPollMs;
        if (transfer.connected) {
            const auto idle = Clock::now() - transfer.lastActivity;
            if (idle >= stallTimeout) {
                transfer.failure =
                    "No data received from the server for " + DurationText(stallTimeout);
                return CURLE_OK;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(stallTimeout - idle);
            waitMs = static_cast<int>(std::clamp<long long>(left.count(), 1, kMaxPollMs));
        }
        int events = 0;
        CheckMulti(curl_multi_poll(multi, nullptr, 0, waitMs, &events));
        // Any byte on the socket counts, even one curl keeps back as part of
        // an unfinished line.
        if (events > 0 && transfer.connected) {
            transfer.lastActivity = Clock::now();
        }
    }

    CURLcode result = CURLE_OK;
    int pending = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &pending)) {
        if (message->msg == CURLMSG_DONE) {
            result = message->data.result;
        }
    }
    return result;
}

}  // namespace

void HttpClient::Get(const std::string& url, std::string& stream) {
    const ParsedUrl parsed = ParseUrl(url);
    const std::size_t sizeBefore = stream.size();
    try {
        Transfer transfer(stream, limits_.maxBodyBytes);
        const HeaderList headers = BuildHeaderList(headers_);
        curl_easy_reset(handles_->easy);
        handles_->errorText[0] = '\0';
        Configure(handles_->easy, parsed, headers.get(), transfer, limits_, handles_->errorText);
        const CURLcode result =
            Perform(handles_->multi, handles_->easy, transfer, limits_.stallTimeout);

        if (!transfer.failure.empty()) {
            throw HttpClientError(transfer.failure);
        }
        switch (result) {
            case CURLE_OK:
                return;
            case CURLE_GOT_NOTHING:
                // Closed before a complete status line: an empty page.
                return;
            case CURLE_PARTIAL_FILE:
                // Cut short of its Content-Length: what came is the page. A
                // chunked body cut short is a broken chunk instead.
                if (!transfer.chunked) {
                    return;
                }
                [[fallthrough]];
            default:
                ThrowFor(result, parsed, transfer, handles_->errorText);
        }
    } catch (...) {
        stream.resize(sizeBefore);
        throw;
    }
}
