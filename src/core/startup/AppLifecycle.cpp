/*
 * Maps each application notification straight to one hub message and keeps no state; the quit
 * handler records the analytics event first, ahead of anything App_Quit sets off.
 */
#include "core/startup/AppLifecycle.h"

#include "core/hub/Global.h"
#include "platform/sdk/Analytics.h"

namespace qv {

void AppLifecycle::OnApplicationPause(bool paused) { APP().SendMessage(paused ? Global::App_Pause : Global::App_UnPause); }

void AppLifecycle::OnApplicationFocus(bool focused) { APP().SendMessage(focused ? Global::App_Focus : Global::App_UnFocus); }

void AppLifecycle::OnApplicationQuit() {
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "game_Hadrelo", 2);
    APP().SendMessage(Global::App_Quit);
}

}  // namespace qv
