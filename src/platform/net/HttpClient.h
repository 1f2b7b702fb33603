#pragma once
// HttpClient: every HTTP request of the game runs here, on one worker thread driving a curl multi
// handle, so no transfer ever blocks the frame. Start() returns at once; the request object is
// polled (IsDone, Progress) or its completion runs on the worker, and callers above the platform
// pass results to the main thread through its queue.
//
// curl itself is opened on the first request (CurlLibrary), not at start; without it every request
// fails at once with the reason.
//
// GET and form POST, "file://" URLs of local files, progress, error texts and an optional time-out.
// GetBlocking() is the one synchronous call, for code already running on a background thread.

#include <string>

#include "platform/net/HttpRequest.h"

namespace qv::http {

class HttpClient {
public:
    /// Queues the request on the worker; `done` (optional) runs on the worker when it finishes.
    static RequestPtr Start(RequestOptions options, Completion done = {});
    static RequestPtr Get(std::string url, Completion done = {});
    static RequestPtr PostForm(std::string url, std::string formBody, Completion done = {});

    struct BlockingResult {
        bool ok = false;  // transport succeeded (any HTTP status)
        long status = 0;
        std::string body;
        std::string error;
    };
    /// A GET on the calling thread, at most `timeoutMs`. Never call it on the frame thread, and
    /// call Prepare() on the main thread before handing it to another.
    static BlockingResult GetBlocking(const std::string& url, long timeoutMs);
    /// Sets the HTTP library (and its TLS library) up on the calling thread, once. A worker that
    /// did it first could still be inside that set-up while the process exits, and crash it.
    static void Prepare();

    /// Requests started and not yet finished.
    static int InFlight();
};

}  // namespace qv::http
