#include <libpq-fe.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "rank/RankStore.h"

namespace qv::rank {
namespace {

/// A result of libpq, cleared however the scope is left.
struct PgResult {
    PGresult* result;
    explicit PgResult(PGresult* r) : result(r) {}
    ~PgResult() { PQclear(result); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ExecStatusType Status() const { return PQresultStatus(result); }
};

class PostgresRankStore : public RankStore {
public:
    explicit PostgresRankStore(const std::string& connection) : m_Db(PQconnectdb(connection.c_str())) {
        if (!m_Db || PQstatus(m_Db) != CONNECTION_OK) {
            // The connection text may hold a password: only libpq's reason is reported.
            const std::string reason = m_Db ? PQerrorMessage(m_Db) : "out of memory";
            PQfinish(m_Db);
            throw std::runtime_error("RankStore: cannot connect to PostgreSQL: " + Trim(reason));
        }
        try {
            Setup();
        } catch (...) {
            PQfinish(m_Db);  // a throwing constructor runs no destructor
            throw;
        }
    }

    ~PostgresRankStore() override { PQfinish(m_Db); }

    RankEntry Insert(RankEntry entry) override {
        const std::string sex = std::to_string(entry.userSex), count = std::to_string(entry.buildCount),
                          time = std::to_string(entry.userGameTime), height = Real(entry.buildHeight),
                          created = std::to_string(entry.createdAt);
        const char* values[] = {entry.userID.c_str(), entry.ip.c_str(), entry.country.c_str(), sex.c_str(),
                                count.c_str(),        time.c_str(),     height.c_str(),          created.c_str()};
        PgResult inserted(PQexecPrepared(m_Db, "insert_result", 8, values, nullptr, nullptr, 0));
        if (inserted.Status() != PGRES_TUPLES_OK || PQntuples(inserted.result) != 1)
            throw std::runtime_error("RankStore: " + Trim(PQerrorMessage(m_Db)));
        entry.id = std::strtoll(PQgetvalue(inserted.result, 0, 0), nullptr, 10);
        return entry;
    }

    void ForEach(const std::function<void(const RankEntry&)>& visit) override {
        // Row by row, so a million results never sit in memory twice.
        if (!PQsendQuery(m_Db, "SELECT id, user_id, ip, country, user_sex, build_count, game_time, build_height, "
                               "created_at FROM results") ||
            !PQsetSingleRowMode(m_Db))
            throw std::runtime_error("RankStore: " + Trim(PQerrorMessage(m_Db)));
        std::string failure;
        while (PGresult* raw = PQgetResult(m_Db)) {
            PgResult row(raw);
            if (row.Status() == PGRES_SINGLE_TUPLE) {
                if (failure.empty()) visit(Read(row.result));
            } else if (row.Status() != PGRES_TUPLES_OK && failure.empty()) {
                failure = Trim(PQresultErrorMessage(row.result));
            }
        }
        if (!failure.empty()) throw std::runtime_error("RankStore: " + failure);
    }

private:
    void Setup() {
        // A result is acknowledged once PostgreSQL has it; as with SQLite's NORMAL syncing, it
        // survives this server being killed, and the flush to disk is PostgreSQL's own work.
        Exec("SET synchronous_commit = off");
        Exec("SET client_min_messages = warning");
        Exec("CREATE TABLE IF NOT EXISTS results ("
             "id BIGSERIAL PRIMARY KEY, user_id TEXT NOT NULL, ip TEXT NOT NULL, "
             "country TEXT NOT NULL, user_sex INTEGER NOT NULL, build_count INTEGER NOT NULL, "
             "game_time INTEGER NOT NULL, build_height DOUBLE PRECISION NOT NULL, created_at BIGINT NOT NULL)");
        PgResult prepared(PQprepare(m_Db, "insert_result",
                                    "INSERT INTO results (user_id, ip, country, user_sex, build_count, game_time, "
                                    "build_height, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id",
                                    8, nullptr));
        if (prepared.Status() != PGRES_COMMAND_OK) throw std::runtime_error("RankStore: " + Trim(PQerrorMessage(m_Db)));
    }

    void Exec(const char* sql) {
        PgResult done(PQexec(m_Db, sql));
        if (done.Status() != PGRES_COMMAND_OK) throw std::runtime_error("RankStore: " + Trim(PQerrorMessage(m_Db)));
    }

    static RankEntry Read(const PGresult* row) {
        const auto text = [row](int column) { return std::string(PQgetvalue(row, 0, column)); };
        RankEntry e;
        e.id = std::strtoll(PQgetvalue(row, 0, 0), nullptr, 10);
        e.userID = text(1);
        e.ip = text(2);
        e.country = text(3);
        e.userSex = std::atoi(PQgetvalue(row, 0, 4));
        e.buildCount = std::atoi(PQgetvalue(row, 0, 5));
        e.userGameTime = std::atoi(PQgetvalue(row, 0, 6));
        e.buildHeight = std::strtod(PQgetvalue(row, 0, 7), nullptr);
        e.createdAt = std::strtoll(PQgetvalue(row, 0, 8), nullptr, 10);
        return e;
    }

    /// Shortest text that reads back as the same double.
    static std::string Real(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    }

    static std::string Trim(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        return text;
    }

    PGconn* m_Db = nullptr;
};

}  // namespace

std::unique_ptr<RankStore> OpenPostgresStore(const std::string& connection) {
    return std::make_unique<PostgresRankStore>(connection);
}

}  // namespace qv::rank
