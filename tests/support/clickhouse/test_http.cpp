// SPDX-License-Identifier: GPL-3.0-or-later
// The real-engine tests' own HTTP requests, through libcurl's easy interface.
#include "support/clickhouse/test_http.h"

#include <curl/curl.h>

#include <memory>

namespace {

// Serves both the body and the header lines; returning the whole size tells libcurl all was taken,
// and any other count would end the transfer with an error.
size_t Collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

}  // namespace

TestHttpReply TestHttp(const TestHttpRequest& request) {
    TestHttpReply reply;
    // The handle is cleaned up on every return.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   curl_easy_cleanup);
    curl_slist* connectTo = nullptr;
    if (!request.connectTo.empty()) {
        connectTo = curl_slist_append(nullptr, request.connectTo.c_str());
    }
    // The buffer stays empty when the transfer works, and it must outlive curl_easy_perform, which
    // writes into it.
    char error[CURL_ERROR_SIZE] = "";
    CURL* const h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    // Without signals for its timeouts, libcurl can be used from any thread of the test.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, Collect);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &reply.headers);
    if (request.post) {
        // libcurl reads the body from this pointer during perform; the size is given too, so zero
        // bytes in the body are sent.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    if (!request.caFile.empty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, request.caFile.c_str());
        // Clearing CAPATH leaves `caFile` as the only source of trust, with no system folder of
        // certificates as well.
        curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    }
    if (connectTo != nullptr) {
        curl_easy_setopt(h, CURLOPT_CONNECT_TO, connectTo);
    }
    reply.curlCode = curl_easy_perform(h);
    reply.error = error;
    // The status stays 0 when no reply came, for example when the TLS handshake was refused.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    // Freeing a null list does nothing, so a request without `connectTo` needs no test here.
    curl_slist_free_all(connectTo);
    return reply;
}
