// SPDX-License-Identifier: GPL-3.0-or-later
// Loading libcurl with dlopen on first use: the functions resolved by name, the library
// initialised once.
// libcurl's header first: the net header below uses its types.
#include <curl/curl.h>

#include "net/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace {

// dlerror's text, which says which file or symbol failed and why.
std::string LastLoaderError() {
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}

template <typename Function>
bool Resolve(void* library, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    return slot != nullptr;
}

bool ResolveAll(void* library, CurlFunctions& f) {
    return Resolve(library, "curl_global_init", f.globalInit) &&
           Resolve(library, "curl_easy_init", f.easyInit) &&
           Resolve(library, "curl_easy_cleanup", f.easyCleanup) &&
           Resolve(library, "curl_easy_setopt", f.easySetopt) &&
           Resolve(library, "curl_easy_getinfo", f.easyGetinfo) &&
           Resolve(library, "curl_easy_strerror", f.easyStrerror) &&
           Resolve(library, "curl_multi_init", f.multiInit) &&
           Resolve(library, "curl_multi_cleanup", f.multiCleanup) &&
           Resolve(library, "curl_multi_setopt", f.multiSetopt) &&
           Resolve(library, "curl_multi_add_handle", f.multiAddHandle) &&
           Resolve(library, "curl_multi_remove_handle", f.multiRemoveHandle) &&
           Resolve(library, "curl_multi_socket_action", f.multiSocketAction) &&
           Resolve(library, "curl_multi_info_read", f.multiInfoRead) &&
           Resolve(library, "curl_multi_strerror", f.multiStrerror) &&
           Resolve(library, "curl_slist_append", f.slistAppend) &&
           Resolve(library, "curl_slist_free_all", f.slistFreeAll);
}

std::string NotLoaded(const char* soname, const std::string& why) {
    return std::string("The HTTP library ") + soname + " could not be loaded: " + why;
}

}  // namespace

CurlLoad OpenCurlLibrary(const char* soname) {
    // Local: libcurl's own symbols must not stand in for those of other libraries.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return {std::nullopt, NotLoaded(soname, LastLoaderError())};
    }
    CurlFunctions functions;
    if (!ResolveAll(library, functions)) {
        std::string failure = NotLoaded(soname, LastLoaderError());
        dlclose(library);
        return {std::nullopt, std::move(failure)};
    }
    return {functions, {}};
}

CurlLoad LoadSharedCurl() {
    static std::mutex mutex;
    static std::optional<CurlFunctions> loaded;
    const std::lock_guard lock(mutex);
    if (loaded) {
        return {loaded, {}};
    }
    CurlLoad opened = OpenCurlLibrary(kCurlSoname);
    if (!opened.functions) {
        return opened;
    }
    if (const CURLcode init = opened.functions->globalInit(CURL_GLOBAL_DEFAULT); init != CURLE_OK) {
        // The library stays loaded (unloading what has half set itself up is not safe), but it is
        // not used; the next download tries the initialisation again.
        return {std::nullopt,
                std::string("The HTTP library ") + kCurlSoname +
                    " could not be initialised: " + opened.functions->easyStrerror(init)};
    }
    loaded = opened.functions;
    return opened;
}
