/*
 * Supplies two interchangeable lookups, one over getenv and one over a table that the returned
 * function owns.
 */
#include "platform/app/Environment.h"

#include <cstdlib>

namespace qv {

EnvironmentLookup ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // A variable that is set but empty gives an empty string, not nullopt.
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

EnvironmentLookup EnvironmentFromTable(std::map<std::string, std::string> table) {
    return [table = std::move(table)](const char* name) -> std::optional<std::string> {
        auto it = table.find(name);
        if (it == table.end()) return std::nullopt;
        return it->second;
    };
}

}  // namespace qv
