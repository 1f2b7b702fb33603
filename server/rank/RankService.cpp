/*
 * Turns a posted form into a stored, ranked result and a JSON reply. SaveAndList checks the
 * fields, fills a Posting on its own stack and submits it through m_Commits; CommitBatch then
 * writes a whole batch to the store, adds it to the in-memory order and leaves each Posting its
 * rank and neighbours, from which SaveAndList writes the reply. The store comes first because the
 * ranking key contains the id that the store assigns. m_OrderMutex guards the order in
 * CommitBatch, Count and Top, and is held neither during the store's write nor while a reply is
 * built.
 */
#include "rank/RankService.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <regex>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace qv::rank {
namespace {

using nlohmann::json;

// Milliseconds since the Unix epoch, as text; an entry's createdAt counts seconds instead.
std::string Now() {
    using namespace std::chrono;
    return std::to_string(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The first field of that name wins when a form repeats it. The pointer reaches into the form, so
// it lasts only as long as the form does; null means absent, which SaveAndList treats differently
// from an empty value.
const std::string* Field(const Form& form, const char* name) {
    for (const auto& [key, value] : form)
        if (key == name) return &value;
    return nullptr;
}

// The form's patterns are never destroyed: a ranking answered in-process runs on a worker that
// may still be reading one while the process's statics are torn down at exit.
const std::regex& Pattern(const char* text) { return *new std::regex(text); }

// The pattern takes bare digits, so a sign or a space is refused while "007" gives 7. Nine digits
// at most keep std::stoi within an int: 999999999 is below 2147483647.
std::optional<int> WholeNumber(const std::string& text, int low, int high) {
    static const std::regex& digits = Pattern(R"(\d{1,9})");
    if (!std::regex_match(text, digits)) return std::nullopt;
    const int value = std::stoi(text);
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Seven significant digits with trailing zeros dropped: 12.50 gives "12.5". Below 0.0001 the G
// format switches to an exponent, so 0.00001 gives "1E-05".
std::string Height(double metres) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7G", metres);
    return text;
}

// A blank entry has the same keys as a real one, each with an empty string, and ignores `rank`. In
// a real entry "listNumber" is a JSON number, while the other numeric fields are sent as strings.
json EntryJson(const std::optional<RankEntry>& entry, std::size_t rank) {
    if (!entry)
        return {{"listNumber", ""}, {"userID", ""}, {"ip", ""}, {"country", ""}, {"userSex", ""},
                {"buildCount", ""}, {"userGameTime", ""}, {"buildHeight", ""}};
    return {{"listNumber", rank},
            {"userID", entry->userID},
            {"ip", entry->ip},
            {"country", entry->country},
            {"userSex", std::to_string(entry->userSex)},
            {"buildCount", std::to_string(entry->buildCount)},
            {"userGameTime", std::to_string(entry->userGameTime)},
            {"buildHeight", Height(entry->buildHeight)}};
}

}  // namespace

// Statuses other than 429, 413, 404 and those from 500 up are worded as "Bad Request"; the number
// itself is still passed on unchanged, in the reply and as text in the body.
Reply Refusal(int status, const std::string& message) {
    const char* reason = status == 429   ? "Too Many Requests"
                         : status == 413 ? "Payload Too Large"
                         : status == 404 ? "Not Found"
                         : status >= 500 ? "Internal Server Error"
                                         : "Bad Request";
    const json body = {{"error", reason},
                       {"msg", message},
                       {"status", std::to_string(status)},
                       {"timestamp", Now()},
                       {"obj", nullptr}};
    return {status, body.dump()};
}

// The batch callback captures `this` and uses the store, the mutex and the order. m_Commits is
// declared after them, so it is built last and destroyed first; keep that order in the header.
RankService::RankService(std::unique_ptr<RankStore> store, CountryLookup country)
    : m_Store(std::move(store)),
      m_Country(std::move(country)),
      m_Commits([this](const std::vector<Posting*>& batch) { CommitBatch(batch); }) {
    // Gathered in full first because Build sorts the whole set. No lock is needed: no other thread
    // can hold the service yet.
    std::vector<RankEntry> stored;
    m_Store->ForEach([&stored](const RankEntry& e) { stored.push_back(e); });
    m_Order.Build(std::move(stored));
}

// At least one digit is needed on both sides of a separator, so ".5" and "5." are refused.
// `height` is left untouched on failure.
bool RankService::ParseHeight(const std::string& text, double& height) {
    static const std::regex& number = Pattern(R"((\d{1,6})([.,](\d{1,7}))?)");
    std::smatch parts;
    if (!std::regex_match(text, parts, number)) return false;
    // Built from its digit runs, so neither separator depends on the process locale.
    height = std::stod(parts[1].str());
    // Dividing by the length of the run keeps its leading zeros: "12,05" gives 12 + 5 / 10^2 =
    // 12.05.
    if (parts[3].matched) height += std::stod(parts[3].str()) / std::pow(10.0, static_cast<double>(parts[3].length()));
    return true;
}

bool RankService::IsIPv4(const std::string& text) {
    static const std::regex& ipv4 = Pattern(R"(((25[0-5]|2[0-4]\d|1\d\d|[1-9]\d|\d)\.){3}(25[0-5]|2[0-4]\d|1\d\d|[1-9]\d|\d))");
    return std::regex_match(text, ipv4);
}

// The IPv4 check comes first, so both searches for a dot are sure to find one.
std::string RankService::MaskAddress(const std::string& address) {
    if (!IsIPv4(address)) return "";
    return address.substr(0, address.find('.')) + ".*.*." + address.substr(address.rfind('.') + 1);
}

// The checks run in order and the first that fails decides the message; nothing reaches the store
// until all have passed.
Reply RankService::SaveAndList(const Form& form, const std::string& caller) {
    static const std::regex& userId = Pattern(R"([A-Za-z0-9_-]{1,64})");
    const std::string* ip = Field(form, "ip");
    const std::string* user = Field(form, "userID");
    const std::string* count = Field(form, "buildCount");
    const std::string* time = Field(form, "userGameTime");
    const std::string* height = Field(form, "buildHeight");
    const std::string* sex = Field(form, "userSex");
    if (!ip || !user || !count || !time || !height || !sex) return Refusal(400, "a field is missing");
    if (!ip->empty() && !IsIPv4(*ip)) return Refusal(400, "ip is not an IPv4 address");
    if (!std::regex_match(*user, userId)) return Refusal(400, "userID must be 1 to 64 letters, digits, '_' or '-'");
    const auto blocks = WholeNumber(*count, 0, 100000);
    if (!blocks) return Refusal(400, "buildCount must be a whole number from 0 to 100000");
    const auto seconds = WholeNumber(*time, 0, 7 * 24 * 3600);
    if (!seconds) return Refusal(400, "userGameTime must be a whole number of seconds up to a week");
    double metres = 0;
    if (!ParseHeight(*height, metres)) return Refusal(400, "buildHeight must be a number of metres");
    // Ten blocks allow up to 10 * 3 + 1 = 31 metres, and no blocks at all still allow 1 metre.
    if (metres > *blocks * kMaxMetresPerBlock + 1.0) return Refusal(400, "buildHeight is not possible with that many blocks");
    if (*sex != "0" && *sex != "1") return Refusal(400, "userSex must be 0 or 1");

    RankEntry entry;
    const std::string address = ip->empty() ? caller : *ip;
    entry.userID = *user;
    entry.ip = MaskAddress(address);
    // The lookup needs the full address, so it uses `address` rather than the masked entry.ip. An
    // empty m_Country must not be called: std::function would throw.
    entry.country = m_Country && IsIPv4(address) ? m_Country(address) : "";
    entry.userSex = *sex == "0" ? 0 : 1;
    entry.buildCount = *blocks;
    entry.userGameTime = *seconds;
    entry.buildHeight = metres;
    entry.createdAt = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();

    // Only the store and the order are shared: the reply is built after the batch is done, so
    // many players' answers are written at once.
    Posting posting;
    posting.entry = std::move(entry);
    m_Commits.Submit(posting);  // committed before it is ranked or answered; throws if not
    const auto& around = posting.around;
    const std::size_t rank = posting.rank;
    json list = json::array();
    // The new result can also be among the top three: at rank 2 it fills both the second slot and
    // the last.
    for (std::size_t r = 1; r <= 3; ++r) list.push_back(EntryJson(around[r - 1], r));
    // At rank 1 there is nobody above, so the entry is blank and the 0 computed here is never
    // shown.
    list.push_back(EntryJson(around[3], rank - 1));
    list.push_back(EntryJson(around[4], rank + 1));
    list.push_back(EntryJson(posting.entry, rank));
    const json body = {{"error", ""}, {"msg", "success"}, {"status", "200"}, {"timestamp", Now()},
                       {"obj", {{"rotineRankList", list}}}};
    return {200, body.dump()};
}

// Runs for a batch handed over by m_Commits. Results are paired with postings by index, so the
// store must return them in the order given.
void RankService::CommitBatch(const std::vector<Posting*>& batch) {
    std::vector<RankEntry> entries;
    entries.reserve(batch.size());
    for (const Posting* posting : batch) entries.push_back(posting->entry);
    entries = m_Store->InsertAll(std::move(entries));
    if (entries.size() != batch.size()) throw std::runtime_error("RankStore: the store lost part of a batch");
    // Taken only after the store has finished, so Count and Top do not wait for the disk.
    std::lock_guard lock(m_OrderMutex);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Posting& posting = *batch[i];
        posting.entry = std::move(entries[i]);
        m_Order.Insert(posting.entry);
        // Ranked straight after its own insertion: a posting counts the earlier ones of its batch
        // but not the later ones.
        posting.rank = m_Order.RankOf(posting.entry);
        for (std::size_t r = 1; r <= 3; ++r) posting.around[r - 1] = m_Order.At(r);
        posting.around[3] = posting.rank > 1 ? m_Order.At(posting.rank - 1) : std::nullopt;
        // For the last place this asks for Size() + 1, which At answers with none.
        posting.around[4] = m_Order.At(posting.rank + 1);
    }
}

std::size_t RankService::Count() const {
    std::lock_guard lock(m_OrderMutex);
    return m_Order.Size();
}

// Returns fewer than `count` entries when the ranking is shorter; they are copies, usable after
// the lock is released.
std::vector<RankEntry> RankService::Top(std::size_t count) const {
    std::lock_guard lock(m_OrderMutex);
    std::vector<RankEntry> top;
    for (std::size_t r = 1; r <= count; ++r)
        if (auto e = m_Order.At(r)) top.push_back(*e);
    return top;
}

}  // namespace qv::rank
