#include "game/field/FreePortraitController.h"

#include <algorithm>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "data/DefaultRecords.h"
#include "data/records/UserData.h"
#include "platform/anim/Tween.h"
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
    m_best = BestSavedHeight();
    m_passedBest = false;
    m_State.m_MinUnit = 1;
    MiniGameController::OnEnable();
    if (maker) maker->Maker(false);
}

float FreePortraitController::BestSavedHeight() {
    float best = 0;
    if (const auto& data = ConfigManager::Current().gameData)
        for (const LeaderParameters& game : data->leader) best = std::max(best, game.high);
    return best;
}

void FreePortraitController::ResetController() {
    MiniGameController::ResetController();
    m_best = BestSavedHeight();
    m_passedBest = false;
}

void FreePortraitController::SetSliderPos(float y, float text) {
    MiniGameController::SetSliderPos(y, text);
    if (m_passedBest || m_best <= 0 || text <= m_best || Collapsing()) return;
    m_passedBest = true;
    APP().SendMessage(Global::Sound_Sfx, std::string("get_star"));
    if (Node* marker = m_Slider.Get()) {
        tween::Kill(*marker, true);
        tween::ShakeScale(*marker, 0.6f, {0.6f, 0.6f, 0}, 8, 0, true).SetUnscaled();
    }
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
    // The child sees the tower fall before the result covers the field; a new best height is
    // cheered as the result opens.
    const bool record = Height > 0 && Height > BestSavedHeight();
    PlayCollapse([this, record] {
        FreeOverBefore();
        APP().SendMessage(Global::Open_UIPanel, PanelMsg("UIFreeResult", "UIFreeResult", ResourcePath::Default));
        if (record) APP().SendMessage(Global::Sound_Sfx, std::string("win"));
    });
}

}  // namespace qv
