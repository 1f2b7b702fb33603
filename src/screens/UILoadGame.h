#pragma once
// UILoadGame: the bar shown while a game mode gets ready. It creeps at a tenth of a second's
// worth per second until the game reports LoadGameFinish, then fills at full speed, and opens
// the in-game panel only once the bar is full and the game has loaded.

#include "platform/scene/Object.h"
#include "screens/NodePaths.h"
#include "ui/UIPanel.h"

namespace qv {

class Slider;

class UILoadGame : public UIPanel {
public:
    /// The nodes this screen looks up in its template ("UILoadGame").
    static constexpr NodePath kNodePaths[] = {
        {"ProgressBar", NodeNeed::Slider},
    };

    static constexpr float kWaitingSpeed = 0.1f;
    static constexpr float kLoadedSpeed = 1.0f;

    Ref<Slider> bar;
    /// Speed factor of the bar.
    float time = kWaitingSpeed;
    float CurrentValue = 0;
    /// The game reported it has loaded.
    bool success = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnMessage(IMessage& message) override;

private:
    void ShowBar(float value);
};

}  // namespace qv
