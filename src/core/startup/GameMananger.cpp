/*
 * Applies process-wide settings in Awake, then starts the game's own loading by sending one
 * message from Start.
 */
#include "core/startup/GameMananger.h"

#include "core/hub/Global.h"
#include "platform/app/Application.h"
#include "platform/scene/Node.h"

namespace qv {

void GameMananger::Awake() {
    GetNode()->SetPersistent(true);
    if (Application* app = Application::Current()) {
        app->SetKeepAwake(true);
        app->SetTargetFrameRate(kTargetFrameRate);
    }
}

void GameMananger::Start() { APP().SendMessage(Global::Game_StartUp); }

}  // namespace qv
