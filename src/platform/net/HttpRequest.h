#pragma once
// One HTTP request run by the HTTP worker (HttpClient). The worker fills it in; any thread may
// read it. Once IsDone() is true nothing changes any more, so the body and error can be read
// freely after that.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qv::http {

struct RequestOptions {
    std::string url;
    /// With a form body (even an empty one) the request is a POST.
    bool post = false;
    std::string body;
    std::string contentType = "application/x-www-form-urlencoded";
    /// 0: no time-out.
    long timeoutMs = 0;
};

class HttpRequest {
public:
    explicit HttpRequest(RequestOptions options) : m_Options(std::move(options)) {}

    const RequestOptions& Options() const { return m_Options; }
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    /// 0..1: received bytes over the announced length; 1 once done.
    float Progress() const { return m_Progress.load(std::memory_order_relaxed); }
    /// Empty when all went well; otherwise the transport's reason or "HTTP/1.1 <code> <reason>".
    std::string Error() const;
    /// The body received so far (whole once done); also kept after an HTTP error.
    std::string Body() const;
    long Status() const { return m_Status.load(); }
    std::vector<std::pair<std::string, std::string>> Headers() const;

    /// Stops the transfer; it finishes with the error "Request aborted". No effect once done.
    void Abort() { m_AbortRequested.store(true); }
    bool AbortRequested() const { return m_AbortRequested.load(); }

    // Filled in by the worker.
    void AppendBody(const char* data, std::size_t size);
    void AddHeaderLine(std::string line);
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_relaxed); }
    void Finish(long status, std::string error);

private:
    const RequestOptions m_Options;
    mutable std::mutex m_Mutex;
    std::string m_Body;
    std::string m_Error;
    std::string m_StatusLine;
    std::vector<std::pair<std::string, std::string>> m_Headers;
    std::atomic<long> m_Status{0};
    std::atomic<float> m_Progress{0};
    std::atomic<bool> m_Done{false};
    std::atomic<bool> m_AbortRequested{false};
};

using RequestPtr = std::shared_ptr<HttpRequest>;
/// Called on the HTTP worker thread when a request has finished; callers hand it on to the main
/// thread themselves.
using Completion = std::function<void(const RequestPtr&)>;

}  // namespace qv::http
