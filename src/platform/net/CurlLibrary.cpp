/*
 * Loads libcurl at run time and fills a table of its functions. The first call to any of the three
 * accessors runs Open through a function-local static; later calls read the same stored result,
 * whether it was success or failure, so a failed load is not retried.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

namespace qv::http {
namespace {

// The library's file name for the ABI the headers describe (version 4 since 2006).
constexpr const char* kLibraryName = "libcurl.so.4";

struct Opened {
    CurlLibrary calls;
    bool ok = false;
    std::string failure;
    // The initialiser runs where Open creates this object, so it records the thread that does the
    // loading.
    std::thread::id openedOn = std::this_thread::get_id();
};

template <typename Call>
bool Resolve(void* handle, const char* name, Call& call, std::string& failure) {
    call = reinterpret_cast<Call>(dlsym(handle, name));
    // Keeps only the first missing name; later failures leave the text alone.
    if (!call && failure.empty()) failure = std::string(kLibraryName) + " has no " + name;
    return call != nullptr;
}

Opened Open() {
    Opened opened;
    // RTLD_NOW binds the library's symbols here, so an unresolved one fails the open instead of a
    // later call. RTLD_LOCAL keeps them out of the lookup of libraries loaded afterwards.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        opened.failure = std::string("cannot open ") + kLibraryName + (why ? std::string(" (") + why + ")" : "");
        return opened;
    }
    CurlLibrary& c = opened.calls;
    std::string& f = opened.failure;
    bool ok = Resolve(handle, "curl_global_init", c.global_init, f);
    // Resolve stands left of && so that it runs even after an earlier failure, while ok stays
    // false once any name is missing.
    ok = Resolve(handle, "curl_easy_init", c.easy_init, f) && ok;
    ok = Resolve(handle, "curl_easy_setopt", c.easy_setopt, f) && ok;
    ok = Resolve(handle, "curl_easy_getinfo", c.easy_getinfo, f) && ok;
    ok = Resolve(handle, "curl_easy_perform", c.easy_perform, f) && ok;
    ok = Resolve(handle, "curl_easy_cleanup", c.easy_cleanup, f) && ok;
    ok = Resolve(handle, "curl_easy_strerror", c.easy_strerror, f) && ok;
    ok = Resolve(handle, "curl_multi_init", c.multi_init, f) && ok;
    ok = Resolve(handle, "curl_multi_add_handle", c.multi_add_handle, f) && ok;
    ok = Resolve(handle, "curl_multi_remove_handle", c.multi_remove_handle, f) && ok;
    ok = Resolve(handle, "curl_multi_perform", c.multi_perform, f) && ok;
    ok = Resolve(handle, "curl_multi_poll", c.multi_poll, f) && ok;
    ok = Resolve(handle, "curl_multi_wakeup", c.multi_wakeup, f) && ok;
    ok = Resolve(handle, "curl_multi_info_read", c.multi_info_read, f) && ok;
    ok = Resolve(handle, "curl_multi_cleanup", c.multi_cleanup, f) && ok;
    ok = Resolve(handle, "curl_slist_append", c.slist_append, f) && ok;
    ok = Resolve(handle, "curl_slist_free_all", c.slist_free_all, f) && ok;
    if (!ok) return opened;  // the handle stays open: nothing is gained by closing it
    opened.ok = true;
    return opened;
}

const Opened& Library() {
    static const Opened opened = Open();
    return opened;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() { return Library().ok ? &Library().calls : nullptr; }

// The text lives in the static result, so the caller must not free it.
const char* CurlLibrary::Failure() { return Library().failure.c_str(); }

std::thread::id CurlLibrary::OpenedOn() { return Library().openedOn; }

}  // namespace qv::http
