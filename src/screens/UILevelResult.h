#pragma once
// UILevelResult: the popup over a finished level game (template "UIPortraitResult"). It reads
// the result the level mode left in the configuration cache (GameField::OverParameters, an
// OverParameters) and shows the stars won as an animation (one "get_star" sound per star), a
// success or failure ribbon with its title picture in the player's language, the height, the
// blocks used, the covered share of the outline, the picture of what was built and the
// building's name. It keeps the stars (never lowering them) and saves the game data.
//
// Ways on: next level (after a success; the level list after the last level), the level list
// (after a failure), retry on the same field, the world map (after a success), and the share
// card of the building (after a success).
//
// Each showing replaces the result in the cache by a share record (ShareParameters) of the same
// building, picture and height, for the share card to read.

#include <array>
#include <memory>
#include <string>

#include "game/levels/OverParameters.h"
#include "platform/scene/Object.h"
#include "share/ShareParameters.h"
#include "screens/NodePaths.h"
#include "ui/UIPanel.h"

namespace qv {

class Button;
class LanguageText;
class SkeletonGraphic;
class Text;
class UiImage;

class UILevelResult : public UIPanel {
public:
    /// The nodes this screen looks up in its template ("UIPortraitResult").
    static constexpr NodePath kNodePaths[] = {
        {"Star", NodeNeed::Animation},
        {"title_bg_success", NodeNeed::Animation},
        {"title_bg_fail", NodeNeed::Animation},
        {"title_bg_success/BoneFollower/Image", NodeNeed::Image},
        {"title_bg_fail/BoneFollower/Image", NodeNeed::Image},
        {"btn_next", NodeNeed::Button},
        {"btn_home", NodeNeed::Button},
        {"btn_cancel", NodeNeed::Button},
        {"btn_map", NodeNeed::Button},
        {"btn_share", NodeNeed::Button},
        {"icon", NodeNeed::Image},
        {"buildName", NodeNeed::LanguageText},
        {"height", NodeNeed::Text},
        {"num", NodeNeed::Text},
        {"coverage", NodeNeed::Text},
    };

    /// The sprite name the captured picture is shown under; each result replaces the last.
    static constexpr const char* kPictureSprite = "level_result_picture";
    /// Space between two buttons of the button row, in canvas units: the four buttons after a
    /// success (retry, map, share, next) fit the card with it.
    static constexpr float kButtonGap = 44;

    Ref<SkeletonGraphic> star;
    /// [0] the success ribbon, [1] the failure ribbon.
    std::array<Ref<SkeletonGraphic>, 2> img_Ribbon;
    /// The title picture on each ribbon.
    std::array<Ref<UiImage>, 2> img_Tip;
    Ref<Button> btn_next;
    Ref<Button> btn_home;
    /// Retry.
    Ref<Button> btn_cancel;
    Ref<Button> btn_map;
    Ref<Button> btn_share;
    Ref<UiImage> icon;
    Ref<LanguageText> buildName;
    Ref<Text> height;
    Ref<Text> num;
    Ref<Text> coverage;

    /// The result being shown; null when the last showing found none.
    std::shared_ptr<OverParameters> parameters;
    /// The share record made from it.
    std::shared_ptr<ShareParameters> share;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnShare();
    void OnNext();
    /// The level list, after a failure.
    void OnHome();
    void OnRetry();
    void OnMap();

private:
    void ShowFigures(const OverParameters& result);
    void ShowOutcome(bool success);
    void ShowPicture(const std::shared_ptr<Sprite>& picture);
    void PlayAnimations(int stars, bool success);
    void KeepStars(const OverParameters& result);
    /// Hides both ribbons and the buttons that depend on the outcome.
    void HideOutcome();
    /// Lines the shown buttons up, centred, in the order retry, list, map, share, next.
    void ArrangeButtons();
    /// Ends the level game and opens `panel` in place of the result and the game panel.
    void LeaveGameFor(const std::string& panel);
};

}  // namespace qv
