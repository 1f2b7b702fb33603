#pragma once
// CommandLine: turns the program's arguments into LaunchOptions.
//
// Flags are described by one table (CommandLine.cpp): name, value names, help text and how the
// values are stored. Adding a flag means adding a LaunchOptions field and a table entry; the
// parser and the usage text follow from the table.

#include <span>
#include <string>
#include <string_view>

#include "platform/app/LaunchOptions.h"

namespace qv {

struct CommandLineResult {
    LaunchOptions options;
    /// Empty when the arguments were good; otherwise what was wrong, for the user.
    std::string error;
    bool Ok() const { return error.empty(); }
};

/// Parses the arguments after the program name. A flag given twice keeps its last value.
CommandLineResult ParseCommandLine(std::span<const std::string_view> args);
/// The same for main's (argc, argv); argv[0] is the program name and is skipped.
CommandLineResult ParseCommandLine(int argc, const char* const* argv);

/// The usage text: one line per flag with its values and help.
std::string UsageText(std::string_view program = "quorvel");

/// Exit status for unknown flags and bad values.
inline constexpr int kUsageExitStatus = 2;

}  // namespace qv
