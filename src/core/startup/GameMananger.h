#pragma once
// GameMananger: the last framework manager. Its creation step keeps the "GameManager" node (and
// with it every manager) alive for the whole process, keeps the screen awake and asks for 60
// frames a second; its start step sends Game_StartUp.

#include "core/hub/Manager.h"

namespace qv {

class GameMananger : public Manager {
public:
    static constexpr int kTargetFrameRate = 60;

    void Awake() override;
    void Start() override;
};

}  // namespace qv
