/*
 * Converts ranking entries in both directions: a result into the form that is posted, and the
 * server's JSON reply into a list of entries. ReadRankReply works on text throughout and uses
 * MaskedAddress to build the name shown for each entry.
 */
#include "net/rank/SendData.h"

#include "net/json/JsonParser.h"

namespace qv {

FormFields SendData::ToForm() const {
    return {{"ip", ip}, {"userID", userID}, {"buildCount", buildCount},
            {"userGameTime", userGameTime}, {"buildHeight", buildHeight}, {"userSex", userSex}};
}

std::string MaskedAddress(const std::string& address) {
    const auto first = address.find('.');
    const auto last = address.rfind('.');
    const std::string head = address.substr(0, first);
    const std::string tail = last == std::string::npos ? address : address.substr(last + 1);
    return head + "***" + tail;
}

std::optional<std::vector<SendData>> ReadRankReply(const std::string& body, std::string& error) {
    try {
        const JsonMap reply = JsonParser::FromJson(body);
        const JsonValue* obj = reply.Find("obj");
        // Each missing or mistyped level collapses to null here, so the single test below covers
        // an absent obj, an obj that is no map and an absent list.
        const JsonValue* list = obj && obj->IsMap() ? obj->AsMap()->Find("rotineRankList") : nullptr;
        if (!list || !list->IsList()) {
            error = "the reply has no obj.rotineRankList list";
            return std::nullopt;
        }
        std::vector<SendData> entries;
        for (const JsonValue& item : *list->AsList()) {
            const JsonMap* entry = item.AsMap();
            // An item that is not a map is dropped, so the result can be shorter than the server's
            // list.
            if (!entry) continue;
            auto text = [entry](const char* name) {
                const JsonValue* v = entry->Find(name);
                // An absent member becomes empty text instead of an error; an entry without a
                // userID is therefore one that IsBlank reports.
                return v ? v->ToText() : std::string();
            };
            SendData data;
            data.userSex = text("userSex");
            // The reply's listNumber is stored in idPaim; the member called listNumber stays empty
            // here.
            data.idPaim = text("listNumber");
            data.ip = text("ip");
            data.country = text("country");
            // Needs country and ip, so both must be read before this line.
            data.userNickname = data.country + " " + MaskedAddress(data.ip);
            data.userID = text("userID");
            data.buildCount = text("buildCount");
            data.userGameTime = text("userGameTime");
            data.buildHeight = text("buildHeight");
            entries.push_back(std::move(data));
        }
        return entries;
    } catch (const InvalidJsonException& e) {
        error = std::string("the reply is not JSON: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace qv
