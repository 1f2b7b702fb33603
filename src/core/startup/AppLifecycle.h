#pragma once
// AppLifecycle: carries the application's pause, focus and quit notifications on after the
// entry component has removed itself (its start step does), so they are not lost for the rest
// of the run: pause and focus become App_Pause / App_UnPause / App_Focus / App_UnFocus, and the
// quit (Escape, the window's close, the end of a headless run) sends App_Quit and records the
// end of the session for analytics ("game_Hadrelo", Complete, 2).

#include "core/hub/Base.h"

namespace qv {

class AppLifecycle : public Base {
public:
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
};

}  // namespace qv
