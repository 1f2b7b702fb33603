#include "platform/net/HttpClient.h"


#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/net/CurlLibrary.h"

namespace qv::http {
namespace {

/// The opened library; only reached once CurlLibrary::Get() has been checked.
const CurlLibrary& Curl() { return *CurlLibrary::Get(); }

struct Transfer {
    RequestPtr request;
    Completion done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<HttpRequest*>(user)->AppendBody(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    static_cast<HttpRequest*>(user)->AddHeaderLine(std::string(data, size * count));
    return size * count;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* request = static_cast<HttpRequest*>(user);
    if (dlTotal > 0) request->SetProgress(static_cast<float>(dlNow) / static_cast<float>(dlTotal) * 0.999f);
    return request->AbortRequested() ? 1 : 0;  // non-zero makes curl stop the transfer
}

void Configure(CURL* easy, const RequestOptions& options, char* errorText) {
    Curl().easy_setopt(easy, CURLOPT_URL, options.url.c_str());
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Only web and local-file addresses; a redirect may not switch to a local file.
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 20000L);
    if (options.timeoutMs > 0) Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    if (options.post) {
        Curl().easy_setopt(easy, CURLOPT_POST, 1L);
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body.size()));
        Curl().easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, options.body.c_str());
    }
}

std::string Unavailable() { return std::string("HTTP library unavailable: ") + CurlLibrary::Failure(); }

std::string ErrorOf(CURLcode code, const char* errorText) {
    if (code == CURLE_OK) return {};
    if (code == CURLE_ABORTED_BY_CALLBACK) return "Request aborted";
    return errorText[0] ? errorText : Curl().easy_strerror(code);
}

// The worker opens the library itself (dlopen of libcurl and the TLS, Kerberos and LDAP
// libraries behind it takes several milliseconds), so no frame waits for it. It is never
// destroyed: the process's exit stops it through Shutdown(), registered twice with atexit. Once
// as the worker is made, so an exit during the opening waits for it instead of unloading the
// libraries under it; and once by the worker after the library's set-up, which registers the TLS
// library's own clean-up: handlers run last-registered first, so transfers stop before it.
class Worker {
public:
    static Worker& Get() {
        static Worker* worker = new Worker;
        return *worker;
    }

    RequestPtr Start(RequestOptions options, Completion done) {
        auto request = std::make_shared<HttpRequest>(std::move(options));
        std::unique_lock lock(m_Mutex);
        if (m_Opened && !m_Multi) {  // no HTTP library: the request fails at once, with the reason
            lock.unlock();
            request->Finish(0, Unavailable());
            if (done) done(request);
            return request;
        }
        m_Queued.push_back({request, std::move(done)});
        ++m_InFlight;
        if (m_Multi) Curl().multi_wakeup(m_Multi);  // still opening: the queue is read once it is open
        return request;
    }

    /// Waits until the worker has opened the library; true when it is there.
    bool WaitOpened() {
        std::unique_lock lock(m_Mutex);
        m_OpenedChanged.wait(lock, [this] { return m_Opened; });
        return m_Multi != nullptr;
    }

    int InFlight() {
        std::lock_guard lock(m_Mutex);
        return m_InFlight;
    }

private:
    Worker() {
        std::atexit([] { Get().Shutdown(); });
        m_Thread = std::thread([this] { Run(); });
    }

    /// Stops the worker and closes its multi handle; the second call does nothing.
    void Shutdown() {
        std::lock_guard shutting(m_ShutdownMutex);
        if (m_ShutDown) return;
        m_ShutDown = true;
        m_Stop.store(true);
        {
            std::lock_guard lock(m_Mutex);
            if (m_Multi) Curl().multi_wakeup(m_Multi);
        }
        if (m_Thread.joinable()) m_Thread.join();
        if (m_Multi) Curl().multi_cleanup(m_Multi);
    }

    /// On the worker: opens the library; the requests queued meanwhile fail when it is missing.
    bool Open() {
        CURLM* multi = nullptr;
        if (CurlLibrary::Get()) {
            Curl().global_init(CURL_GLOBAL_DEFAULT);
            multi = Curl().multi_init();
            std::atexit([] { Get().Shutdown(); });
        }
        std::deque<std::pair<RequestPtr, Completion>> failed;
        {
            std::lock_guard lock(m_Mutex);
            m_Multi = multi;
            m_Opened = true;
            if (!m_Multi) {
                failed.swap(m_Queued);
                m_InFlight = 0;
            }
        }
        m_OpenedChanged.notify_all();
        for (auto& [request, done] : failed) {
            request->Finish(0, Unavailable());
            if (done) done(request);
        }
        return m_Multi != nullptr;
    }

    void Run() {
        if (!Open()) return;
        while (!m_Stop.load()) {
            AddQueued();
            int running = 0;
            Curl().multi_perform(m_Multi, &running);
            CollectFinished();
            AbortRequested();
            Curl().multi_poll(m_Multi, nullptr, 0, 100, nullptr);
        }
        // Quitting: the rest is dropped without completions (their receivers are going away).
        for (auto& [easy, transfer] : m_Active) {
            transfer.done = nullptr;
            Complete(transfer, 0, "Request aborted");
        }
    }

    void AddQueued() {
        std::deque<std::pair<RequestPtr, Completion>> queued;
        {
            std::lock_guard lock(m_Mutex);
            queued.swap(m_Queued);
        }
        for (auto& [request, done] : queued) {
            Transfer transfer{request, std::move(done)};
            transfer.easy = Curl().easy_init();
            HttpRequest* raw = request.get();
            Configure(transfer.easy, request->Options(), nullptr);
            if (request->Options().post) {
                const std::string type = "Content-Type: " + request->Options().contentType;
                transfer.headers = Curl().slist_append(nullptr, type.c_str());
                Curl().easy_setopt(transfer.easy, CURLOPT_HTTPHEADER, transfer.headers);
            }
            Curl().easy_setopt(transfer.easy, CURLOPT_WRITEFUNCTION, OnBody);
            Curl().easy_setopt(transfer.easy, CURLOPT_WRITEDATA, raw);
            Curl().easy_setopt(transfer.easy, CURLOPT_HEADERFUNCTION, OnHeader);
            Curl().easy_setopt(transfer.easy, CURLOPT_HEADERDATA, raw);
            Curl().easy_setopt(transfer.easy, CURLOPT_NOPROGRESS, 0L);
            Curl().easy_setopt(transfer.easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
            Curl().easy_setopt(transfer.easy, CURLOPT_XFERINFODATA, raw);
            CURL* easy = transfer.easy;
            auto [it, added] = m_Active.emplace(easy, std::move(transfer));
            Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, it->second.errorText);
            Curl().multi_add_handle(m_Multi, easy);
        }
    }

    void CollectFinished() {
        int left = 0;
        while (CURLMsg* message = Curl().multi_info_read(m_Multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const auto it = m_Active.find(message->easy_handle);
            if (it == m_Active.end()) continue;
            long status = 0;
            Curl().easy_getinfo(it->second.easy, CURLINFO_RESPONSE_CODE, &status);
            const CURLcode result = message->data.result;
            Release(it->second);  // `message` belongs to the handle: read everything before this
            std::string error = ErrorOf(result, it->second.errorText);
            Transfer transfer = std::move(it->second);
            m_Active.erase(it);
            Complete(transfer, status, std::move(error));
        }
    }

    // A transfer that is waiting on a silent server never reaches the progress callback's abort
    // quickly enough, so aborted requests are removed here as well.
    void AbortRequested() {
        for (auto it = m_Active.begin(); it != m_Active.end();) {
            if (!it->second.request->AbortRequested()) {
                ++it;
                continue;
            }
            Release(it->second);
            Transfer transfer = std::move(it->second);
            it = m_Active.erase(it);
            Complete(transfer, 0, "Request aborted");
        }
    }

    // Hands the easy handle back to curl while its transfer (and so its error buffer, which curl
    // may still write while closing) is alive.
    void Release(Transfer& transfer) {
        if (!transfer.easy) return;
        Curl().multi_remove_handle(m_Multi, transfer.easy);
        Curl().easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
        Curl().slist_free_all(transfer.headers);
        transfer.headers = nullptr;
    }

    void Complete(Transfer& transfer, long status, std::string error) {
        Release(transfer);
        transfer.request->Finish(status, std::move(error));
        if (transfer.done) transfer.done(transfer.request);
        std::lock_guard lock(m_Mutex);
        --m_InFlight;
    }

    CURLM* m_Multi = nullptr;  // set once, by the worker, under m_Mutex
    bool m_Opened = false;
    std::condition_variable m_OpenedChanged;
    std::mutex m_ShutdownMutex;
    bool m_ShutDown = false;
    std::thread m_Thread;
    std::atomic<bool> m_Stop{false};
    std::mutex m_Mutex;
    std::deque<std::pair<RequestPtr, Completion>> m_Queued;
    int m_InFlight = 0;
    std::map<CURL*, Transfer> m_Active;
};

}  // namespace

RequestPtr HttpClient::Start(RequestOptions options, Completion done) { return Worker::Get().Start(std::move(options), std::move(done)); }

RequestPtr HttpClient::Get(std::string url, Completion done) {
    RequestOptions options;
    options.url = std::move(url);
    return Start(std::move(options), std::move(done));
}

RequestPtr HttpClient::PostForm(std::string url, std::string formBody, Completion done) {
    RequestOptions options;
    options.url = std::move(url);
    options.post = true;
    options.body = std::move(formBody);
    return Start(std::move(options), std::move(done));
}

HttpClient::BlockingResult HttpClient::GetBlocking(const std::string& url, long timeoutMs) {
    BlockingResult result;
    if (!Worker::Get().WaitOpened()) {  // curl_global_init happens once, on the worker
        result.error = Unavailable();
        return result;
    }
    CURL* easy = Curl().easy_init();
    char errorText[CURL_ERROR_SIZE] = {};
    RequestOptions options;
    options.url = url;
    options.timeoutMs = timeoutMs;
    Configure(easy, options, errorText);
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) {
        static_cast<std::string*>(user)->append(data, size * count);
        return size * count;
    });
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &result.body);
    const CURLcode code = Curl().easy_perform(easy);
    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    Curl().easy_cleanup(easy);
    result.ok = code == CURLE_OK;
    result.error = ErrorOf(code, errorText);
    return result;
}

int HttpClient::InFlight() { return Worker::Get().InFlight(); }

void HttpClient::Prepare() { Worker::Get(); }

}  // namespace qv::http
