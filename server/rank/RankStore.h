#pragma once
// RankStore: where results are kept durably. InsertAll returns once the results are committed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rank/RankEntry.h"

namespace qv::rank {

class RankStore {
public:
    virtual ~RankStore() = default;
    /// Commits every entry in one transaction and returns them with their new ids, in the order
    /// given (ids increase along it). Throws std::runtime_error, and commits none, on failure.
    virtual std::vector<RankEntry> InsertAll(std::vector<RankEntry> entries) = 0;
    /// Every stored entry, in no particular order.
    virtual void ForEach(const std::function<void(const RankEntry&)>& visit) = 0;

    /// One entry: a transaction of its own.
    RankEntry Insert(RankEntry entry) {
        std::vector<RankEntry> one;
        one.push_back(std::move(entry));
        return std::move(InsertAll(std::move(one)).front());
    }
};

/// SQLite in WAL mode, the file made when missing. Throws std::runtime_error when it cannot be
/// opened or is not a ranking store.
std::unique_ptr<RankStore> OpenSqliteStore(const std::string& file);

/// PostgreSQL through a libpq connection string ("host=... dbname=..." or a postgresql:// URL);
/// the table is made when missing. Throws std::runtime_error when it cannot connect.
std::unique_ptr<RankStore> OpenPostgresStore(const std::string& connection);

}  // namespace qv::rank
