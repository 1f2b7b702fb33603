/*
 * Builds the whole leaderboard page as one string, with the styles inline, so it needs no other
 * request. Each entry becomes a table row in the order given: nothing is sorted or cut here, and
 * the caller decides both. Text taken from an entry goes through Escape() before it joins the
 * markup.
 */
#include "page/LeaderboardPage.h"

#include <cstdio>

namespace qv::rank {
namespace {

// One pass over the input, so the ampersands it writes are not escaped again: "a<b&c" becomes
// "a&lt;b&amp;c". Other bytes are copied as they are, which keeps UTF-8 text whole.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Keeps what stands before the first dot and after the last: 10.x.y.3 becomes "10***3".
std::string MaskedName(const RankEntry& e) {
    const auto first = e.ip.find('.');
    const auto last = e.ip.rfind('.');
    return e.ip.empty() ? "***" : e.ip.substr(0, first) + "***" + e.ip.substr(last + 1);
}

/// The country on a line of its own under the name, so a long one ("Korea, Republic of") never
/// pushes the name onto the next line of a phone's narrow column.
std::string Country(const RankEntry& e) {
    return e.country.empty() ? "" : "<span class=country>" + Escape(e.country) + "</span>";
}

}  // namespace

std::string LeaderboardPage(const std::vector<RankEntry>& top) {
    std::string rows;
    int rank = 0;
    for (const RankEntry& e : top) {
        char height[32];
        // Two decimals, so 12.5 shows as "12.50"; snprintf cuts an overlong number to fit the
        // buffer.
        std::snprintf(height, sizeof height, "%.2f", e.buildHeight);
        const char* who = e.userSex == 0 ? "boy" : "girl";
        // Equal results still get successive ranks. `who` can stand unquoted and unescaped in the
        // attributes because it is one of two fixed words.
        rows += "<tr><td class=rank>" + std::to_string(++rank) + "</td><td class=who><span class=\"g " + who + "\" title=" + who +
                " role=img aria-label=" + who + "></span>" + Escape(MaskedName(e)) + Country(e) + "</td><td class=num>" + height +
                " m</td><td class=num>" + std::to_string(e.userGameTime) + " s</td></tr>\n";
    }
    if (rows.empty()) rows = "<tr><td colspan=4 class=empty>No towers yet. Be the first!</td></tr>\n";
    // The raw string ends at the first closing parenthesis followed by a double quote, so the
    // styles must not contain that pair. The highlight of the first three ranks goes by row
    // position.
    return R"(<!doctype html>
<html lang=en><head><meta charset=utf-8>
<meta name=viewport content="width=device-width, initial-scale=1">
<title>Quorvel - top builders</title>
<style>
body{margin:0;font-family:system-ui,sans-serif;background:#EAF4FB;color:#2B2D42}
h1{margin:0;padding:18px 12px;text-align:center;background:#FFC93C;font-size:1.6em}
table{width:100%;max-width:640px;margin:12px auto;border-collapse:collapse;background:#fff}
th,td{padding:10px 8px;border-bottom:1px solid #E1E8EE;font-size:1.05em}
th{text-align:left;color:#5C6F82;font-weight:600}
td.rank,th.rank{width:2.5em;text-align:center}
td.rank{font-weight:700}
td.who{padding-left:2.2em;text-indent:-1.4em}
.country{display:block;text-indent:0;font-size:.85em;color:#5C6F82}
td.num,th.num{text-align:right;white-space:nowrap}
tbody tr:nth-child(-n+3) td.rank{color:#E08A00}
.g{display:inline-block;width:.9em;height:.9em;border-radius:50%;margin-right:.5em;vertical-align:-.1em}
.boy{background:#4A90E2}.girl{background:#F06292}
td.empty{text-align:center;color:#5C6F82}
</style></head><body>
<h1>Top builders</h1>
<table><thead><tr><th class=rank>#</th><th>Builder</th><th class=num>Height</th><th class=num>Time</th></tr></thead>
<tbody>
)" + rows + "</tbody></table></body></html>\n";
}

}  // namespace qv::rank
