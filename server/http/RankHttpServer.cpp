/*
 * Turns HTTP requests into calls on a RankService and its results into JSON, script or HTML
 * answers. The constructor calls Routes(), so limits, hooks and handlers are in place before
 * Bind() opens a socket; Listen() needs that socket and serves until Stop(), which the destructor
 * also calls. Handlers run on a pool of worker threads, so the rate buckets they share are guarded
 * by a mutex.
 */
#include "http/RankHttpServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include "page/LeaderboardPage.h"

namespace qv::rank {
namespace {

void Answer(httplib::Response& res, const Reply& reply) {
    res.status = reply.status;
    res.set_content(reply.body, "application/json; charset=utf-8");
}

}  // namespace

RankHttpServer::RankHttpServer(RankService& service, ServerOptions options)
    : m_Service(service), m_Options(options), m_Server(std::make_unique<httplib::Server>()) {
    Routes();
}

RankHttpServer::~RankHttpServer() { Stop(); }

int RankHttpServer::Bind(const std::string& host, int port) {
    // Binding runs the socket callback set in Routes(), which leaves the descriptor in
    // m_ListenSocket for the second listen() below. A failure of either kind of bind comes out as
    // -1.
    const int bound = port == 0 ? m_Server->bind_to_any_port(host) : (m_Server->bind_to_port(host, port) ? port : -1);
    // The library queues only five connections waiting to be accepted (fixed when it was
    // built); a burst of players ending their games together overflowed it and their first
    // request failed. Listening again on the same socket sets a longer queue.
    if (bound >= 0 && m_ListenSocket >= 0) ::listen(m_ListenSocket, 256);
    return bound;
}

bool RankHttpServer::Listen() { return m_Server->listen_after_bind(); }

void RankHttpServer::Stop() { m_Server->stop(); }

bool RankHttpServer::AllowPost(const std::string& address) {
    // A token bucket per address: a burst of a minute's posts, refilled steadily.
    const auto now = std::chrono::steady_clock::now();
    const double capacity = m_Options.postsPerMinute;
    std::lock_guard lock(m_RateMutex);
    if (m_Buckets.size() > 100000) m_Buckets.clear();  // bounded memory under a flood of addresses
    // An address already known keeps its bucket untouched here; a new one starts full and pays for
    // its first post below.
    auto [it, fresh] = m_Buckets.try_emplace(address, Bucket{capacity, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        const double minutes = std::chrono::duration<double>(now - bucket.last).count() / 60.0;
        // At 60 posts a minute, half a second after running dry the bucket holds 0 + 0.5 / 60 * 60
        // = 0.5, so the post is refused, but the fraction is kept and counts towards the next try.
        // The cap stops a quiet address from saving up more than one minute's posts.
        bucket.tokens = std::min(capacity, bucket.tokens + minutes * capacity);
        bucket.last = now;
    }
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

void RankHttpServer::Routes() {
    httplib::Server& s = *m_Server;
    s.set_payload_max_length(m_Options.bodyLimit);
    s.set_socket_options([this](socket_t sock) {
        // Setting a callback replaces the library's own socket options, so they are applied here
        // by hand.
        httplib::default_socket_options(sock);
        m_ListenSocket = sock;
    });
    const auto workers = static_cast<size_t>(std::max(1, m_Options.workers));
    // Called when serving starts, after Routes() has returned, hence the copy of `workers`; the
    // library owns the pool it gets.
    s.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    s.set_keep_alive_max_count(static_cast<size_t>(std::max(1, m_Options.keepAliveRequests)));
    s.set_keep_alive_timeout(std::max(1, m_Options.keepAliveSeconds));
    s.set_read_timeout(5, 0);
    // A reply's head and body are separate writes: without this, each answer waits on the
    // client's delayed acknowledgement (tens of milliseconds).
    s.set_tcp_nodelay(true);
    // Runs before the body is read, so a declared length of 4097 under a limit of 4096 is refused
    // at once. A body without the header passes here and is held to the payload limit set above.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (req.has_header("Content-Length") &&
            std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > m_Options.bodyLimit) {
            Answer(res, Refusal(413, "the request body is over " + std::to_string(m_Options.bodyLimit) + " bytes"));
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Answer(res, Refusal(500, "the ranking could not be stored"));
    });
    // The library also calls this for error replies the handlers made themselves; the early return
    // keeps their more exact messages.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        Answer(res, Refusal(res.status, res.status == 404 ? "no such route" : "the request was refused"));
    });

    s.Post("/routineRank/saveAndList", [this](const httplib::Request& req, httplib::Response& res) {
        // The post is counted before the form is looked at, so a malformed one uses up a token
        // too.
        if (!AllowPost(req.remote_addr)) return Answer(res, Refusal(429, "too many results from this address; try again later"));
        Form form;
        for (const auto& [name, value] : req.params) form.emplace_back(name, value);
        Answer(res, m_Service.SaveAndList(form, req.remote_addr));
    });
    s.Get("/", [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.remote_addr, "text/plain"); });
    s.Get("/cityjson", [](const httplib::Request& req, httplib::Response& res) {
        const nlohmann::json city = {{"cip", req.remote_addr}, {"cid", "00"}, {"cname", ""}};
        res.set_content("var returnCitySN = " + city.dump() + ";", "application/javascript; charset=utf-8");
    });
    s.Get("/service/getIpInfo2.php", [](const httplib::Request& req, httplib::Response& res) {
        // The inner double braces make an object, {"ip": ...}; a single pair would give a
        // two-element array.
        const nlohmann::json info = {{"code", 0}, {"data", {{"ip", req.remote_addr}}}};
        res.set_content(info.dump(), "application/json; charset=utf-8");
    });
    s.Get("/leaderboard", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(LeaderboardPage(m_Service.Top(100)), "text/html; charset=utf-8");
    });
    s.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
        const nlohmann::json health = {{"status", "ok"}, {"results", m_Service.Count()}};
        res.set_content(health.dump(), "application/json");
    });
}

}  // namespace qv::rank
