#pragma once
// SessionEndReport: records the end of the session for analytics ("game_Hadrelo", Complete, 2)
// when the application quits (Escape, the window's close, the end of a headless run). The entry
// component reported it itself, but it removes itself in its start step, so the quit of every
// real run went unrecorded; it leaves this component on its node instead. Pause and focus stay
// as they were: once the entry component is gone they become no messages.

#include "core/hub/Base.h"

namespace qv {

class SessionEndReport : public Base {
public:
    void OnApplicationQuit() override;
};

}  // namespace qv
