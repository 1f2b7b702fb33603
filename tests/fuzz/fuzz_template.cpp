// libFuzzer target for the JSON node templates and scene files, with every component type of
// the game registered. Loading never throws; a template that loads writes out as JSON that loads
// again to the same JSON (nothing read is lost or changed by a second round).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/startup/GameBoot.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qv::fuzz::Require;
    qv::fuzz::QuietLog();
    static const bool registered = [] {
        qv::RegisterAllComponents();
        return true;
    }();
    (void)registered;
    const auto text = qv::fuzz::AsText(data, size);
    try {
        if (auto root = qv::LoadTemplate(text, "fuzz")) {
            const std::string once = qv::TemplateToJson(*root).dump();
            auto again = qv::LoadTemplate(once, "fuzz-again");
            Require(again != nullptr, "a template written out loads again");
            Require(qv::TemplateToJson(*again).dump() == once, "a second round changes nothing");
        }
        qv::Scene scene;
        const int roots = qv::LoadSceneText(scene, text, "fuzz-scene");
        Require(roots >= 0, "a scene adds no negative count of roots");
    } catch (...) {
        Require(false, "loading templates and scenes never throws");
    }
    return 0;
}
