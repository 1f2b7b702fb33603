#pragma once
// WWWHelper: one load of a URL (a web address or a local file), optionally posting a form, with
// progress, an optional time-out and an on-disk cache of bodies keyed by the request. A load is
// a wait object; it is stepped once per frame by a Coroutiner, and its handler runs on the main
// thread when it is done. The transfer itself runs on the HTTP worker, never on the frame.
//
// Cache policy (WWWOption::cache, a signed span): zero uses any cached copy for ever, a positive
// span uses a copy younger than the span and refreshes an older one, a negative span never reads
// the cache and only refreshes a copy that already exists. Post() uses the most negative span.
// Local files and multipart posts are never cached. Cache files are written whole or not at all
// (temporary file and rename), so a killed game never leaves a half body served later as good.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/http/FormFields.h"
#include "platform/net/HttpRequest.h"
#include "platform/scene/Routine.h"

namespace qv {

/// A form of text fields: "application/x-www-form-urlencoded".
struct WWWForm {
    FormFields fields;
    /// Set for a form with non-text parts (not built by the game; never cached).
    std::string contentType = "application/x-www-form-urlencoded";
    std::string Body() const { return EncodeForm(fields); }
};

/// A span in 100-nanosecond ticks.
using CacheSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

struct WWWOption {
    std::string url;
    std::optional<WWWForm> form;
    float timeout = 0;
    CacheSpan cache{0};
    bool sync = false;

    WWWOption(std::string address) : url(std::move(address)) {}  // a bare URL: all defaults
    WWWOption(const char* address) : url(address) {}
};

class WWWHelper : public std::enable_shared_from_this<WWWHelper> {
public:
    static constexpr const char* CATCHPATH = "QuorvelWWW/WWWHelper";
    using Ptr = std::shared_ptr<WWWHelper>;
    using Handler = std::function<void(WWWHelper& load)>;
    using TextHandler = std::function<void(WWWHelper& load, const std::string* text)>;

    // ---- loads (main thread) --------------------------------------------------------------------
    static Ptr Post(WWWOption option, Handler handler = {});
    static Ptr LoadText(WWWOption option, TextHandler handler);
    /// The body as bytes (in a std::string).
    static Ptr LoadBytes(WWWOption option, TextHandler handler);

    // ---- the load's state -------------------------------------------------------------------
    std::string url;
    std::string info;
    std::chrono::system_clock::time_point time;
    float duration = 0;
    float progress = 0;
    std::optional<std::string> error;
    bool isDone = false;
    std::string data;
    bool keepWaiting() const { return !isDone; }
    /// Sets "Loading is canceled." unless the load is done or has an error already.
    void Cancel();

    // ---- cache and addresses ------------------------------------------------------------------
    static std::string cacheFolder();
    /// Blank restores the default (logged); an invalid folder throws std::invalid_argument.
    static void cacheFolder(const std::string& folder);
    static void ClearCache(bool ancestor = false);
    static void DeleteCache(const WWWOption& option);
    static std::optional<std::filesystem::path> RetrieveCache(const WWWOption& option);
    static std::optional<std::filesystem::path> GetCacheFile(const std::string& info);
    static std::string GetFullUrl(const std::string& url);
    static std::string GetUrlInfo(const std::string& url, const std::optional<WWWForm>& form);
    static std::string GetAssetName(const std::string& info);

private:
    using Completion = std::function<void(WWWHelper& load, bool ok)>;
    static Ptr Begin(WWWOption option, Completion completion);
    Routine WaitLoad(std::optional<WWWForm> form, float timeout, bool sync,
                     std::optional<std::filesystem::path> cacheFile, Completion completion);
    void Step(const http::RequestPtr& request, float elapsed, float timeout);
    void EndLoad(const http::RequestPtr& request, const std::optional<std::filesystem::path>& cacheFile,
                 const Completion& completion);
    void SaveCache(const std::filesystem::path& file, const std::string& bytes) const;
};

}  // namespace qv
