/*
 * Loads a URL through the HTTP client with a disk cache in front of it. The public loaders lead to
 * Begin, which normalises the address, derives the text that identifies the request and decides
 * whether its cache file is read, written or left alone. Begin hands WaitLoad to a Coroutiner;
 * that routine polls the request, fills in the public state and calls EndLoad, which saves the
 * body before the handler runs. A usable cached copy takes the same route as a local file. The
 * cache folder is one setting shared by all loads.
 */
#include "net/web/WWWHelper.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "net/web/Coroutiner.h"
#include "net/web/IOUtility.h"
#include "platform/app/Application.h"
#include "platform/app/FileUtil.h"
#include "platform/app/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/Time.h"

namespace qv {
namespace fs = std::filesystem;
namespace {

// The longest file name the file systems the game runs on take.
constexpr std::size_t kMaxFileNameBytes = 255;

std::string Slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string DefaultFolder() {
    // Settled at the first call: whether an Application exists at that moment decides the folder
    // for the rest of the process.
    static const std::string folder = [] {
        const Application* app = Application::Current();
        const fs::path base = app ? app->TemporaryCachePath() : fs::temp_directory_path() / "quorvel";
        return Slashes(fs::absolute(base / WWWHelper::CATCHPATH).string());
    }();
    return folder;
}

std::string& CurrentFolder() {
    static std::string folder = DefaultFolder();
    return folder;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithIgnoringCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The file name of a path-like text without its extension ("http://h/a/b.png" -> "b").
std::string Stem(const std::string& text) {
    const std::string name = text.substr(text.find_last_of("/\\") == std::string::npos ? 0 : text.find_last_of("/\\") + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void RequireUrl(const std::string& url) {
    if (url.empty()) throw std::invalid_argument("url");
}

}  // namespace

// ---- addresses and cache files ------------------------------------------------------------------

std::string WWWHelper::GetFullUrl(const std::string& url) {
    RequireUrl(url);
    std::error_code ec;
    if (fs::is_regular_file(url, ec)) return "file://" + Slashes(fs::absolute(url, ec).string());
    return Slashes(url);
}

std::string WWWHelper::GetUrlInfo(const std::string& url, const std::optional<WWWForm>& form) {
    if (!form || form->contentType.empty()) return url;
    if (form->contentType == "application/x-www-form-urlencoded") return url + "[" + form->Body() + "]";
    if (form->contentType.rfind("multipart/form-data", 0) == 0) return url + "[Post Binary]";
    return url;
}

std::optional<fs::path> WWWHelper::GetCacheFile(const std::string& info) {
    if (StartsWithIgnoringCase(info, "file://") || EndsWith(info, "[Post Binary]")) return std::nullopt;
    std::string name = crypto::Base64Encode(crypto::Md5(info));
    // Base64 can produce '/', which would split the name into folders.
    std::replace(name.begin(), name.end(), '/', '-');
    // Drops the appended form text before looking for an extension. Without a bracket rfind gives
    // npos and substr keeps the whole text.
    const std::string base = info.substr(0, info.rfind('['));
    const std::string lastSegment = base.substr(base.find_last_of("/\\") == std::string::npos ? 0 : base.find_last_of("/\\") + 1);
    if (const auto dot = lastSegment.rfind('.'); dot != std::string::npos) {
        const std::string extension = lastSegment.substr(dot);
        // An extension too long for one file name is left off: the body is still cached.
        if (std::none_of(extension.begin(), extension.end(), IOUtility::IsForbiddenInFileName) &&
            name.size() + extension.size() <= kMaxFileNameBytes)
            name += extension;
    }
    return fs::path(cacheFolder()) / name;
}

std::string WWWHelper::GetAssetName(const std::string& info) {
    const auto bracket = info.rfind('[');
    if (bracket == std::string::npos) return Stem(info);
    return Stem(info.substr(0, bracket)) + info.substr(bracket);
}

std::string WWWHelper::cacheFolder() { return CurrentFolder(); }

void WWWHelper::cacheFolder(const std::string& folder) {
    if (folder.find_first_not_of(" \t\r\n") == std::string::npos) {
        Log::Info("Set cache folder to default '" + DefaultFolder() + "'.");
        CurrentFolder() = DefaultFolder();
        return;
    }
    // Throws before the assignment, so a refused folder leaves the current one in place.
    IOUtility::CheckCreatable(folder, true);
    CurrentFolder() = folder;
}

void WWWHelper::ClearCache(bool ancestor) { IOUtility::Delete(cacheFolder(), ancestor); }

// Goes through the same steps as Begin, so both arrive at the same file name. The result is only a
// path; the file need not exist.
std::optional<fs::path> WWWHelper::RetrieveCache(const WWWOption& option) {
    return GetCacheFile(GetUrlInfo(GetFullUrl(option.url), option.form));
}

void WWWHelper::DeleteCache(const WWWOption& option) {
    if (auto file = RetrieveCache(option)) {
        std::error_code ec;
        fs::remove(*file, ec);
    }
}

// A failed save is only logged: the body is already in memory and the load still counts as
// successful.
void WWWHelper::SaveCache(const fs::path& file, const std::string& bytes) const {
    if (!EnsureDirectory(file.parent_path()) || !WriteFileAtomically(file, bytes))
        Log::Warning("WWWHelper " + info + " failed to save cache.\ncould not write " + file.string());
}

// ---- loads ---------------------------------------------------------------------------------------

WWWHelper::Ptr WWWHelper::Begin(WWWOption option, Completion completion) {
    auto load = std::make_shared<WWWHelper>();
    load->url = GetFullUrl(option.url);
    load->info = GetUrlInfo(load->url, option.form);
    load->time = std::chrono::system_clock::now();
    std::optional<fs::path> file = GetCacheFile(load->info);
    std::optional<WWWForm> form = option.form;
    // From here on, file means "save the body there": each branch that resets it turns saving off
    // for this load.
    if (file) {
        std::error_code ec;
        const bool exists = fs::is_regular_file(*file, ec);
        bool fresh = exists && option.cache == CacheSpan::zero();
        // Only a positive span ages a copy (a negative one is never read, and its far end
        // would overflow the clock's arithmetic).
        if (exists && !fresh && option.cache > CacheSpan::zero()) {
            // A write time that cannot be read sets ec, and the copy then counts as stale and is
            // fetched again.
            const auto written = std::chrono::file_clock::to_sys(fs::last_write_time(*file, ec));
            fresh = !ec && std::chrono::duration_cast<CacheSpan>(load->time - written) < option.cache;  // in the span's unit: no overflow
        }
        if (fresh) {
            // The load now reads the cached copy, so there is no form to post. Saving is turned
            // off as well: writing the copy back would renew its write time, and it would never
            // grow old.
            load->url = GetFullUrl(file->string());
            form.reset();
            file.reset();
        } else if (option.cache < CacheSpan::zero() && !exists) {
            file.reset();
        }
    }
    // Start runs the first step before it returns. A sync load never suspends, so its handler has
    // already run by the time Begin returns; handlers should use the load passed to them, not the
    // returned pointer.
    Coroutiner::Start(load->WaitLoad(std::move(form), option.timeout, option.sync, std::move(file), std::move(completion)));
    return load;
}

void WWWHelper::Step(const http::RequestPtr& request, float elapsed, float timeout) {
    progress = request->Progress();
    // A time-out of zero or less means no limit.
    if (timeout > 0 && elapsed > timeout) error = "Loading timeout.";
}

Routine WWWHelper::WaitLoad(std::optional<WWWForm> form, float timeout, bool sync, std::optional<fs::path> cacheFile,
                            Completion completion) {
    // Keeps the load alive across suspensions even if the caller dropped its pointer.
    auto self = shared_from_this();
    // A sync load holds the frame, whose clock then stands still: it is timed on the wall clock.
    const float started = Time::realtimeSinceStartup();
    const auto wallStart = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return sync ? std::chrono::duration<float>(std::chrono::steady_clock::now() - wallStart).count()
                    : Time::realtimeSinceStartup() - started;
    };
    http::RequestOptions options;
    options.url = url;
    if (form) {
        options.post = true;
        options.body = form->Body();
        options.contentType = form->contentType;
    }
    const http::RequestPtr request = http::HttpClient::Start(std::move(options));
    // error can also be set between frames by Cancel, which ends the loop at the next step.
    while (!request->IsDone() && !error) {
        Step(request, elapsed(), timeout);
        if (error) break;
        // The pause keeps a sync load from spinning at full speed while the worker transfers.
        if (sync) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else co_await NextFrame{};
    }
    // A failure reported by the transfer replaces any time-out or cancel text. A transfer that
    // finished without one clears that text, so a Cancel made just as the body arrives does not
    // spoil a complete load.
    if (const std::string failure = request->Error(); !failure.empty() && failure != "Request aborted") error = failure;
    else if (request->IsDone()) error.reset();
    data = request->Body();
    duration = std::chrono::duration<float>(std::chrono::system_clock::now() - time).count();
    progress = request->Progress();
    // Set before EndLoad, so the handler sees a finished load and a Cancel from inside it does
    // nothing.
    isDone = true;
    EndLoad(request, cacheFile, completion);
}

void WWWHelper::EndLoad(const http::RequestPtr& request, const std::optional<fs::path>& cacheFile,
                        const Completion& completion) {
    // Only a load without error is saved, so a failed refresh leaves the older copy intact.
    if (cacheFile && !error) SaveCache(*cacheFile, data);
    struct Release {  // whatever the handler does, the transfer is let go and a failure reported
        const WWWHelper& load;
        const http::RequestPtr& request;
        ~Release() {
            request->Abort();
            // Read after the handler has returned, so a handler that resets error also silences
            // this warning.
            if (load.error) Log::Warning("WwwLoader " + load.info + " has error: " + *load.error);
        }
    } release{*this, request};
    completion(*this, !error);
}

void WWWHelper::Cancel() {
    // Only marks the load: WaitLoad notices the text on its next step, and the handler still runs.
    if (!isDone && !error) error = "Loading is canceled.";
}

// The handler is optional and is not told of success, so it has to look at the load's error
// itself.
WWWHelper::Ptr WWWHelper::Post(WWWOption option, Handler handler) {
    // A negative span: the reply never comes from the cache and is saved only where an earlier
    // load left a copy.
    option.cache = CacheSpan::min();
    // Overrides the caller's choice, so a post never holds the frame.
    option.sync = false;
    return Begin(std::move(option), [handler = std::move(handler)](WWWHelper& load, bool) {
        if (handler) handler(load);
    });
}

WWWHelper::Ptr WWWHelper::LoadText(WWWOption option, TextHandler handler) {
    if (!handler) throw std::invalid_argument("handler");
    return Begin(std::move(option), [handler = std::move(handler)](WWWHelper& load, bool ok) {
        // The text belongs to the load, so a handler must copy what it wants to keep beyond the
        // load's life. Null marks a failure, even if data holds part of a body.
        handler(load, ok ? &load.data : nullptr);
    });
}

WWWHelper::Ptr WWWHelper::LoadBytes(WWWOption option, TextHandler handler) { return LoadText(std::move(option), std::move(handler)); }

}  // namespace qv
