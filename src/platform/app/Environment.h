#pragma once
// Environment: how the application reads environment variables. Passed in rather than read
// directly so tests can hand over a table instead of changing the process environment.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace qv {

/// Looks up a variable; an empty optional when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

/// The process environment (getenv).
EnvironmentLookup ProcessEnvironment();

/// A fixed table, for tests.
EnvironmentLookup EnvironmentFromTable(std::map<std::string, std::string> table);

}  // namespace qv
