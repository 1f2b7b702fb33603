#pragma once
// HttpHelper: one-shot HTTP requests for game code. A GET with query parameters or a POST of
// form fields; the callback gets the result or the error text, on the main thread (through the
// Loom queue), never on the network worker. No time-out, no cache, no progress: the web loader
// (WWWHelper) has those.
//
//   HttpHelper::Instance()->OnGetText(url, [](const std::string* text, const std::string& error) {
//       if (text) Show(*text); else Log::Warning(error);
//   }, {{"a", "1"}});

#include <functional>
#include <string>

#include "core/hub/MonoSingleton.h"
#include "net/http/FormFields.h"
#include "platform/net/HttpRequest.h"

namespace qv {

class HttpHelper : public MonoSingleton<HttpHelper> {
public:
    /// result is null on failure; error is empty on success.
    using RequestCallback = std::function<void(const http::HttpRequest* result, const std::string& error)>;
    using TextCallback = std::function<void(const std::string* result, const std::string& error)>;
    using BytesCallback = std::function<void(const std::string* result, const std::string& error)>;

    void OnGet(const std::string& url, RequestCallback callback, const FormFields& parameters = {});
    void OnGetText(const std::string& url, TextCallback callback, const FormFields& parameters = {});
    void OnGetBytes(const std::string& url, BytesCallback callback, const FormFields& parameters = {});
    void OnPost(const std::string& url, RequestCallback callback, const FormFields& fields = {});
    void OnPostText(const std::string& url, TextCallback callback, const FormFields& fields = {});
    void OnPostBytes(const std::string& url, BytesCallback callback, const FormFields& fields = {});

    /// `url`, then "?" and "{0}={1}" / "&{0}={1}" for each pair, inserted verbatim (no encoding).
    static std::string BuildGetUrl(const std::string& url, const FormFields& parameters);

private:
    void Send(http::RequestOptions options, RequestCallback callback);
};

}  // namespace qv
