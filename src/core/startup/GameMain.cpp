/*
 * Brings the game up through a component that lives only until its start step. Awake sets up
 * analytics, the base class, the loading screen's listener and the commands; Start runs the base
 * start, leaves the quit report to another component and destroys this one. Registering in Awake
 * puts the commands in place before Start sets the start-up messages going.
 */
#include "core/startup/GameMain.h"

#include <exception>
#include <memory>

#include "core/hub/Global.h"
#include "core/startup/SessionEndReport.h"
#include "core/startup/GameCommand.h"
#include "core/startup/StartupGameCommand.h"
#include "platform/app/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Analytics.h"
#include "ui/PanelManager.h"
#include "ui/PanelMsg.h"

namespace qv::QuorvelGame {

void Main::Awake() {
    try {
        Analytics::Initialize();
        qv::Main::Awake();
        // The id is kept because InitUIPanel needs it to remove this listener.
        m_initListener = PanelManager::Init.AddListener([this] { InitUIPanel(); });
        APP().RegisterCommand(std::make_shared<StartupGameCommand>(), {Global::Game_StartUp});
        APP().RegisterCommand(std::make_shared<GameCommand>(), {Global::Game_Run, Global::Game_Over});
    } catch (const std::exception& e) {
        Log::Error(std::string("----^^^^^") + e.what());
    }
}

void Main::OnEnable() { Analytics::ProgressionEvent(ProgressionStatus::Start, "game_Hadrelo", 1); }

void Main::Start() {
    qv::Main::Start();
    // Once this component is gone, the node's SessionEndReport records the quit.
    if (Node* node = GetNode(); node && !node->GetComponent<SessionEndReport>()) node->AddComponent<SessionEndReport>();
    // Must stay last: the lines above still use this component and its node.
    if (Scene* scene = GetScene()) scene->Destroy(this);
}

void Main::OnApplicationQuit() {
    // Only reached when the run ends before the start step handed over to SessionEndReport.
    if (GetNode() && GetNode()->GetComponent<SessionEndReport>()) return;
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "game_Hadrelo", 2);
}

void Main::InitUIPanel() {
    APP().SendMessage(Global::Open_UIPanel, PanelMsg("panel", "UILoading", "UILoading", ResourcePath::ShippedPackage));
    // Without the removal, a further Init would open the loading panel again.
    PanelManager::Init.RemoveListener(m_initListener);
    m_initListener = 0;
}

}  // namespace qv::QuorvelGame
