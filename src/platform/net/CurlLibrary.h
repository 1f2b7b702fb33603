#pragma once
// CurlLibrary: the HTTP library's calls, reached through a table filled by dlopen when the HTTP
// worker starts, on the worker's thread, instead of linked in. libcurl and the TLS, Kerberos, LDAP and SSH libraries it pulls in
// cost every start several megabytes and milliseconds, though a session makes its first request
// late (a result screen) or never. The headers still give the types and constants; the package
// still depends on the library.
//
// Only the HTTP worker (HttpClient.cpp) uses it.

#include <curl/curl.h>

#include <thread>

namespace qv::http {

struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    /// Opens the library and resolves every call, once (thread-safe); the library stays open
    /// until the process ends. Null when it or one of its calls is missing: every request then
    /// fails with Failure() in its error, which its caller logs.
    static const CurlLibrary* Get();
    /// Why Get() returned null; empty when it did not.
    static const char* Failure();
    /// The thread that opened the library (the first to call Get()).
    static std::thread::id OpenedOn();
};

}  // namespace qv::http
