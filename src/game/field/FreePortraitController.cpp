#include "game/field/FreePortraitController.h"

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/DefaultRecords.h"
#include "data/records/UserData.h"
#include "platform/scene/Node.h"
#include "ui/PanelMsg.h"

namespace qv {

void FreePortraitController::Initialize() {
    MiniGameController::Initialize();
    std::vector<Node*> slots;
    for (const auto& slot : m_BlockPos) slots.push_back(slot.Get());
    maker = std::make_unique<FreeBlockMaker>(slots, commonBlocks);
}

void FreePortraitController::OnEnable() {
    m_State.m_MinUnit = 1;
    MiniGameController::OnEnable();
    if (maker) maker->Maker(false);
}

LeaderParameters FreePortraitController::Result(int blocks, double seconds) const {
    const auto stored = ConfigManager::Current().userData;
    const UserData user = stored ? *stored : DefaultUserData();
    LeaderParameters result;
    result.num = blocks;
    result.time = static_cast<int32_t>(seconds);
    result.high = Height;
    result.sname = user.username;
    result.sex = GenderName(user.gender);
    return result;
}

void FreePortraitController::GameOver() {
    // Every block knocked against a wall in the same collapse ends the game again: it is one end.
    if (Collapsing()) return;
    // The result is the game's at the moment it ended: its blocks, seconds and shown height.
    const int blocks = m_Pool ? static_cast<int>(m_Pool->ChildCount()) : 0;
    ConfigManager::Current().Set(GameField::OverParameters,
                                 std::make_shared<LeaderParameters>(Result(blocks, SecondsPlayed())));
    // The child sees the tower fall before the result covers the field.
    PlayCollapse([this] {
        FreeOverBefore();
        APP().SendMessage(Global::Open_UIPanel, PanelMsg("UIFreeResult", "UIFreeResult", ResourcePath::Default));
    });
}

}  // namespace qv
