/*
 * Awake registers the start-up command before Start sends the message it answers to, so that order
 * must hold; the other handlers translate application notifications into messages and keep no
 * state.
 */
#include "core/startup/FrameworkMain.h"

#include <memory>

#include "core/hub/Global.h"
#include "core/startup/StartupFrameWorkCommand.h"

namespace qv {

void Main::Awake() {
    APP().RegisterCommand(std::make_shared<StartupFrameWorkCommand>(), {Global::FrameWork_StartUp});
}

void Main::Start() { APP().SendMessage(Global::FrameWork_StartUp); }

void Main::OnApplicationPause(bool paused) { APP().SendMessage(paused ? Global::App_Pause : Global::App_UnPause); }

void Main::OnApplicationFocus(bool focused) {
    APP().SendMessage(focused ? Global::App_Focus : Global::App_UnFocus);
}

void Main::OnApplicationQuit() { APP().SendMessage(Global::App_Quit); }

}  // namespace qv
