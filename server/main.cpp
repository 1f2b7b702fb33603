// quorvel-rank: the ranking server of the game.
//
//   quorvel-rank [--port N] [--host ADDRESS] [--data-dir DIR] [--db CONNECTION] [--posts-per-minute N]
//
// Results are kept in DIR/ranking.sqlite (SQLite in WAL mode), or in PostgreSQL when a libpq
// connection string is given by --db or by the environment variable QUORVEL_RANK_DB (better for
// one that holds a password: the environment does not show in the process list). The ranking
// order is rebuilt from the store at start.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "geo/GeoIpCountry.h"
#include "http/RankHttpServer.h"
#include "rank/RankService.h"

namespace {

qv::rank::RankHttpServer* g_Server = nullptr;

void OnSignal(int) {
    if (g_Server) g_Server->Stop();
}

int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "quorvel-rank: " << problem << "\n";
    std::cerr << "usage: quorvel-rank [--port N] [--host ADDRESS] [--data-dir DIR] [--db CONNECTION] "
                 "[--posts-per-minute N]\n";
    return problem.empty() ? 0 : 2;
}

bool Number(const std::string& text, int low, int high, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8083;
    std::string host = "0.0.0.0";
    std::filesystem::path dataDir = "quorvel-rank-data";
    const char* fromEnvironment = std::getenv("QUORVEL_RANK_DB");
    std::string database = fromEnvironment ? fromEnvironment : "";
    qv::rank::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help") return Usage("");
        if (i + 1 >= argc) return Usage(flag + " needs a value");
        const std::string value = argv[++i];
        if (flag == "--port") {
            if (!Number(value, 0, 65535, port)) return Usage("--port wants 0 to 65535, got '" + value + "'");
        } else if (flag == "--host") {
            host = value;
        } else if (flag == "--data-dir") {
            dataDir = value;
        } else if (flag == "--db") {
            database = value;
        } else if (flag == "--posts-per-minute") {
            if (!Number(value, 1, 1000000, options.postsPerMinute)) return Usage("--posts-per-minute wants a positive number");
        } else {
            return Usage("unknown flag " + flag);
        }
    }
    try {
        std::unique_ptr<qv::rank::RankStore> store;
        if (database.empty()) {
            std::filesystem::create_directories(dataDir);
            store = qv::rank::OpenSqliteStore((dataDir / "ranking.sqlite").string());
        } else {
            store = qv::rank::OpenPostgresStore(database);  // never echoed: it may hold a password
        }
        const qv::rank::GeoIpCountry countries;
        if (!countries.Available()) std::cerr << "quorvel-rank: no GeoIP country database; countries stay empty\n";
        qv::rank::RankService service(std::move(store),
                                      [&countries](const std::string& address) { return countries.Of(address); });
        qv::rank::RankHttpServer server(service, options);
        const int bound = server.Bind(host, port);
        if (bound < 0) {
            std::cerr << "quorvel-rank: cannot listen on " << host << ":" << port << "\n";
            return 1;
        }
        g_Server = &server;
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::cout << "quorvel-rank: " << service.Count() << " results, listening on " << host << ":" << bound << std::endl;
        server.Listen();
        g_Server = nullptr;
    } catch (const std::exception& e) {
        std::cerr << "quorvel-rank: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
