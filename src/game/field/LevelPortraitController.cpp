#include "game/field/LevelPortraitController.h"

#include "platform/scene/Node.h"

namespace qv {

void LevelPortraitController::Initialize() {
    MiniGameController::Initialize();
    std::vector<Node*> slots;
    for (const auto& slot : m_BlockPos) slots.push_back(slot.Get());
    maker = std::make_unique<BlockMaker>(slots, commonBlocks);
}

void LevelPortraitController::OnEnable() {
    m_State.m_MinUnit = 1;
    MiniGameController::OnEnable();
    if (maker) maker->Maker(false);
}

void LevelPortraitController::GameOver() { FreeOverBefore(); }

}  // namespace qv
