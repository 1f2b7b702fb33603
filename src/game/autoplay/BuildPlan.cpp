/*
 * Turns a level's JSON build into a BuildPlan and works out tray taps from a block's turn.
 * ForLevel loads the text and passes it to FromJson, whose error string it logs on failure.
 */
#include "game/autoplay/BuildPlan.h"

#include <nlohmann/json.hpp>

#include "core/hub/Facade.h"
#include "data/ResourceManager.h"
#include "platform/app/Log.h"

namespace qv {

std::optional<BuildPlan> BuildPlan::FromJson(const std::string& text, std::string& error) {
    // With exceptions switched off here, malformed text gives a discarded value instead of
    // throwing.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not JSON";
        return std::nullopt;
    }
    const auto blocks = j.find("blocks");
    if (blocks == j.end() || !blocks->is_array()) {
        error = "no \"blocks\" list";
        return std::nullopt;
    }
    BuildPlan plan;
    try {
        plan.id = j.value("id", std::string());
        for (const auto& b : *blocks) {
            const auto at = b.is_object() ? b.find("at") : b.end();
            // The object test comes first because the key lookups after it need an object. The
            // message counts from 1: a bad entry after two good ones is block 3.
            if (!b.is_object() || !b.contains("block") || !b["block"].is_string() || at == b.end() || !at->is_array() ||
                at->size() != 2 || !(*at)[0].is_number() || !(*at)[1].is_number()) {
                error = "block " + std::to_string(plan.blocks.size() + 1) + " has no template or place";
                return std::nullopt;
            }
            PlannedBlock p;
            p.block = b["block"].get<std::string>();
            p.at = {(*at)[0].get<float>(), (*at)[1].get<float>()};
            // A missing key takes the default, but a value of the wrong type throws, and the catch
            // below rejects the whole plan.
            p.rotation = b.value("rotation", 0);
            p.color = b.value("color", std::string());
            plan.blocks.push_back(std::move(p));
        }
    } catch (const nlohmann::json::exception& e) {
        error = std::string("a value of the wrong kind: ") + e.what();
        return std::nullopt;
    }
    return plan;
}

std::optional<BuildPlan> BuildPlan::ForLevel(const std::string& id) {
    auto* resources = Singleton<Facade>::Current().GetManager<ResourceManager>();
    const auto text = resources ? resources->LoadSync<TextAsset>("Builds", id, ResourcePath::BuiltIn) : nullptr;
    if (!text) {
        Log::Error("BuildPlan.ForLevel: no reference build \"Builds/" + id + "\"");
        return std::nullopt;
    }
    std::string error;
    auto plan = FromJson(text->text, error);
    if (!plan) Log::Error("BuildPlan.ForLevel: the reference build of \"" + id + "\" is broken: " + error);
    return plan;
}

int TapsFor(int rotation) {
    // Adding 4 brings negative turns into 0 to 3: -90 gives 3 quarters, so 1 tap, while 90 gives 1
    // quarter, so 3 taps. The last % 4 turns 4 taps into 0 for an unturned block.
    const int quarters = ((rotation / 90) % 4 + 4) % 4;
    return (4 - quarters) % 4;
}

}  // namespace qv
