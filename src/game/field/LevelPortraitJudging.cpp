// LevelPortraitController, the end of a game: the countdown's end, the judging, the failure,
// the picture of the tower and the result record for the result screen.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "game/blocks/MoveBlock.h"
#include "game/field/LevelPortraitController.h"
#include "game/levels/Area.h"
#include "game/levels/OverParameters.h"
#include "platform/anim/Tween.h"
#include "platform/app/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "share/CaptureScreen.h"
#include "ui/PanelMsg.h"

namespace qv {

CellCount LevelPortraitController::CountCells() const {
    CellCount cells;
    for (const auto& ref : areas) {
        const Area* cell = ref.Get();
        if (!cell) continue;
        cells.valid += cell->valid ? 1 : 0;
        if (cell->block) (cell->valid ? cells.right : cells.wrong) += 1;
    }
    return cells;
}

int LevelPortraitController::PoolCount() const {
    const Node* pool = m_Pool.Get();
    return pool ? static_cast<int>(pool->ChildCount()) : 0;
}

void LevelPortraitController::FreezeAll() {
    Node* pool = m_Pool.Get();
    if (!pool) return;
    for (const auto& child : pool->Children())
        if (auto* body = child->GetComponent<Rigidbody2D>()) body->SetConstraints(RigidbodyConstraints2D::FreezeAll);
}

void LevelPortraitController::checkEnd() {
    // The last number has had its moment; it must not stand over the tower's picture.
    ShowCountdown(false);
    APP().SendMessage(GameField::CoundDown_End);
    waitCountDownTime = 0;
    stateFlag = 2;
    checkResult();
}

void LevelPortraitController::checkResult() {
    ShakeHeight();
    FreezeAll();
    const int blocks = PoolCount();
    const int num = parameters && parameters->level ? parameters->level->num : 0;
    const Judgement judged = Judge(CountCells(), blocks, num);
    if (valid == 0)
        Log::Warning("LevelPortraitController.checkResult: no outline cells; coverage counts as full, " +
                     std::to_string(judged.stars) + " stars from the blocks alone");
    if (judged.stars <= 0) GameOver();
    else Publish(true, judged.stars, judged.coverage);
    gameEnd = true;
}

void LevelPortraitController::GameOver() {
    if (over) return;
    over = true;
    // A failure before any countdown: the capture camera still has to be set on the tower.
    if (stateFlag == 0) SetCamera(size_C);
    Log::Info("Over " + std::to_string(parameters ? parameters->index : 0));
    // The record is the game's at the moment it failed: its picture, height, blocks and cells.
    Record(false, 0, FailureCoverage(CountCells()));
    Ref<LevelPortraitController> self(this);
    const auto showResult = [self] {
        LevelPortraitController* field = self.Get();
        if (!field) return;
        field->FreezeAll();
        field->OpenResult();
    };
    // A judged build was still when it was judged: its result opens at once. A game that ran
    // out of blocks lets the child see what the last block did (blocks still falling) before
    // the result covers the field.
    if (stateFlag == 2) showResult();
    else PlayCollapse(showResult);
}

void LevelPortraitController::Publish(bool success, int stars, float coverage) {
    Record(success, stars, coverage);
    OpenResult();
}

void LevelPortraitController::Record(bool success, int stars, float coverage) {
    const std::string id = parameters ? parameters->id : std::string("build");
    const int index = parameters ? parameters->index : 0;
    auto result = std::make_shared<OverParameters>(id, index, success, stars, GetCapture(), Height, PoolCount(), coverage);
    m_lastResult = result;
    ConfigManager::Current().Set(GameField::OverParameters, result);
}

void LevelPortraitController::OpenResult() {
    APP().SendMessage(Global::Open_UIPanel, PanelMsg("UIPortraitResult", "UILevelResult", ResourcePath::Default));
}

// ---- the picture ------------------------------------------------------------------------------

void LevelPortraitController::SetCamera(float h) {
    Camera* camera = m_Camera.Get();
    const Camera* main = Camera::Main();
    if (!camera || !main || main->OrthographicSize() <= 0) return;
    const float half = h * 0.5f;
    camera->SetOrthographicSize(std::ceil(half * 100) / 100);
    camera->SetRect({0, 0, 1, half / main->OrthographicSize()});
    camera->GetNode()->SetLocalPosition({0, half, -10});
}

std::shared_ptr<Sprite> LevelPortraitController::GetCapture() {
    Camera* camera = m_Camera.Get();
    const Camera* main = Camera::Main();
    if (!camera || !main) return nullptr;
    const float r = camera->Rect().height;
    if (r <= 0) {
        Log::Warning("LevelPortraitController.GetCapture: the capture camera frames nothing; no picture");
        return nullptr;
    }
    // The capture camera draws the bottom fraction r of a screen-sized picture, at the screen's
    // scale: the sprite keeps that fraction, the tower from the ground to its top.
    const float w = static_cast<float>(main->TargetWidth()), h = static_cast<float>(main->TargetHeight());
    return CaptureScreen::CaptureSprite(*camera, {0, 0, w, h}, std::min(r, 1.0f));
}

// ---- the height label -------------------------------------------------------------------------

void LevelPortraitController::ShakeHeight() {
    Text* label = m_Height.Get();
    if (!label) return;
    Ref<Node> node = label->GetNode();
    tween::ShakeScale(*label->GetNode(), 1.0f, {2, 2, 2}, 10, 90, true).OnComplete([node] {
        if (Node* n = node.Get()) n->SetLocalScale({1, 1, 1});
    });
}

void LevelPortraitController::StartBlinking() {
    Text* label = m_Height.Get();
    if (!label) return;
    if (!m_heightColorKnown) m_heightColor = label->GetColor();
    m_heightColorKnown = true;
    m_blinking.Stop();
    m_blinking = StartRoutine(Blinking());
}

Routine LevelPortraitController::Blinking() {
    const Color red{1, 0, 0, 1};
    const auto paint = [this](Color c) {
        if (Text* label = m_Height.Get()) label->SetColor(c);
    };
    paint(red);
    co_await Seconds{0.5f};
    paint(m_heightColor);
    co_await Seconds{0.5f};
    paint(red);
    co_await Seconds{1.0f};
    paint(m_heightColor);
}

}  // namespace qv
