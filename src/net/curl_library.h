// SPDX-License-Identifier: GPL-3.0-or-later
// libcurl loaded when the first download needs it rather than at start: the program does not link
// it, so starting the window costs neither its loading nor that of the libraries it pulls in.
#pragma once

#ifndef CURLINC_CURL_H
#error "include <curl/curl.h> before net/curl_library.h; only src/net/*.cpp may"
#endif

#include <optional>
#include <string>

// The libcurl functions a transfer calls, resolved from a loaded library. It holds addresses only;
// it neither loads nor initialises the library (OpenCurlLibrary and LoadSharedCurl do). Its types
// are libcurl's own, so only net's .cpp files, which include libcurl's header first, see it.
struct CurlFunctions {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_setopt) multiSetopt = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_socket_action) multiSocketAction = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_strerror) multiStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

// Either every function, or (in `failure`, worded for the user) why there are none.
struct CurlLoad {
    std::optional<CurlFunctions> functions;
    std::string failure;
};

// The shared library the program uses, by its versioned name: the one the run-time package
// installs, so no development package is needed to find it.
inline constexpr const char* kCurlSoname = "libcurl.so.4";

// Loads the shared library `soname` and resolves every function of CurlFunctions from it. On
// success the library stays loaded for the rest of the process, so the addresses stay valid; on
// failure it is unloaded again. Does not initialise libcurl.
CurlLoad OpenCurlLibrary(const char* soname);

// libcurl for the program's downloads: the first successful call loads kCurlSoname and runs
// curl_global_init once; later calls return the same functions at once. After a failure the next
// call tries again (libcurl may have been installed meanwhile).
CurlLoad LoadSharedCurl();
