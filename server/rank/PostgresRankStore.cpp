#include <libpq-fe.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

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

    std::vector<RankEntry> InsertAll(std::vector<RankEntry> entries) override {
        if (entries.empty()) return entries;
        // The whole batch as eight array parameters: one statement, one round trip, one
        // transaction. Each column is a list in the batch's order.
        std::string users, ips, countries, sexes, counts, times, heights, created;
        for (const RankEntry& e : entries) {
            AppendText(users, e.userID);
            AppendText(ips, e.ip);
            AppendText(countries, e.country);
            AppendItem(sexes, std::to_string(e.userSex));
            AppendItem(counts, std::to_string(e.buildCount));
            AppendItem(times, std::to_string(e.userGameTime));
            AppendItem(heights, Real(e.buildHeight));
            AppendItem(created, std::to_string(e.createdAt));
        }
        std::string* columns[] = {&users, &ips, &countries, &sexes, &counts, &times, &heights, &created};
        const char* values[8];
        for (int i = 0; i < 8; ++i) {
            *columns[i] = "{" + *columns[i] + "}";
            values[i] = columns[i]->c_str();
        }
        PgResult inserted(PQexecPrepared(m_Db, "insert_results", 8, values, nullptr, nullptr, 0));
        if (inserted.Status() != PGRES_TUPLES_OK || PQntuples(inserted.result) != static_cast<int>(entries.size()))
            throw std::runtime_error("RankStore: " + Trim(PQerrorMessage(m_Db)));
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].id = std::strtoll(PQgetvalue(inserted.result, static_cast<int>(i), 0), nullptr, 10);
        return entries;
    }

    void ForEach(const std::function<void(const RankEntry&)>& visit) override {
        // Row by row, so a million results never sit in memory twice, and in binary, so neither
        // side turns numbers into text and back (a good part of a start-up with a million).
        if (!PQsendQueryParams(m_Db, "SELECT id, user_id, ip, country, user_sex, build_count, game_time, build_height, "
                                     "created_at FROM results",
                               0, nullptr, nullptr, nullptr, nullptr, 1) ||
            !PQsetSingleRowMode(m_Db))
            throw std::runtime_error("RankStore: " + Trim(PQerrorMessage(m_Db)));
        std::string failure;
        while (PGresult* raw = PQgetResult(m_Db)) {
            PgResult row(raw);
            if (row.Status() == PGRES_SINGLE_TUPLE) {
                if (failure.empty()) {
                    try {
                        visit(Read(row.result));
                    } catch (const std::exception& e) {
                        failure = e.what();  // the rest of the rows are still read off the connection
                    }
                }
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
        // The ids are drawn first, once per row in the batch's order, so each row's id is known
        // without trusting the order of an INSERT's RETURNING rows. A data-modifying WITH runs
        // whole even though the answer reads only the drawn ids.
        PgResult prepared(PQprepare(m_Db, "insert_results",
                                    "WITH batch AS MATERIALIZED ("
                                    "  SELECT nextval(pg_get_serial_sequence('results', 'id')) AS id, b.* FROM unnest("
                                    "    $1::text[], $2::text[], $3::text[], $4::integer[], $5::integer[], $6::integer[],"
                                    "    $7::double precision[], $8::bigint[]) WITH ORDINALITY"
                                    "    AS b(user_id, ip, country, user_sex, build_count, game_time, build_height, created_at, n)),"
                                    " stored AS (INSERT INTO results (id, user_id, ip, country, user_sex, build_count, game_time,"
                                    "  build_height, created_at) SELECT id, user_id, ip, country, user_sex, build_count, game_time,"
                                    "  build_height, created_at FROM batch)"
                                    " SELECT id FROM batch ORDER BY n",
                                    8, nullptr));
        if (prepared.Status() != PGRES_COMMAND_OK) throw std::runtime_error("RankStore: " + Trim(PQerrorMessage(m_Db)));
    }

    void Exec(const char* sql) {
        PgResult done(PQexec(m_Db, sql));
        if (done.Status() != PGRES_COMMAND_OK) throw std::runtime_error("RankStore: " + Trim(PQerrorMessage(m_Db)));
    }

    /// A binary column of `size` bytes (network order); a stored table of other types is refused.
    static std::uint64_t Number(const PGresult* row, int column, int size) {
        if (PQgetlength(row, 0, column) != size) throw std::runtime_error("the results table has unexpected column types");
        const auto* bytes = reinterpret_cast<const unsigned char*>(PQgetvalue(row, 0, column));
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) value = value << 8 | bytes[i];
        return value;
    }
    static std::int32_t Int4(const PGresult* row, int column) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Number(row, column, 4)));
    }
    static std::int64_t Int8(const PGresult* row, int column) { return static_cast<std::int64_t>(Number(row, column, 8)); }

    static RankEntry Read(const PGresult* row) {
        const auto text = [row](int column) { return std::string(PQgetvalue(row, 0, column), PQgetlength(row, 0, column)); };
        RankEntry e;
        e.id = Int8(row, 0);
        e.userID = text(1);
        e.ip = text(2);
        e.country = text(3);
        e.userSex = Int4(row, 4);
        e.buildCount = Int4(row, 5);
        e.userGameTime = Int4(row, 6);
        e.buildHeight = std::bit_cast<double>(Number(row, 7, 8));
        e.createdAt = Int8(row, 8);
        return e;
    }

    /// Shortest text that reads back as the same double.
    static std::string Real(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    }

    /// An element of a text array literal, quoted so any character stands for itself.
    static void AppendText(std::string& list, const std::string& text) {
        if (!list.empty()) list += ',';
        list += '"';
        for (const char c : text) {
            if (c == '"' || c == '\\') list += '\\';
            list += c;
        }
        list += '"';
    }
    static void AppendItem(std::string& list, const std::string& item) {
        if (!list.empty()) list += ',';
        list += item;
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
