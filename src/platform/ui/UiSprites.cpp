#include "platform/ui/UiSprites.h"

namespace qv {

namespace {
UiSpriteLookup& Installed() {
    static UiSpriteLookup lookup;
    return lookup;
}
}  // namespace

void SetUiSpriteLookup(UiSpriteLookup lookup) { Installed() = std::move(lookup); }

std::optional<UiSpriteInfo> LookUpUiSprite(const std::string& name) {
    if (name.empty() || !Installed()) return std::nullopt;
    return Installed()(name);
}

}  // namespace qv
