/*
 * Builds the options of a GET or POST, starts the request and brings its outcome back to game
 * code. The request methods pair GetOptions or PostOptions with Send, and the text and bytes
 * variants wrap their callback in AsText first. The client's completion handler only queues work
 * in Loom; the caller's callback runs from that queue.
 */
#include "net/http/HttpHelper.h"

#include "core/hub/Loom.h"
#include "platform/net/HttpClient.h"

namespace qv {
namespace {

HttpHelper::RequestCallback AsText(HttpHelper::TextCallback callback) {
    return [callback = std::move(callback)](const http::HttpRequest* result, const std::string& error) {
        // The wrapper itself is never empty, so the test in Send cannot notice a missing callback
        // behind it.
        if (!callback) return;
        if (!result) return callback(nullptr, error);
        // The body is local, so the pointer passed on is valid only during the callback; a caller
        // that needs the text later must copy it.
        const std::string body = result->Body();
        callback(&body, error);
    };
}

http::RequestOptions GetOptions(const std::string& url, const FormFields& parameters) {
    http::RequestOptions options;
    options.url = HttpHelper::BuildGetUrl(url, parameters);
    return options;
}

http::RequestOptions PostOptions(const std::string& url, const FormFields& fields) {
    http::RequestOptions options;
    options.url = url;
    options.post = true;
    options.body = EncodeForm(fields);
    return options;
}

}  // namespace

std::string HttpHelper::BuildGetUrl(const std::string& url, const FormFields& parameters) {
    std::string built = url;
    // With the pairs a=1 and b=2, "u" becomes "u?a=1&b=2". The url must not hold a query yet, and
    // special characters must already be encoded.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        built += (i == 0 ? "?" : "&") + parameters[i].first + "=" + parameters[i].second;
    return built;
}

void HttpHelper::Send(http::RequestOptions options, RequestCallback callback) {
    http::HttpClient::Start(std::move(options), [callback = std::move(callback)](const http::RequestPtr& request) {
        // Captured by value, because the queued work may run after this handler has returned.
        Loom::QueueOnMainThread([callback, request] {
            if (!callback) return;
            const std::string error = request->Error();
            callback(error.empty() ? request.get() : nullptr, error);
        });
    });
}

void HttpHelper::OnGet(const std::string& url, RequestCallback callback, const FormFields& parameters) {
    Send(GetOptions(url, parameters), std::move(callback));
}
void HttpHelper::OnGetText(const std::string& url, TextCallback callback, const FormFields& parameters) {
    Send(GetOptions(url, parameters), AsText(std::move(callback)));
}
// BytesCallback and TextCallback are the same function type, so AsText serves both.
void HttpHelper::OnGetBytes(const std::string& url, BytesCallback callback, const FormFields& parameters) {
    Send(GetOptions(url, parameters), AsText(std::move(callback)));
}
void HttpHelper::OnPost(const std::string& url, RequestCallback callback, const FormFields& fields) {
    Send(PostOptions(url, fields), std::move(callback));
}
void HttpHelper::OnPostText(const std::string& url, TextCallback callback, const FormFields& fields) {
    Send(PostOptions(url, fields), AsText(std::move(callback)));
}
void HttpHelper::OnPostBytes(const std::string& url, BytesCallback callback, const FormFields& fields) {
    Send(PostOptions(url, fields), AsText(std::move(callback)));
}

}  // namespace qv
