#include "game/autoplay/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/hub/GameField.h"
#include "core/hub/Global.h"
#include "data/ConfigManager.h"
#include "game/autoplay/BuildPlan.h"
#include "game/blocks/BlockMove.h"
#include "game/blocks/MoveBlock.h"
#include "game/field/LevelPortraitController.h"
#include "game/levels/LaunchParameters.h"
#include "game/levels/LevelManager.h"
#include "game/levels/OverParameters.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/RectTransform.h"
#include "ui/PanelMsg.h"

namespace qv {
namespace {

/// The builder's finger (above the mouse and the first touches a person might use).
constexpr int kFinger = 7;
/// Frames a drag takes from the tray to its place.
constexpr int kDragFrames = 14;
/// How far a held block is lifted at most to clear what it touches (world units).
constexpr float kMaxLift = 6;

Vec2 ToScreen(Vec3 world) {
    const Camera* camera = Camera::Main();
    if (!camera) return {world.x, world.y};
    const Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool Settled(const MoveBlock& block) {
    return block.State() == BlockState::Movable || block.State() == BlockState::Fixed;
}

bool SameColour(Color a, const std::string& hex) {
    unsigned r = 0, g = 0, b = 0;
    if (hex.size() != 7 || std::sscanf(hex.c_str(), "#%02x%02x%02x", &r, &g, &b) != 3) return true;
    const Color c = Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    const auto near = [](float x, float y) { return std::abs(x - y) < 0.01f; };
    return near(a.r, c.r) && near(a.g, c.g) && near(a.b, c.b);
}

}  // namespace

int BuilderRun::Stars() const { return result ? result->star : 0; }

std::string LevelBuilder::Describe(const BuilderRun& run) {
    char target[32];
    std::snprintf(target, sizeof target, "%.2f", static_cast<double>(run.target));
    return "LevelBuilder: " + run.id + " blocks " + std::to_string(run.blocks) + " target " + target + " m stars " +
           std::to_string(run.Stars()) + (run.result ? "" : " (not judged)");
}

std::vector<std::string> LevelBuilder::ParseLevels(const std::string& list) {
    std::vector<std::string> levels;
    for (size_t from = 0; from <= list.size();) {
        const size_t comma = std::min(list.find(',', from), list.size());
        if (comma > from) levels.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    return levels;
}

DelMessageDelivery LevelBuilder::Listener() { return DelMessageDelivery::Bind(this, &LevelBuilder::Heard); }

void LevelBuilder::Start() {
    APP().RegisterListener(GameField::CoundDown_Start, Listener());
    APP().RegisterListener(Global::Open_UIPanel, Listener());
    m_listening = true;
    StartRoutine(Play());
}

void LevelBuilder::OnDestroy() {
    if (!m_listening) return;
    APP().RemoveListener(GameField::CoundDown_Start, Listener());
    APP().RemoveListener(Global::Open_UIPanel, Listener());
    m_listening = false;
}

void LevelBuilder::Heard(IMessage& message) {
    if (!m_current) return;
    if (message.Name() == GameField::CoundDown_Start) {
        m_current->countdown = true;
    } else if (const auto* panel = message.BodyAs<PanelMsg>(); panel && panel->Asset == "UIPortraitResult") {
        m_current->resultOpened = true;
        // The result screen has already swapped the cache entry for a share record.
        if (const LevelPortraitController* field = Field()) m_current->result = field->LastResult();
        KeepOnlyLatestPicture();
    }
}

void LevelBuilder::KeepOnlyLatestPicture() {
    // A session of many levels would otherwise hold every tower's captured picture (about half
    // a megabyte each) until the builder goes: earlier runs keep their figures, not the picture.
    for (BuilderRun& run : m_runs) {
        if (&run == m_current || !run.result || !run.result->sprite) continue;
        auto figures = std::make_shared<OverParameters>(*run.result);
        figures->sprite = nullptr;
        run.result = std::move(figures);
    }
}

LevelPortraitController* LevelBuilder::Field() const {
    Scene* scene = GetScene();
    if (!scene) return nullptr;
    for (const auto& root : scene->Roots())
        if (root->Name() == "LevelPortraitGame" && root->ActiveInHierarchy())
            return root->GetComponent<LevelPortraitController>();
    return nullptr;
}

Routine LevelBuilder::Play() {
    // Start-up is over once the home screen or a first-run question shows.
    co_await WaitUntil{[this] {
        auto* manager = Singleton<Facade>::Current().GetManager<LevelManager>();
        Scene* scene = GetScene();
        return manager && manager->LevelCount() > 0 && Camera::Main() && scene &&
               (scene->Find("UIHome") || scene->Find("UIGender") || scene->Find("UIAge"));
    }};
    auto* manager = Singleton<Facade>::Current().GetManager<LevelManager>();
    // Each "all" stands for every level of the list, so "all,all" plays the list twice.
    std::vector<std::string> expanded;
    for (const std::string& entry : levels) {
        if (entry != "all") {
            expanded.push_back(entry);
            continue;
        }
        for (const auto& [number, id] : manager->GetLevel()) expanded.push_back(id);
    }
    levels = std::move(expanded);
    m_runs.clear();
    for (const std::string& id : levels) {
        BuilderRun run;
        run.id = id;
        m_runs.push_back(std::move(run));
    }
    for (size_t i = 0; i < m_runs.size(); ++i) co_await BuildLevel(i);
    Finish();
}

bool LevelBuilder::StartLevel(BuilderRun& run) {
    auto* manager = Singleton<Facade>::Current().GetManager<LevelManager>();
    std::shared_ptr<const LevelInfo> info;
    if (manager) manager->GetLevelInfo(run.id, [&](std::shared_ptr<const LevelInfo> found) { info = std::move(found); });
    if (!info) {
        Log::Error("LevelBuilder.StartLevel: no level \"" + run.id + "\"");
        return false;
    }
    for (const auto& [number, id] : manager->GetLevel())
        if (id == run.id) run.index = number;
    run.blocks = info->num;
    run.target = info->height;
    // By default the builder plays as a child who has seen the lessons, so a guided block does
    // not wait for the guide's taps.
    if (Application* app = Application::Current(); app && lessonsSeen) {
        app->GetPrefs().SetFloat(run.id + "move", 1);
        app->GetPrefs().SetFloat(run.id + "rotate", 1);
    }
    auto launch = std::make_shared<LaunchParameters>();
    launch->index = run.index;
    launch->id = run.id;
    launch->level = info;
    launch->star = std::max(0, manager->Star(run.index));
    ConfigManager::Current().Set(GameField::LevelParameters, launch);
    // The builder goes straight to the field: the screens a player would pass on the way
    // (home, the first-run questions, the last result) are closed as the start dialog leaves them.
    for (const char* panel : {"UIPortraitResult", "UIHome", "UIGender", "UIAge"})
        APP().SendMessage(Global::Colse_UIPanel, std::string(panel));
    APP().SendMessage(Global::Open_UIPanel, PanelMsg("UILoadGame", "UILoadGame", ResourcePath::Default));
    APP().SendMessage(Global::Game_Run, std::string("LevelPortraitGame"));
    return true;
}

Routine LevelBuilder::BuildLevel(size_t index) {
    BuilderRun& run = m_runs[index];
    m_current = &run;
    const auto plan = BuildPlan::ForLevel(run.id);
    if (!plan || !StartLevel(run)) {
        m_current = nullptr;
        co_return;
    }
    co_await WaitUntil{[this] {
        LevelPortraitController* field = Field();
        // The game-loading screen covers the field (and takes the touches) until the game is ready.
        return field && field->LevelLoaded() && field->maker && !BlockMaker::SlotEmpty(field->m_BlockPos[0].Get()) &&
               !GetScene()->Find("UILoadGame");
    }};
    co_await Seconds{1.0f};
    std::vector<PlannedBlock> todo;
    for (size_t b = 0; b < plan->blocks.size(); ++b)
        if (std::find(leaveOut.begin(), leaveOut.end(), b) == leaveOut.end()) todo.push_back(plan->blocks[b]);
    for (size_t b = 0; b < todo.size(); ++b) todo[b].nudge = NudgeFor(todo, b);
    m_placed.assign(todo.size(), Ref<MoveBlock>());
    // A block lost on the way (fallen off, pushed into a wall) comes back to the tray: a second
    // and third pass set down what is missing.
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t b = 0; b < todo.size(); ++b) {
            if (MoveBlock* done = m_placed[b].Get(); done && done->State() != BlockState::NULL_) continue;
            if (!Field() || Field()->GameEnded()) break;
            m_placing = b;
            co_await PlaceBlock(todo[b]);
        }
        bool missing = false;
        for (const auto& placed : m_placed) missing = missing || !placed || placed->State() == BlockState::NULL_;
        if (!missing || !Field() || Field()->GameEnded()) break;
        co_await Seconds{1.5f};
    }
    // The countdown (3 s of stillness, then 4 s) and the judging; a minute at most.
    float waited = 0;
    while (!run.resultOpened && waited < 60) {
        co_await NextFrame{};
        waited += Time::deltaTime();
    }
    Log::Info(Describe(run));
    m_current = nullptr;
}

MoveBlock* LevelBuilder::TrayBlockFor(const PlannedBlock& planned) const {
    LevelPortraitController* field = Field();
    if (!field) return nullptr;
    MoveBlock* byName = nullptr;
    for (const auto& slot : field->m_BlockPos) {
        Node* node = slot.Get();
        if (!node || node->ChildCount() == 0) continue;
        auto* block = node->GetChild(0)->GetComponentInChildren<MoveBlock>(true);
        if (!block || block->State() != BlockState::Prop || !block->M_Info() || block->M_Info()->block != planned.block)
            continue;
        if (SameColour(block->M_Info()->color, planned.color)) return block;
        if (!byName) byName = block;
    }
    return byName;
}

float LevelBuilder::NudgeFor(const std::vector<PlannedBlock>& plan, size_t index) {
    // A block set down beside one already standing is lifted clear of it and falls along its
    // side; a little room keeps the two from rubbing, which would tip the falling one over. The
    // room adds up along a row, and a block that falls between two keeps to the middle of the gap.
    constexpr float kRoom = 0.08f;
    const PlannedBlock& self = plan[index];
    const PlannedBlock* left = nullptr;
    const PlannedBlock* right = nullptr;
    for (size_t i = 0; i < index; ++i) {
        const Vec2 d = self.at - plan[i].at;
        if (std::abs(d.y) > 0.5f || d.x == 0) continue;
        const PlannedBlock*& side = d.x > 0 ? left : right;
        if (!side || std::abs(self.at.x - plan[i].at.x) < std::abs(self.at.x - side->at.x)) side = &plan[i];
    }
    if (left && right) return 0.5f * (left->nudge + right->nudge);
    if (left) return left->nudge + kRoom;
    if (right) return right->nudge - kRoom;
    return 0;
}

Vec3 LevelBuilder::TargetOf(const PlannedBlock& planned) const {
    LevelPortraitController* field = Field();
    if (!field) return {};
    const Node* ground = field->m_LevelPoint.Get();
    const Vec3 g = ground ? ground->Position() : Vec3{};
    const float s = field->State().m_Scale;
    return {g.x + (planned.at.x + planned.nudge) * s, g.y + planned.at.y * s + 0.01f, 0};
}

Routine LevelBuilder::Tap(Vec2 at) {
    Input& input = Input::Ensure(*GetScene());
    input.QueuePointerDown(kFinger, at);
    co_await NextFrame{};
    input.QueuePointerUp(kFinger, at);
    co_await NextFrame{};
    co_await NextFrame{};
}

Routine LevelBuilder::PlaceBlock(const PlannedBlock& planned) {
    Input& input = Input::Ensure(*GetScene());
    for (int attempt = 0; attempt < 3; ++attempt) {
        Ref<MoveBlock> held;
        float waited = 0;
        while (!(held = TrayBlockFor(planned)) && waited < 10) {
            co_await NextFrame{};
            waited += Time::deltaTime();
        }
        if (!held) {
            Log::Error("LevelBuilder.PlaceBlock: no \"" + planned.block + "\" in the tray");
            co_return;
        }
        // A lesson that waits for another block is left by its skip button, as a new child
        // who does not want the lesson would.
        if (!lessonsSeen && LessonWaitsForAnother(held.Get())) {
            if (const Node* skip = LessonSkipButton()) co_await Tap(RectTransform::Of(skip)->ScreenRect().Center());
            co_await Seconds{0.2f};
        }
        // Wait while the panel scrolls: the place moves with it.
        co_await WaitUntil{[this] { return !Field() || !Field()->move; }};
        for (int t = 0, taps = TapsFor(planned.rotation); t < taps && held; ++t) {
            co_await Tap(ToScreen(held->GetNode()->Position()));
            co_await Seconds{0.2f};
        }
        if (!held) continue;
        const Vec2 from = ToScreen(held->GetNode()->Position());
        input.QueuePointerDown(kFinger, from);
        co_await NextFrame{};
        input.QueuePointerMove(kFinger, from + Vec2{0, 20});
        co_await NextFrame{};
        co_await NextFrame{};
        if (!held || !held->GetMove()) continue;
        const Vec3 offset = held->GetMove()->OffsetY();
        const Vec2 start = from + Vec2{0, 20};
        Vec2 finger = start;
        for (int i = 1; i <= kDragFrames; ++i) {
            const Vec3 to = TargetOf(planned) - offset;
            const float k = static_cast<float>(i) / kDragFrames;
            finger = start + (ToScreen(to) - start) * k;
            input.QueuePointerMove(kFinger, finger);
            co_await NextFrame{};
        }
        // A release touching anything is refused: lift the block until it is clear, then a
        // little more, and let it fall into place.
        float lift = 0;
        int clear = 0;
        while (held && lift < kMaxLift && clear < 3) {
            co_await FixedStep{};
            co_await NextFrame{};
            if (!held) break;
            if (held->Count() == 0) {
                ++clear;
                continue;
            }
            clear = 0;
            lift += 0.05f;
            finger = ToScreen(TargetOf(planned) - offset + Vec3{0, lift, 0});
            input.QueuePointerMove(kFinger, finger);
        }
        input.QueuePointerUp(kFinger, finger);
        co_await NextFrame{};
        co_await NextFrame{};
        waited = 0;
        while (held && !Settled(*held) && held->State() != BlockState::Prop && held->State() != BlockState::NULL_ &&
               waited < 10) {
            co_await NextFrame{};
            waited += Time::deltaTime();
        }
        if (held && Settled(*held)) {
            if (m_current) ++m_current->placed;
            if (m_placing < m_placed.size()) m_placed[m_placing] = held;
            co_await Seconds{pause};
            co_return;
        }
        Log::Warning("LevelBuilder.PlaceBlock: \"" + planned.block + "\" was not taken; trying again");
        co_await Seconds{0.5f};
    }
}

bool LevelBuilder::LessonWaitsForAnother(const MoveBlock* block) {
    const FieldState& shared = MoveBlock::Shared();
    const MoveBlock* move = shared.GuideMoveBlock.Get();
    const MoveBlock* rotate = shared.GuideRotateBlock.Get();
    return (move && move != block) || (rotate && rotate != block);
}

const Node* LevelBuilder::LessonSkipButton() const {
    const Scene* scene = GetScene();
    const Node* hud = scene ? scene->Find("UIGamePortrait") : nullptr;
    const Node* skip = hud ? hud->Find("Mark/Button") : nullptr;
    return skip && skip->ActiveInHierarchy() && RectTransform::Of(skip) ? skip : nullptr;
}

void LevelBuilder::Finish() {
    m_done = true;
    int full = 0;
    for (const BuilderRun& run : m_runs) full += run.Stars() == 3 ? 1 : 0;
    Log::Info("LevelBuilder: " + std::to_string(full) + " of " + std::to_string(m_runs.size()) + " levels got 3 stars");
    if (onDone) onDone(m_runs);
}

}  // namespace qv
