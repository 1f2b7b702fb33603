/*
 * Moves a progress bar by frame time multiplied by a speed factor, which the LoadGameFinish
 * message raises. OnEnable resets the flag, the speed and the value, so the panel can be shown
 * again for the next game.
 */
#include "screens/UILoadGame.h"

#include "core/hub/GameField.h"
#include "platform/scene/Time.h"
#include "platform/ui/Slider.h"
#include "ui/ScreenNodes.h"

namespace qv {

void UILoadGame::Awake() {
    CurrentUIType().UIForm_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_Show = UIShowMode::HideOther;
    CurrentUIType().UIForm_Lucency = UILucency::ImPenetrable;
    bar = FindScreenWidget<Slider>(GetNode(), "UILoadGame", "ProgressBar");
    RegisterMessage(this, GameField::LoadGameFinish);
}

void UILoadGame::OnEnable() {
    success = false;
    time = kWaitingSpeed;
    CurrentValue = 0;
    ShowBar(0);
}

void UILoadGame::OnDisable() { ShowBar(0); }

void UILoadGame::OnMessage(IMessage& message) {
    if (message.Name() != GameField::LoadGameFinish) return;
    success = true;
    time = kLoadedSpeed;
}

void UILoadGame::Update() {
    ShowBar(CurrentValue);
    if (CurrentValue >= 1) {
        // A full bar without the message just waits here. Clearing the flag keeps the game panel
        // from being opened again on the next frame. A message after 3 seconds finds the bar at
        // 0.3, leaving 0.7 seconds to go.
        if (success) {
            OpenPanel("UIGamePortrait", "UIGame", true);
            success = false;
            CurrentValue = 0;
        }
        return;
    }
    CurrentValue += Time::deltaTime() * time;
}

void UILoadGame::ShowBar(float value) {
    if (Slider* slider = bar.Get()) slider->SetValueWithoutNotify(value);
}

void UILoadGame::OnDestroy() { RemoveMessage(this, GameField::LoadGameFinish); }

}  // namespace qv
