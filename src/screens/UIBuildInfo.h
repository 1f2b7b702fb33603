#pragma once
// UIBuildInfo: the popup of one unlocked building, opened from the map with the building's
// level number left in the cache (kLevelKey). It plays the building's continent
// animation ("animation" the first time the building is shown, "rand" afterwards, remembered in
// the preferences as "<id>_map"), shows the picture, the number and name, the country, and
// leaves the share record for the share card. Back and OK close it.

#include <map>
#include <string>

#include "platform/scene/Object.h"
#include "ui/UIPanel.h"

namespace qv {

class Button;
class SkeletonGraphic;
class Text;
class UiImage;

class UIBuildInfo : public UIPanel {
public:
    /// The cache key of the level number to show. Not the panel's own name: the start-up
    /// keeps the panel's template under that name, and the number would replace it.
    static constexpr const char* kLevelKey = "UIBuildInfo.level";

    std::map<std::string, Ref<SkeletonGraphic>> countrys;
    Ref<UiImage> icon;
    Ref<Text> build;
    Ref<Text> country;
    Ref<Button> btn_back;
    Ref<Button> btn_share;
    Ref<Button> btn_sure;
    Ref<SkeletonGraphic> graphic;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The preference that remembers the building's popup was shown.
    static std::string SeenKey(const std::string& id) { return id + "_map"; }

private:
    void Close();
};

}  // namespace qv
