/*
 * Creates and drops databases on one shared PostgreSQL cluster, each statement over a short
 * connection of its own. The cluster's address is the first line of a file; without one, creating
 * returns nothing and dropping does nothing. Process id and counter make each name unique. The
 * name is kept nowhere else: it travels as the last dbname= of the returned string and is read
 * back from there for the drop.
 */
#include "ThrowawayPostgres.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

namespace qv::test {
namespace {

/// The cluster's own connection string, written by tools/pg/throwaway-postgres.sh (the ctest
/// fixture "postgres"); QUORVEL_TEST_POSTGRES names another file holding one.
std::optional<std::string> ClusterConnection() {
    const char* file = std::getenv("QUORVEL_TEST_POSTGRES");
    std::ifstream in(file ? file : QUORVEL_TEST_POSTGRES_FILE);
    std::string line;
    if (!std::getline(in, line) || line.empty()) return std::nullopt;
    return line;
}

bool Run(const std::string& connection, const std::string& sql) {
    PGconn* db = PQconnectdb(connection.c_str());
    bool ok = PQstatus(db) == CONNECTION_OK;
    if (ok) {
        PGresult* done = PQexec(db, sql.c_str());
        ok = PQresultStatus(done) == PGRES_COMMAND_OK;
        PQclear(done);
    }
    PQfinish(db);
    return ok;
}

std::string NameOf(const std::string& connection) {
    // In "dbname=postgres dbname=quorvel_test_7_1" the last match is the test's own database. No
    // space follows it, so the computed length runs past the end and substr cuts it there.
    const auto at = connection.rfind("dbname=");
    return connection.substr(at + 7, connection.find(' ', at) - at - 7);
}

}  // namespace

std::optional<std::string> FreshPostgresDatabase() {
    const auto cluster = ClusterConnection();
    if (!cluster) return std::nullopt;
    static std::atomic<int> counter = 0;
    const std::string name = "quorvel_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    if (!Run(*cluster, "CREATE DATABASE " + name)) return std::nullopt;
    return *cluster + " dbname=" + name;  // the later dbname wins
}

void DropPostgresDatabase(const std::string& connection) {
    // FORCE ends connections still open to the database, which would otherwise make the drop fail.
    if (const auto cluster = ClusterConnection()) Run(*cluster, "DROP DATABASE IF EXISTS " + NameOf(connection) + " WITH (FORCE)");
}

}  // namespace qv::test
