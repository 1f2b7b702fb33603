#pragma once
// RankHttpServer: quorvel-rank's HTTP face over a RankService. Routes:
//   POST /routineRank/saveAndList   the ranking exchange (form in, JSON reply out)
//   GET  /                          the caller's address as plain text
//   GET  /cityjson?ie=utf-8         the caller's address in a small script snippet
//   GET  /service/getIpInfo2.php    the caller's address as JSON
//   GET  /leaderboard               the best hundred, a page for parents
//   GET  /health                    {"status":"ok","results":N}
// Bodies over the limit are refused (413) and each address may post only so often (429); every
// refusal is a JSON body, and the server keeps serving.

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "rank/RankService.h"

namespace httplib {
class Server;
}

namespace qv::rank {

struct ServerOptions {
    std::size_t bodyLimit = 4096;
    /// Posts per address per minute.
    int postsPerMinute = 60;
    /// Requests one connection may carry (1: close after each answer, so Stop() never waits on
    /// an idle client).
    int keepAliveRequests = 100;
    /// Connections served at once: a kept-alive connection holds its worker between requests,
    /// so this many clients are answered without queueing. Twice the 64 players that may post
    /// together, so a new connection never waits for a kept-alive one to go idle.
    int workers = 128;
    /// Seconds an idle kept-alive connection keeps its worker before it is closed.
    int keepAliveSeconds = 2;
};

class RankHttpServer {
public:
    RankHttpServer(RankService& service, ServerOptions options = {});
    ~RankHttpServer();

    /// Binds `host`:`port` (0: any free port) and returns the port, or -1.
    int Bind(const std::string& host, int port);
    /// Serves until Stop(); blocks.
    bool Listen();
    void Stop();

    /// True when `address` may post now (and counts the post).
    bool AllowPost(const std::string& address);

private:
    void Routes();

    RankService& m_Service;
    ServerOptions m_Options;
    std::unique_ptr<httplib::Server> m_Server;
    int m_ListenSocket = -1;
    struct Bucket {
        double tokens = 0;
        std::chrono::steady_clock::time_point last;
    };
    std::mutex m_RateMutex;
    std::map<std::string, Bucket> m_Buckets;
};

}  // namespace qv::rank
