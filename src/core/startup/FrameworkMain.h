#pragma once
// Main (framework entry): the first component the scene runs. Its creation step registers the
// framework start-up command; its start step sends FrameWork_StartUp, which adds the managers.
// While it lives it turns the application's pause, focus and quit notifications into messages.
// The game's own entry component (QuorvelGame::Main) derives from it and may replace steps.

#include "core/hub/Base.h"

namespace qv {

class Main : public Base {
public:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
};

}  // namespace qv
