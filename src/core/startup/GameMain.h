#pragma once
// QuorvelGame::Main: the game's entry component on the first scene (registered as "Main").
// Creation, in this order: analytics started, the framework's start-up command registered,
// the loading screen's opener hooked to the panel manager's Init, StartupGameCommand registered
// for Game_StartUp and GameCommand for Game_Run and Game_Over. Its start step sends
// FrameWork_StartUp, leaves a SessionEndReport on the node and then removes the component (the
// node stays).

#include "core/startup/FrameworkMain.h"
#include "platform/ui/UiEvent.h"

namespace qv::QuorvelGame {

class Main : public qv::Main {
public:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    /// Reports the end of the session to analytics when the run ends before the start step.
    void OnApplicationQuit() override;

    /// Opens the loading screen from the built-in resources, then stops listening to Init.
    void InitUIPanel();

private:
    UiEvent<>::ListenerId m_initListener = 0;
};

}  // namespace qv::QuorvelGame
