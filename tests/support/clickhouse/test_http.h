// SPDX-License-Identifier: GPL-3.0-or-later
// A plain GET or POST for the real-engine tests, made with libcurl directly: it reaches the
// ClickHouse server and its TLS front before the program's own client is put to them. It keeps
// no connection and follows no redirect.
#pragma once

#include <string>

struct TestHttpRequest {
    std::string url;
    bool post = false;
    std::string body;       // sent when post
    std::string caFile;     // the only CA trusted for https (the system's store otherwise)
    std::string connectTo;  // "host:port:connect-host:connect-port", as libcurl's CONNECT_TO
};

struct TestHttpReply {
    int curlCode = 0;   // CURLcode; 0 when the transfer worked
    std::string error;  // libcurl's error text when it did not
    long status = 0;
    std::string headers;  // the reply's header lines as they came
    std::string body;
};

TestHttpReply TestHttp(const TestHttpRequest& request);
