#pragma once
// RankStore: where results are kept durably. Insert returns once the result is committed.

#include <functional>
#include <memory>
#include <string>

#include "rank/RankEntry.h"

namespace qv::rank {

class RankStore {
public:
    virtual ~RankStore() = default;
    /// Commits the entry and returns it with its new id.
    virtual RankEntry Insert(RankEntry entry) = 0;
    /// Every stored entry, in no particular order.
    virtual void ForEach(const std::function<void(const RankEntry&)>& visit) = 0;
};

/// SQLite in WAL mode, the file made when missing. Throws std::runtime_error when it cannot be
/// opened or is not a ranking store.
std::unique_ptr<RankStore> OpenSqliteStore(const std::string& file);

/// PostgreSQL through a libpq connection string ("host=... dbname=..." or a postgresql:// URL);
/// the table is made when missing. Throws std::runtime_error when it cannot connect.
std::unique_ptr<RankStore> OpenPostgresStore(const std::string& connection);

}  // namespace qv::rank
