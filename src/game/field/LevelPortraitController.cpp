/*
 * Runs one level game from launch record to countdown. OnEnable reads the record from the cache
 * and LoadLevel fetches the level's package, whose objects become the maker's blocks and the
 * outline on the ground. From then on Update decides each frame, from the inherited m_State and
 * Height, whether to wait, start the countdown, judge or fail, while Execute and SliderPanel reset
 * or interrupt its timers. stateFlag is 0 while building and 1 once the countdown has begun, and
 * waitCountDownTime serves both waits in turn. gameEnd stops the judging until ClearCounters.
 */
#include "game/field/LevelPortraitController.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <exception>

#include "core/hub/Facade.h"
#include "core/hub/GameField.h"
#include "data/ConfigManager.h"
#include "data/LocalizationManager.h"
#include "data/ResourceManager.h"
#include "game/blocks/LevelBlockMaker.h"
#include "game/blocks/MoveBlock.h"
#include "game/field/HeightCalibrate.h"
#include "game/levels/Area.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qv {
namespace {

/// The launch record in the cache; null in a free game (the text "none") or when absent.
std::shared_ptr<LaunchParameters> StoredLaunchRecord() {
    const auto& config = ConfigManager::Current();
    const auto entry = config.Cache().find(GameField::LevelParameters);
    if (entry == config.Cache().end() || !entry->second.has_value()) return nullptr;
    // The pointer form of any_cast gives null for another type instead of throwing, so this only
    // catches the text entry.
    if (std::any_cast<std::string>(&entry->second)) return nullptr;
    return config.GetClassT<LaunchParameters>(GameField::LevelParameters);
}

}  // namespace

// ---- layout -------------------------------------------------------------------------------------

void LevelPortraitController::Initialize() {
    MiniGameController::Initialize();
    const float W = m_WorldScreenWidth, H = m_WorldScreenHeight, scale = m_State.m_Scale;
    const float lineHeight = m_Line ? m_Line->GetSize().y : 0;
    if (Node* figure = GetNode()->Find("Figure")) {
        m_Figure = figure->GetComponent<SpriteRenderer>();
        const Vec2 size = m_Figure && m_Figure->GetSprite() ? m_Figure->GetSprite()->Size() : Vec2{0, 0};
        // With a width of 2, scale 1 and W 5, x is 1.2 - 5 = -3.8, so a centred frame keeps 0.2, a
        // tenth of its width, from -5.
        figure->SetLocalPosition({size.x * 0.6f * scale - W, H - lineHeight - size.y * 0.6f * scale,
                                  figure->LocalPosition().z});
        figure->SetLocalScale(figure->LocalScale() * scale);
    } else {
        Log::Error("LevelPortraitController.Initialize: the field has no node \"Figure\"");
    }
    if (Node* icon = GetNode()->Find("Figure/Bulider")) m_Icon = icon->GetComponent<SpriteRenderer>();
    if (Node* camera = GetNode()->Find("Panel/Camera")) m_Camera = camera->GetComponent<Camera>();
    if (!m_Camera) Log::Error("LevelPortraitController.Initialize: no capture camera \"Panel/Camera\"; results come without a picture");
    std::vector<Node*> slots;
    for (const auto& slot : m_BlockPos) slots.push_back(slot.Get());
    maker = std::make_unique<LevelBlockMaker>(slots, commonBlocks);
    if (Camera* camera = m_Camera.Get())
        if (Node* ground = m_LevelPoint.Get()) {
            // As a child of the ground at its origin, the capture camera follows it when the
            // ground moves.
            camera->GetNode()->SetParent(ground, false);
            camera->GetNode()->SetLocalPosition({0, 0, 0});
        }
}

void LevelPortraitController::InitCanvas() {
    if (Node* title = GetNode()->Find("Canvas/Title")) m_Title = title->GetComponent<Text>();
    if (Node* node = GetNode()->Find("Canvas/CountDown")) {
        countdown = node->GetComponent<SkeletonGraphic>();
        node->SetActive(false);
    }
    if (!countdown) Log::Error("LevelPortraitController.InitCanvas: no countdown animation \"Canvas/CountDown\"");
    Text* title = m_Title.Get();
    if (!title) return;
    if (auto* rect = title->GetNode()->GetComponent<RectTransform>())
        if (SpriteRenderer* line = m_Line.Get()) rect->SetAnchoredPosition(WorldToView(line->GetNode()->Position()) + Vec2{0, 50});
    const Application* app = Application::Current();
    const int screenH = app && app->ScreenHeight() > 0 ? app->ScreenHeight() : 1920;
    const float size = m_State.m_Scale * static_cast<float>(title->FontSize());
    // Size 40 at scale 1 becomes 20 on a screen 960 high. The result replaces the size it came
    // from, so a second run would scale the title again.
    title->SetFontSize(static_cast<int>(screenH >= 1920 ? size : size * static_cast<float>(screenH) / 1920.0f));
}

void LevelPortraitController::FitIcon() {
    // The album picture fills most of the frame, whatever size it was drawn at.
    SpriteRenderer* icon = m_Icon.Get();
    SpriteRenderer* frame = m_Figure.Get();
    if (!icon || !frame || !icon->GetSprite() || !frame->GetSprite()) return;
    const Vec2 picture = icon->GetSprite()->Size(), room = frame->GetSprite()->Size();
    if (picture.x <= 0 || picture.y <= 0) return;
    // The tighter side decides: a 4 x 4 picture in a 2 x 3 frame gets 0.86 x 0.5 = 0.43. The icon
    // is the frame's child, so the frame's own scale is left out.
    const float k = 0.86f * std::min(room.x / picture.x, room.y / picture.y);
    icon->GetNode()->SetLocalScale({k, k, 1});
}

// ---- one game -----------------------------------------------------------------------------------

void LevelPortraitController::ClearCounters() {
    // Zero here also starts the warm-up over, so a restarted game is not judged for its first
    // kWarmUp seconds.
    startTime = 0;
    Height = 0;
    startFlag = 0;
    stateFlag = 0;
    check = false;
    gameEnd = false;
    waitCountDownTime = 0;
    m_reportsSinceStill = 0;
    ShowCountdown(false);
}

void LevelPortraitController::OnEnable() {
    ClearCounters();
    m_loaded = false;
    parameters = StoredLaunchRecord();
    if (parameters) {
        if (Text* title = m_Title.Get()) title->SetText(LocalizationManager::Current()[parameters->id]);
        if (SpriteRenderer* icon = m_Icon.Get()) {
            if (auto album = SpriteLibrary::Resolve("album_" + parameters->id)) {
                icon->SetSprite(album);
                FitIcon();
            } else Log::Warning("LevelPortraitController.OnEnable: no picture \"album_" + parameters->id + "\"");
        }
        const float scale = parameters->level ? parameters->level->scale : 0;
        // A level scale of 3 makes the unit 0.5; a scale of 0 or less falls back to 1.
        m_State.m_MinUnit = scale > 0 ? 1.5f / scale : 1.0f;
        if (scale <= 0) Log::Warning("LevelPortraitController.OnEnable: level \"" + parameters->id + "\" has no scale; a metre is one block unit");
    } else {
        m_State.m_MinUnit = 1;
        Log::Warning("LevelPortraitController.OnEnable: no launch record; the field plays without a level");
    }
    // The record, title and unit are in place before the base's step runs. Loading comes last
    // because, without a loader, LoadLevel calls OnLevelLoaded before it returns.
    MiniGameController::OnEnable();
    if (parameters) LoadLevel();
}

void LevelPortraitController::LoadLevel() {
    // If load 1 answers after load 2 was asked for, its ticket no longer equals m_loadTicket and
    // the answer is dropped.
    const int ticket = ++m_loadTicket;
    auto* resources = Singleton<Facade>::Current().GetManager<ResourceManager>();
    Ref<LevelPortraitController> self(this);
    const auto arrived = [self, ticket](AssetList<Node> objects) {
        LevelPortraitController* field = self.Get();
        // The inactive test matters too: OnDisable has removed the outline but does not raise the
        // ticket, so a late package would fill a field that is switched off.
        if (!field || ticket != field->m_loadTicket || !field->GetNode()->ActiveInHierarchy()) return;
        field->OnLevelLoaded(objects);
    };
    if (!resources) {
        Log::Error("LevelPortraitController.LoadLevel: no resource loader; the level has no outline");
        arrived({});
        return;
    }
    // The outline's picture comes first, so the outline template finds it by name.
    const std::string package = "Level/" + parameters->id;
    resources->LoadAsync<Sprite>(package, [self, ticket, package, arrived](AssetList<Sprite>) {
        LevelPortraitController* field = self.Get();
        if (!field || ticket != field->m_loadTicket) return;
        if (auto* loader = Singleton<Facade>::Current().GetManager<ResourceManager>())
            loader->LoadAsync<Node>(package, arrived, ResourcePath::ShippedPackage);
    }, ResourcePath::ShippedPackage);
}

void LevelPortraitController::OnLevelLoaded(const std::vector<std::shared_ptr<Node>>& objects) {
    auto* levelMaker = dynamic_cast<LevelBlockMaker*>(maker.get());
    const LevelInfo level = parameters && parameters->level ? *parameters->level : LevelInfo{};
    const std::string id = parameters ? parameters->id : std::string();
    if (!parameters || !parameters->level)
        Log::Error("LevelPortraitController.OnLevelLoaded: the launch record of \"" + id + "\" has no level; the tray stays empty");
    std::shared_ptr<Node> outline;
    BlockTemplateList own;
    for (const auto& object : objects) {
        if (!object) continue;
        // The name picks the outline; if several match, the last one is used and the others are
        // not offered as blocks.
        if (object->Name().find("line_") != std::string::npos) outline = object;
        else own.push_back(object);
    }
    if (objects.empty()) Log::Warning("LevelPortraitController.OnLevelLoaded: nothing in package \"Level/" + id + "\"; common blocks only, no outline");
    if (levelMaker) levelMaker->SetLevel(level, own, id);
    // The old count, cells and outline go before the new one is placed, since PlaceOutline adds to
    // valid and areas.
    valid = 0;
    areas.clear();
    DestroyOutline();
    if (outline) PlaceOutline(*outline);
    if (valid == 0) Log::Warning("LevelPortraitController.OnLevelLoaded: level \"" + id + "\" has no outline cells; it is judged on its blocks alone");
    m_loaded = true;
}

void LevelPortraitController::PlaceOutline(const Node& outline) {
    Node* ground = m_LevelPoint.Get();
    Scene* scene = GetScene();
    if (!ground || !scene) return;
    Node* line = scene->Instantiate(outline, ground);
    line->SetLocalPosition({0, 0, 2});
    const float scale = m_State.m_Scale;
    line->SetLocalScale({scale, scale, scale});
    m_LineImg = line;
    // A picture 1200 high at scale 0.5 comes to 6, so m_Silde is true when m_MaxPanelHeight is
    // below 6. Without a sprite it keeps its earlier value.
    if (auto* figure = line->GetComponentInChildren<SpriteRenderer>())
        if (const auto& sprite = figure->GetSprite())
            m_Silde = m_MaxPanelHeight < scale * std::ceil(sprite->Rect().height) * 0.01f;
    // Cells outside the figure are kept in areas as well, but only the figure's own raise valid.
    for (Area* cell : line->GetComponentsInChildren<Area>(true)) {
        areas.push_back(cell);
        valid += cell->valid ? 1 : 0;
    }
}

void LevelPortraitController::DestroyOutline() {
    if (Node* line = m_LineImg.Get())
        if (Scene* scene = GetScene()) scene->Destroy(line);
    m_LineImg.Reset();
}

void LevelPortraitController::OnDisable() {
    MiniGameController::OnDisable();
    m_blinking.Stop();
    // Stopping the blinking can leave the label in another colour, so the recorded one is put
    // back, if there is one.
    if (Text* label = m_Height.Get(); label && m_heightColorKnown) label->SetColor(m_heightColor);
    ShowCountdown(false);
    DestroyOutline();
    areas.clear();
    valid = 0;
}

// ---- every frame ------------------------------------------------------------------------------

float LevelPortraitController::TargetHeight() const {
    return parameters && parameters->level ? parameters->level->height : 0;
}

void LevelPortraitController::Update() {
    startTime += Time::deltaTime();
    // Without a launch record there is no level to judge against: the field only plays.
    if (startTime <= kWarmUp || gameEnd || !parameters) return;
    // When check is down, after ClearCounters or an interrupting SliderPanel, this frame only arms
    // it and zeroes the timer; counting begins on a later frame.
    if (!check) {
        waitCountDownTime = 0;
        check = true;
        return;
    }
    FieldState& shared = m_State;
    if (shared.Droping || shared.Moving) {
        m_reportsSinceStill = 0;
        m_reportsNeeded = ReportsToTrust();
    }
    if (!shared.Droping && !shared.Moving) {
        // The shown height is truncated to centimetres: a tower at exactly 98 % must count.
        if (parameters && Height + 1e-4f >= TargetHeight() * kReached) {
            // The countdown runs on the timer that StartCountdown set back to 0, so a tower that
            // stays still is judged after about 3 + 4 = 7 game seconds.
            if (stateFlag == 1) {
                waitCountDownTime += Time::deltaTime();
                if (waitCountDownTime >= kCountdownSeconds) checkEnd();
                return;
            }
            if (stateFlag != 0) return;
            waitCountDownTime += Time::deltaTime();
            if (waitCountDownTime >= kStillSeconds) StartCountdown();
            return;
        }
        // The height of the last block that landed is known once the probe has measured it.
        if (maker && maker->Over() && m_reportsSinceStill >= m_reportsNeeded) {
            waitCountDownTime = 0;
            // Set before the message and GameOver, so that later frames return at the top and this
            // ending runs once.
            gameEnd = true;
            StartBlinking();
            APP().SendMessage(GameField::CoundDown_End);
            GameOver();
            return;
        }
        // The tower is below the threshold although the countdown has begun: it is judged at once
        // and does not go back to building.
        if (stateFlag == 1) {
            checkEnd();
            return;
        }
    }
    waitCountDownTime = 0;
}

int LevelPortraitController::ReportsToTrust() const {
    // The probe falls from above the screen: a measurement under way counts the tower while the
    // probe is still above its top; one that has passed below it may miss the last block, and
    // only the measurement after it tells.
    const HeightCalibrate* probe = Probe();
    // With no measurement under way the next report comes from a drop that starts later, so one is
    // enough.
    if (!probe || !probe->Checking()) return 1;
    float top = -1e9f;
    if (const Node* pool = m_Pool.Get())
        for (const auto& child : pool->Children())
            for (const SpriteRenderer* sprite : child->GetComponentsInChildren<SpriteRenderer>())
                top = std::max(top, sprite->WorldBounds().Max().y);
    // A probe at 6 over a top of 4 has yet to meet it, so 1 report; at 3 it is already past, so 2.
    // An empty pool leaves top at -1e9, which gives 1.
    return probe->GetNode()->Position().y > top ? 1 : 2;
}

void LevelPortraitController::StartCountdown() {
    waitCountDownTime = 0;
    stateFlag = 1;
    m_State.countdown = true;
    ShowCountdown(true);
    if (SkeletonGraphic* anim = countdown.Get()) anim->GetAnimationState().SetAnimation(0, "animation", false);
    // HeightCalibrate stops releasing the probe on this message, so no new measurement starts
    // during the countdown.
    APP().SendMessage(GameField::CoundDown_Start);
    SetCamera(size_C);
}

void LevelPortraitController::ShowCountdown(bool shown) {
    if (SkeletonGraphic* anim = countdown.Get()) anim->GetNode()->SetActive(shown);
}

void LevelPortraitController::SliderPanel(float high, float height, float distance) {
    MiniGameController::SliderPanel(high, height, distance);
    if (move || over || !parameters || m_State.Droping) return;
    if (!m_State.Moving) {
        if (check || startFlag != 0) return;
        startFlag = 1;
        check = true;
        return;
    }
    // Clearing check makes this run once per interruption. stateFlag is left alone, so after a
    // countdown cut off here Update waits the full time again if the tower is still high enough,
    // and calls checkEnd if not.
    if (check) {
        check = false;
        ShowCountdown(false);
        if (Node* pool = m_Pool.Get())
            for (const auto& child : pool->Children())
                if (auto* block = child->GetComponentInChildren<MoveBlock>(true)) block->SetFreeze(true);
    }
    m_State.countdown = false;
}

void LevelPortraitController::Execute(IMessage& message) {
    MiniGameController::Execute(message);
    try {
        if (!GetNode() || !GetNode()->ActiveInHierarchy()) return;
        const std::string& name = message.Name();
        if (name == GameField::Restart) {
            ClearCounters();
            m_blinking.Stop();
            if (Text* label = m_Height.Get(); label && m_heightColorKnown) label->SetColor(m_heightColor);
            // The outline stays for the next round, so only the block flags of its cells are
            // cleared.
            for (const auto& cell : areas)
                if (Area* area = cell.Get()) area->block = false;
        } else if (name == GameField::RefreshHeight) {
            ++m_reportsSinceStill;
        } else if (name == GameField::BlockClick) {
            // A click on a block starts the current wait over, be it the 3 s of stillness or the 4
            // s of the countdown.
            waitCountDownTime = 0;
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("LevelPortraitController---Execute---=") + e.what());
    }
}

}  // namespace qv
