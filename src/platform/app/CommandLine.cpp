/*
 * Turns argument strings into LaunchOptions through one static table whose entries carry a flag's
 * name, value names, help and the function that stores its values. ParseCommandLine walks the
 * arguments left to right, finds the entry, cuts out as many following arguments as it has value
 * names and hands them to that function, which returns an empty string on success. The first error
 * ends the walk, and what earlier flags stored stays in the result. UsageText prints the same
 * table in the same order, so the parser and the list of flags cannot drift apart.
 */
#include "platform/app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace qv {

namespace {

// Largest window side --window accepts, in pixels; its error text quotes the number too.
constexpr int kMaxWindowSide = 16384;

/// One flag: its values are handed to `apply`, which stores them or returns an error text.
struct FlagSpec {
    std::string_view name;
    // The length of this list is the number of arguments the flag consumes, so a flag with an
    // empty list is a plain switch.
    std::vector<std::string_view> valueNames;
    std::string help;
    // The parser calls this only with exactly valueNames.size() values, which is why the entries
    // may index v[0] and v[1] without a check.
    std::function<std::string(LaunchOptions&, std::span<const std::string_view>)> apply;
};

// Accepts the text only when all of it is one number that fits Int. from_chars skips no blanks and
// takes no plus sign, so " 5" and "+5" are refused, and so is "-5" when Int is unsigned.
template <class Int>
std::optional<Int> ParseInteger(std::string_view text) {
    Int value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // For "12a" from_chars succeeds with 12 but stops at the a, which only the comparison with end
    // notices. A number too large for Int is reported through ec.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Returns an error text or an empty string, and writes `out` only on success, so a refused value
// leaves the caller's variable as it was.
std::string ParsePositive(std::string_view text, int max, int& out) {
    const auto value = ParseInteger<int>(text);
    // The empty optional has to be ruled out first, because the two comparisons dereference it.
    if (!value || *value < 1 || *value > max)
        return "expected a whole number from 1 to " + std::to_string(max) + ", got '" +
               std::string(text) + "'";
    out = *value;
    return {};
}

// Splits at the first x or X: 540x960 gives 540 and 960, while 540x960x2 fails because "960x2" is
// not a whole number. The options are written only once both sides are good, so they never hold
// half a size.
std::string ParseWindowSize(std::string_view text, LaunchOptions& o) {
    const auto x = text.find_first_of("xX");
    const std::string bad = "expected WIDTHxHEIGHT such as 540x960, got '" + std::string(text) + "'";
    if (x == std::string_view::npos) return bad;
    int w = 0, h = 0;
    // The texts from ParsePositive serve only as a yes or no here; the user gets one message about
    // the whole value. For "540x" the second substr starts at the end of the text, which is
    // allowed and gives an empty string that ParseInteger refuses.
    if (!ParsePositive(text.substr(0, x), kMaxWindowSide, w).empty() ||
        !ParsePositive(text.substr(x + 1), kMaxWindowSide, h).empty())
        return bad + " (each side from 1 to " + std::to_string(kMaxWindowSide) + ")";
    o.windowWidth = w;
    o.windowHeight = h;
    return {};
}

// Checks only that a value was given; whether the folder exists is not looked at here.
std::string ParseFolder(std::string_view text, std::optional<std::filesystem::path>& out) {
    if (text.empty()) return "expected a folder, got an empty value";
    out = std::filesystem::path(text);
    return {};
}

// The table is built on the first call and lives until the program ends, so the pointers FindFlag
// hands out stay valid.
const std::vector<FlagSpec>& Flags() {
    static const std::vector<FlagSpec> flags = {
        {"--help", {}, "print this text and exit",
         [](LaunchOptions& o, auto) { o.help = true; return std::string(); }},
        {"--headless", {}, "run without a window on a virtual clock of 1/60 s per frame",
         [](LaunchOptions& o, auto) { o.headless = true; return std::string(); }},
        {"--frames", {"N"},
         "stop after N frames (headless runs step " +
             std::to_string(LaunchOptions::kDefaultHeadlessFrames) + " frame without it)",
         [](LaunchOptions& o, auto v) {
             // The number goes through a local, so a refused value leaves o.frames unchanged.
             int n = 0;
             auto error = ParsePositive(v[0], std::numeric_limits<int>::max(), n);
             if (error.empty()) o.frames = n;
             return error;
         }},
        {"--data-dir", {"DIR"}, "keep saves and preferences in DIR",
         [](LaunchOptions& o, auto v) { return ParseFolder(v[0], o.dataDir); }},
        {"--cache-dir", {"DIR"}, "keep the download cache in DIR",
         [](LaunchOptions& o, auto v) { return ParseFolder(v[0], o.cacheDir); }},
        {"--seed", {"N"}, "seed the random source with N (0 to 2^64-1) for a reproducible run",
         [](LaunchOptions& o, auto v) {
             // The unsigned 64-bit type lets the whole range through, up to 18446744073709551615,
             // and a minus sign is an error instead of wrapping round to a huge seed.
             const auto seed = ParseInteger<uint64_t>(v[0]);
             if (!seed) return "expected a whole number from 0 to 2^64-1, got '" +
                               std::string(v[0]) + "'";
             o.seed = *seed;
             return std::string();
         }},
        {"--script", {"FILE"}, "play the timed taps and drags of FILE (see PointerScript.h)",
         [](LaunchOptions& o, auto v) {
             if (v[0].empty()) return std::string("expected a file, got an empty value");
             o.script = std::filesystem::path(v[0]);
             return std::string();
         }},
        {"--rank-url", {"URL"}, "post free-game results to the ranking server at URL (empty: rank on this device)",
         [](LaunchOptions& o, auto v) { o.rankUrl = std::string(v[0]); return std::string(); }},
        {"--ip-echo", {"URLS"}, "look the public address up at these comma-separated echo services",
         [](LaunchOptions& o, auto v) { o.ipEchoUrls = std::string(v[0]); return std::string(); }},
        {"--demo-ui", {}, "show the demo scene of sprites and every interface widget",
         [](LaunchOptions& o, auto) { o.demoUi = true; return std::string(); }},
        {"--window", {"WxH"}, "window size in pixels (default 540x960)",
         [](LaunchOptions& o, auto v) { return ParseWindowSize(v[0], o); }},
        {"--draw-every-frame", {}, "headless: draw every frame, also those nothing reads",
         [](LaunchOptions& o, auto) { o.drawEveryFrame = true; return std::string(); }},
        {"--screenshot", {"FILE"}, "write the last frame (see --frames) to FILE as PNG",
         [](LaunchOptions& o, auto v) {
             if (v[0].empty()) return std::string("expected a file, got an empty value");
             o.screenshotFile = std::filesystem::path(v[0]);
             return std::string();
         }},
        {"--autoplay", {"ID|all"},
         "let the automatic builder rebuild level ID (or all levels; a comma-separated list such as "
         "all,all plays each in turn); headless, quit when the last is judged (exit status 0 when "
         "every level got 3 stars, 1 otherwise)",
         [](LaunchOptions& o, auto v) {
             // Only emptiness is checked at this point; the ids and the commas are stored as
             // given, so a misspelt level passes the parser.
             if (v[0].empty()) return std::string("expected a level id or all, got an empty value");
             o.autoplay = std::string(v[0]);
             return std::string();
         }},
        {"--quit-when-active", {"NAME"},
         "quit once a node named NAME is active in the scene (headless: within " +
             std::to_string(LaunchOptions::kDefaultQuitWhenActiveFrames) +
             " frames unless --frames says; exit status 1 when it never is)",
         [](LaunchOptions& o, auto v) {
             if (v[0].empty()) return std::string("expected a node name, got an empty value");
             o.quitWhenActive = std::string(v[0]);
             return std::string();
         }},
        {"--screenshot-every", {"K", "DIR"},
         "write every K-th frame to DIR as frame_NNNNNN.png (for looking at motion)",
         [](LaunchOptions& o, auto v) {
             // K is checked first, and DIR only if K was good. screenshotEvery is set last, so it
             // changes only when both values were accepted.
             int k = 0;
             auto error = ParsePositive(v[0], std::numeric_limits<int>::max(), k);
             if (error.empty()) error = ParseFolder(v[1], o.screenshotDir);
             if (error.empty()) o.screenshotEvery = k;
             return error;
         }},
    };
    return flags;
}

// Compares whole names, so neither a shortened flag nor the form --frames=5 is found. Returns null
// for an unknown name.
const FlagSpec* FindFlag(std::string_view name) {
    for (auto& flag : Flags())
        if (flag.name == name) return &flag;
    return nullptr;
}

}  // namespace

CommandLineResult ParseCommandLine(std::span<const std::string_view> args) {
    CommandLineResult result;
    result.options.letterbox = true;  // the game's own runs keep its portrait canvas
    for (size_t i = 0; i < args.size(); ++i) {
        const FlagSpec* flag = FindFlag(args[i]);
        if (!flag) {
            result.error = "unknown argument '" + std::string(args[i]) + "'";
            return result;
        }
        const size_t count = flag->valueNames.size();
        // min keeps the subspan inside args: with --window as the last argument, args.size() - i -
        // 1 is 0 and `values` is empty instead of reaching past the end. The subtraction cannot
        // wrap, since i is below args.size().
        const auto values = args.subspan(i + 1, std::min(count, args.size() - i - 1));
        // A following flag is never taken as a value: "--data-dir --headless" lacks its folder.
        const bool missing = values.size() < count ||
                             std::any_of(values.begin(), values.end(),
                                         [](std::string_view v) { return v.starts_with("--"); });
        // Too few values and a value that looks like a flag share this message. A single dash gets
        // through, so "--frames -5" reaches the flag's own check and its more exact error.
        if (missing) {
            result.error = std::string(flag->name) + " needs a value";
            return result;
        }
        const auto error = flag->apply(result.options, values);
        if (!error.empty()) {
            result.error = std::string(flag->name) + ": " + error;
            return result;
        }
        // Steps over the values just used; the loop's own ++i steps over the flag. For "--frames 5
        // --headless", i goes from 0 to 1 here and to 2 in the loop, which is --headless.
        i += count;
    }
    return result;
}

// The views only borrow argv's strings, which must stay alive during the call; the table's
// functions make their own strings and paths of what they keep.
CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    // The vector converts to a span, so this calls the overload above and not itself.
    return ParseCommandLine(args);
}

std::string UsageText(std::string_view program) {
    std::string text = "Usage: " + std::string(program) + " [options]\n\nOptions:\n";
    for (auto& flag : Flags()) {
        std::string left = "  " + std::string(flag.name);
        for (auto value : flag.valueNames) left += " " + std::string(value);
        // Lines the help texts up at column 22: "  --frames N" has 12 characters and gets 10
        // blanks. A longer left side, such as the 25 characters of "  --quit-when-active NAME", is
        // not cut but followed by two blanks.
        if (left.size() < 22) left.resize(22, ' ');
        else left += "  ";
        text += left + flag.help + "\n";
    }
    // This part does not come from the table, so it has to be kept by hand in step with the code
    // that picks the folders.
    text +=
        "\nWithout --headless a window opens; it closes with the window's close button or Escape.\n"
        "Saves and preferences live in $XDG_DATA_HOME/quorvel (default ~/.local/share/quorvel),\n"
        "the cache in $XDG_CACHE_HOME/quorvel (default ~/.cache/quorvel). The environment\n"
        "variables QUORVEL_DATA_DIR, QUORVEL_CACHE_DIR and QUORVEL_ASSETS_DIR (the folder that\n"
        "holds Resources/ and StreamingAssets/) override them; the flags above override those.\n";
    return text;
}

}  // namespace qv
