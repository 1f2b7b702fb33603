#pragma once
// HttpClient: every HTTP request of the game runs here, on one worker thread driving a curl multi
// handle, so no transfer ever blocks the frame. Start() returns at once; the request object is
// polled (IsDone, Progress) or its completion runs on the worker, and callers above the platform
// pass results to the main thread through its queue.
//
// curl itself is opened by the worker on its own thread when the worker starts (CurlLibrary), not
// at start and never on the frame thread; without it every request fails with the reason.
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
    /// A GET on the calling thread, at most `timeoutMs` once the worker has opened the library
    /// (it waits for that). Never call it on the frame thread.
    static BlockingResult GetBlocking(const std::string& url, long timeoutMs);
    /// Starts the worker, which opens the HTTP library (and its TLS library) on its own thread;
    /// returns at once. Call it early, as a screen that will make requests opens.
    static void Prepare();

    /// Requests started and not yet finished.
    static int InFlight();
};

}  // namespace qv::http
