#pragma once
// A fresh database on the throw-away PostgreSQL the test run starts (tools/pg), one per test, so
// tests running side by side never see each other's results.

#include <optional>
#include <string>

namespace qv::test {

/// The libpq connection string of a new, empty database; nothing when this run has no
/// PostgreSQL (the caller skips). `DropPostgresDatabase` removes it again.
std::optional<std::string> FreshPostgresDatabase();
void DropPostgresDatabase(const std::string& connection);

}  // namespace qv::test
