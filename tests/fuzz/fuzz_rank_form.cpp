// libFuzzer target for the ranking server's form reading. Any body, read as a posted form, must
// be answered 200 (stored, with a six-entry reply whose last entry is the new result) or 400 (a
// JSON refusal), and must never store a refused form. Anything else is a bug.
//
// Seeds: tests/fuzz/rank_seeds. For a longer session:
// build/tests/fuzz/fuzz_rank_form build/tests/fuzz/rank_corpus tests/fuzz/rank_seeds
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "net/http/FormFields.h"
#include "rank/RankService.h"

namespace {

class MemoryStore : public qv::rank::RankStore {
public:
    std::vector<qv::rank::RankEntry> InsertAll(std::vector<qv::rank::RankEntry> entries) override {
        for (auto& entry : entries) entry.id = ++m_Last;
        return entries;
    }
    void ForEach(const std::function<void(const qv::rank::RankEntry&)>&) override {}

private:
    std::int64_t m_Last = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qv::rank::RankService service(std::make_unique<MemoryStore>(), [](const std::string&) { return "X"; });
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const qv::FormFields form = qv::DecodeForm(body);
    const std::size_t before = service.Count();
    const qv::rank::Reply reply = service.SaveAndList(form, "127.0.0.1");
    const auto json = nlohmann::json::parse(reply.body, nullptr, false);
    if (json.is_discarded() || json["status"] != std::to_string(reply.status)) __builtin_trap();
    if (reply.status == 400) {
        if (service.Count() != before) __builtin_trap();
    } else if (reply.status == 200) {
        const auto& list = json["obj"]["rotineRankList"];
        if (list.size() != 6 || service.Count() != before + 1) __builtin_trap();
        const auto rank = list[5]["listNumber"];
        if (!rank.is_number_integer() || rank.get<std::size_t>() < 1 || rank.get<std::size_t>() > service.Count())
            __builtin_trap();
    } else {
        __builtin_trap();
    }
    return 0;
}
