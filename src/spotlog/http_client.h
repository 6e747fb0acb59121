// A small blocking HTTP/1.1 GET client over libcurl, made to send exactly the
// request the spot database query needs and to apply the program's reply rules.
// It speaks plain http only: no TLS, no proxy, no redirects, no kept
// connections, no compression, no cookies, no retries.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A failure the HTTP client reports itself: a status other than 200, a reply it
// cannot read, a stalled server, a body over the size limit, a URL it cannot
// send. The message is meant for the user.
class HttpClientError : public std::runtime_error {
  public:
    using runtime_error::runtime_error;
};

// A failure of the socket layer beneath the client: the host name does not
// resolve, the connection is refused or not made in time, the request cannot be
// sent.
class SocketError : public std::runtime_error {
  public:
    using runtime_error::runtime_error;
};

struct HttpClientLimits {
    // Resolving the host and making the TCP connection together.
    std::chrono::milliseconds connectTimeout{3000};
    // Once connected: the longest time the server may send nothing at all.
    std::chrono::milliseconds stallTimeout{30000};
    // The most body bytes one GET accepts.
    std::size_t maxBodyBytes = 64u << 20;
};

// One client may run any number of GETs, one after the other, each on a fresh
// connection. Not for use from two threads at once.
class HttpClient {
  public:
    explicit HttpClient(HttpClientLimits limits = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Adds a request header line "name: value", sent after Host in the order
    // added. Throws std::invalid_argument for a name that is empty or holds a
    // colon, blank or control byte, or a value holding CR or LF.
    void AddHeader(std::string name, std::string value);

    // GETs an "http://host[:port]/path?query" URL and appends the reply body to
    // `stream`. The path and query go out byte for byte as given; a "#..."
    // fragment is not sent. The request carries Host, the added headers and
    // "Connection: close", nothing else. A URL of another scheme, without a
    // host, or with a blank or control byte in it is refused with
    // HttpClientError "Invalid URL: <url>" before anything is sent.
    //
    // Reply rules: only status 200 is accepted, anything else (redirects too)
    // throws HttpClientError "Unexpected response status code: N" without
    // reading the body. The body is decoded from chunked coding, else limited
    // by Content-Length, else read to the close. A body cut short of its
    // Content-Length is kept without complaint; a server that closes before a
    // complete status line gives an empty body without complaint.
    //
    // Throws HttpClientError for the client's own failures and SocketError for
    // those of the socket layer. When it throws, `stream` is left as it was.
    void Get(const std::string& url, std::string& stream);

  private:
    struct Handles;

    HttpClientLimits limits_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::unique_ptr<Handles> handles_;
};
