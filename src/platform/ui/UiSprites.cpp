/*
 * Keeps the installed look-up and warmer in function-local statics, created on first use, and
 * forwards calls to them.
 */
#include "platform/ui/UiSprites.h"

namespace qv {

namespace {
UiSpriteLookup& Installed() {
    static UiSpriteLookup lookup;
    return lookup;
}
UiSpriteWarmer& InstalledWarmer() {
    static UiSpriteWarmer warmer;
    return warmer;
}
}  // namespace

void SetUiSpriteWarmer(UiSpriteWarmer warmer) { InstalledWarmer() = std::move(warmer); }

void WarmUiSprite(const void* handle) {
    if (handle && InstalledWarmer()) InstalledWarmer()(handle);
}

void SetUiSpriteLookup(UiSpriteLookup lookup) { Installed() = std::move(lookup); }

std::optional<UiSpriteInfo> LookUpUiSprite(const std::string& name) {
    // Calling an empty std::function throws, so a missing look-up is answered here as an unknown
    // sprite.
    if (name.empty() || !Installed()) return std::nullopt;
    return Installed()(name);
}

}  // namespace qv
