#pragma once
// UIFreeResult: the result of a free game, over the game (template "UIFreeResult"). It reads
// the result the free mode left in the configuration cache (GameField::OverParameters, a
// LeaderParameters) and shows the player's own figures: the height, blocks used, time played
// and the player's gender. Home leaves the game for the home screen; again starts a new free
// game on the same field.
//
// The template has two parts: the ranking ("phb_part", the top builders and the player's place)
// and the notice ("ts_part", the player's own figures). Until the ranking exchange is there the
// notice part is the one shown; the ranking part stays hidden.

#include <memory>

#include "data/records/GameData.h"
#include "platform/scene/Object.h"
#include "ui/UIPanel.h"

namespace qv {

class Button;
class Node;
class Text;
class UiImage;

class UIFreeResult : public UIPanel {
public:
    /// The public address of the device; empty until the ranking exchange looks it up.
    std::string IpMy;

    Ref<Node> phb_part;
    Ref<Node> ts_part;
    Ref<UiImage> title;
    Ref<Text> ts_height;
    Ref<Text> ts_id;
    Ref<Text> ts_name;
    Ref<Text> ts_blocks;
    Ref<Text> ts_time;
    Ref<Text> ts_myHeight;
    Ref<UiImage> ts_gender;

    void Awake() override;
    void OnEnable() override;

    /// Fills the notice part with `result` and shows it.
    void ShowOwnResult(const LeaderParameters& result);

    void OnHome();
    void OnAgain();

    /// The address as a ranking name: its first and last dot-separated parts around "***"
    /// ("10.0.0.3" -> "10***3"); "***" for an empty address.
    static std::string MaskedAddress(const std::string& address);

private:
    /// The result the free mode left; a default one (logged) when there is none.
    static LeaderParameters StoredResult();
};

}  // namespace qv
