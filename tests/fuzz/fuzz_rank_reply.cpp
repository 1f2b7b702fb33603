// libFuzzer target for the game's reading of a ranking server's reply. Any body is either read
// (one entry per object of obj.rotineRankList, each display name built from its own country and
// masked address) or refused with a reason; it never throws, and it never makes up entries.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "net/json/JsonParser.h"
#include "net/rank/SendData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qv::fuzz::Require;
    qv::fuzz::QuietLog();
    const std::string body(qv::fuzz::AsText(data, size));
    std::string error;
    std::optional<std::vector<qv::SendData>> entries;
    try {
        entries = qv::ReadRankReply(body, error);
    } catch (...) {
        Require(false, "reading a ranking reply never throws");
    }
    if (!entries) {
        Require(!error.empty(), "a refused reply says why");
        return 0;
    }
    // A reply that was read is JSON with a list there; no more entries than its objects.
    size_t objects = 0;
    try {
        const qv::JsonMap reply = qv::JsonParser::FromJson(body);
        const qv::JsonValue* list = reply.Find("obj")->AsMap()->Find("rotineRankList");
        for (const qv::JsonValue& item : *list->AsList()) objects += item.AsMap() ? 1 : 0;
    } catch (...) {
        Require(false, "a reply that was read is a JSON object with obj.rotineRankList");
    }
    Require(entries->size() == objects, "one entry per object of the list, none made up");
    for (const qv::SendData& entry : *entries) {
        Require(entry.userNickname == entry.country + " " + qv::MaskedAddress(entry.ip),
                "a display name is the entry's country and masked address");
        Require(qv::MaskedAddress(entry.ip).find('.') == std::string::npos,
                "a masked address never shows the middle of a dotted address");
    }
    return 0;
}
