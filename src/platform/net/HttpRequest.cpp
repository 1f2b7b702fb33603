/*
 * Collects one response under a single mutex while the transfer runs, then publishes its outcome.
 * The text getters return copies made under that lock, so a reader never holds a reference into a
 * string that is still growing. Finish belongs last, because it raises the done flag.
 */
#include "platform/net/HttpRequest.h"

namespace qv::http {

std::string HttpRequest::Error() const {
    std::lock_guard lock(m_Mutex);
    return m_Error;
}

std::string HttpRequest::Body() const {
    std::lock_guard lock(m_Mutex);
    return m_Body;
}

std::vector<std::pair<std::string, std::string>> HttpRequest::Headers() const {
    std::lock_guard lock(m_Mutex);
    return m_Headers;
}

void HttpRequest::AppendBody(const char* data, std::size_t size) {
    std::lock_guard lock(m_Mutex);
    m_Body.append(data, size);
}

void HttpRequest::AddHeaderLine(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty()) return;
    std::lock_guard lock(m_Mutex);
    if (line.rfind("HTTP/", 0) == 0) {  // a new response (after a redirect or 100 Continue)
        m_StatusLine = line;
        m_Headers.clear();
        return;
    }
    const auto colon = line.find(':');
    if (colon == std::string::npos) return;
    std::string value = line.substr(colon + 1);
    // An empty or all-space value makes the search return npos, and erasing up to npos leaves an
    // empty string.
    value.erase(0, value.find_first_not_of(' '));
    m_Headers.emplace_back(line.substr(0, colon), std::move(value));
}

void HttpRequest::Finish(long status, std::string error) {
    {
        std::lock_guard lock(m_Mutex);
        m_Status.store(status);
        // A transport error takes precedence; status 404 with no error text still ends up as an
        // error.
        if (error.empty() && status >= 400) {
            // The status line's own words ("HTTP/1.1 404 Not Found"), as a browser would show them.
            error = m_StatusLine.empty() ? "HTTP/1.1 " + std::to_string(status) : m_StatusLine;
        }
        m_Error = std::move(error);
    }
    m_Progress.store(1.0f);
    // Stored last with release order: a thread that reads true through IsDone() also sees the
    // status, error and progress written before it.
    m_Done.store(true, std::memory_order_release);
}

}  // namespace qv::http
