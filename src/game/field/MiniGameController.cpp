/*
 * Drives one playing field through its life, with the hub's messages steering it in between. Awake
 * finds the scene's nodes, sizes them from the camera and screen and registers for messages; Start
 * adds the height probe's component and begins drawing the tiles. OnEnable then makes m_State the
 * state the blocks use and zeroes the game, and OnDisable empties the field and releases that
 * state. Execute handles messages only while the node is active, and leaves the end of a game to
 * the mode's GameOver. Panel position, pool and m_State are reset together, since the marker and
 * the blocks take heights from the panel's level point.
 */
#include "game/field/MiniGameController.h"

#include <exception>

#include "core/hub/GameField.h"
#include "core/hub/UnownedCommand.h"
#include "data/ConfigManager.h"
#include "game/blocks/MoveBlock.h"
#include "game/field/HeightCalibrate.h"
#include "platform/anim/Tween.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/input/gestures/DragRecognizer.h"
#include "platform/input/gestures/FingerUpDetector.h"
#include "platform/input/gestures/ScreenRaycaster.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Grid.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tilemap.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "util/GameConstants.h"

namespace qv {

// Three empty slots from the start, because FindNodes and Initialize write and read them by index.
MiniGameController::MiniGameController() : m_BlockPos(3) {}
MiniGameController::~MiniGameController() = default;

// Awake registers with this list and OnDestroy removes with it, so a name added here is covered at
// both ends.
const std::vector<std::string>& MiniGameController::Messages() {
    static const std::vector<std::string> kNames = {GameField::CoundDown_Start, GameField::BlockClick,
                                                    GameField::Restart,         GameField::Gameover,
                                                    GameField::SaveGame,        GameField::RefreshHeight,
                                                    GameField::MakerBlock};
    return kNames;
}

// A tall screen (height at least 1.6 times width) gets the larger factor. For 1080 x 1920 and a
// half-width of 5.4 the ratio is 1.78, so the scale is 5.4 * 0.75 / 4.21875 = 0.96.
float MiniGameController::ScaleFor(int screenWidth, int screenHeight, float halfWidth) {
    const double ratio = static_cast<double>(screenHeight) / static_cast<double>(screenWidth);
    return halfWidth * (ratio >= 1.6 ? 0.75f : 0.55f) / 4.21875f;
}

// Falls back to 1 without a grid or with a width that is not positive, so callers can divide by
// the result.
float MiniGameController::CellSize() const {
    const Grid* grid = m_Grid.Get();
    return grid && grid->CellSize().x > 0 ? grid->CellSize().x : 1.0f;
}

void MiniGameController::Awake() {
    if (commonBlocks.empty()) {
        if (auto blocks = ConfigManager::Current().GetStructT<BlockTemplateList>(kBlocksKey)) commonBlocks = *blocks;
        else Log::Error("MiniGameController.Awake: no block templates under \"Blocks\"; the tray stays empty");
        // Searches from the back and stops at the first match, so at most one template is dropped.
        // Null entries are skipped.
        if (LeavesOutFoundation())
            for (size_t i = commonBlocks.size(); i-- > 0;)
                if (commonBlocks[i] && commonBlocks[i]->Name() == "square2") {
                    commonBlocks.erase(commonBlocks.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
    }

    auto* caster = GetNode()->AddComponent<ScreenRaycaster>();
    // 1023 sets bits 0 to 9: rays pass over those layers, the probe's layer 8 among them, and
    // kTouchLayer (10) is the lowest they can hit.
    caster->SetIgnoreLayerMask(1023);
    raycaster = caster;
    GetNode()->AddComponent<DragRecognizer>();
    GetNode()->AddComponent<FingerUpDetector>();
    if (Scene* scene = GetScene()) {
        // The probe crosses the whole field every measurement: touch areas must not count it.
        PhysicsWorld::Of(*scene).SetLayerCollision(kProbeLayer, kTouchLayer, false);
    }

    // The registration lasts until OnDestroy, not just while the field is enabled, which is why
    // Execute checks that the node is active.
    APP().RegisterCommand(UnownedCommand(this), Messages());
    m_registered = true;

    const Camera* camera = Camera::Main();
    const Application* app = Application::Current();
    const int screenW = app && app->ScreenWidth() > 0 ? app->ScreenWidth() : 1080;
    const int screenH = app && app->ScreenHeight() > 0 ? app->ScreenHeight() : 1920;
    // An orthographic size is half the view's height, so both m_WorldScreen values are half
    // extents. With 9.6 on 1080 x 1920 the half-width is 9.6 / 1920 * 1080 = 5.4, and m_ScaleSYS
    // is 19.2 / 1920 = 0.01 world units per pixel.
    m_WorldScreenHeight = camera ? camera->OrthographicSize() : 9.6f;
    m_WorldScreenWidth = m_WorldScreenHeight / static_cast<float>(screenH) * static_cast<float>(screenW);
    m_State.m_Scale = ScaleFor(screenW, screenH, m_WorldScreenWidth);
    m_State.m_ScaleSYS = 2 * m_WorldScreenHeight / static_cast<float>(screenH);

    // The nodes must be found before the dust and the level point can be put on the panel, and the
    // level point must exist before Initialize places it. As a child of the panel it moves with
    // every scroll.
    FindNodes();
    if (Node* panel = m_Panel.Get()) m_Dust = panel->AddComponent<LandingDust>();
    if (Node* panel = m_Panel.Get()) {
        Node* level = GetScene() ? GetScene()->CreateNode("Level", panel) : nullptr;
        if (level) {
            level->SetAsFirstSibling();
            m_LevelPoint = level;
        }
    }
    SetComponent();
    Initialize();
}

// A missing node is logged and its reference stays empty, so later code tests each one before use.
// The sky is looked up without the helper, so a field without one logs nothing.
void MiniGameController::FindNodes() {
    Node* root = GetNode();
    const auto find = [&](const char* path) {
        Node* n = root->Find(path);
        if (!n) Log::Error(std::string("MiniGameController.FindNodes: the field has no node \"") + path + "\"");
        return n;
    };
    const auto sprite = [&](const char* path) -> SpriteRenderer* {
        Node* n = find(path);
        return n ? n->GetComponent<SpriteRenderer>() : nullptr;
    };
    m_Slider = find("Slider");
    m_Panel = find("Panel");
    m_Pool = find("Panel/Pools");
    if (Node* grid = find("Panel/Grid")) m_Grid = grid->GetComponent<Grid>();
    if (Node* ground = find("Panel/Grid/Ground")) {
        m_Tilemap_Ground = ground->GetComponent<Tilemap>();
        m_GroundCollider = ground->GetComponent<TilemapCollider2D>();
    }
    if (Node* wall = find("Panel/Grid/Wall")) {
        m_Tilemap_Wall = wall->GetComponent<Tilemap>();
        m_WallCollider = wall->GetComponent<TilemapCollider2D>();
    }
    m_Line = sprite("Line");
    m_Ruler = sprite("Ruler");
    if (Node* probe = find("Calibrate")) m_Calibrate = probe->GetComponent<BoxCollider2D>();
    if (Node* canvas = find("Canvas")) {
        m_Canvas = canvas->GetComponent<Canvas>();
        if (Canvas* c = m_Canvas.Get())
            if (Camera* main = Camera::Main()) c->m_WorldCamera = main->GetNode();
    }
    if (Node* label = find("Canvas/Height")) m_Height = label->GetComponent<Text>();
    m_Drawer = sprite("Drawer");
    for (int i = 0; i < 3; ++i) m_BlockPos[static_cast<size_t>(i)] = find(("Drawer/Pos" + std::to_string(i)).c_str());
    if (Node* sky = root->Find("Sky")) m_Sky = sky->GetComponent<SpriteRenderer>();
}

// The order matters: the tray's height gives m_PanelHeight, Calculate turns that into m_RowLow,
// the level point is placed from m_RowLow, and SetSharedBlockState reads the level point last.
void MiniGameController::Initialize() {
    const float H = m_WorldScreenHeight, W = m_WorldScreenWidth;
    float trayHeight = 0, lineHeight = 0;
    if (SpriteRenderer* drawer = m_Drawer.Get()) {
        trayHeight = drawer->GetSize().y;
        drawer->SetSize({2 * W, trayHeight});
        Node* n = drawer->GetNode();
        n->SetLocalPosition({0, -(H - 0.5f * trayHeight), n->LocalPosition().z});
    }
    const float slotX[3] = {-W / 2, 0, W / 2};
    for (size_t i = 0; i < 3; ++i)
        if (Node* slot = m_BlockPos[i].Get()) slot->SetLocalPosition({slotX[i], 0, slot->LocalPosition().z});
    if (SpriteRenderer* line = m_Line.Get()) {
        lineHeight = 0.7f * H * 0.5f;
        line->SetSize({2 * W, lineHeight});
        Node* n = line->GetNode();
        n->SetLocalPosition({0, H - lineHeight, n->LocalPosition().z});
    }
    if (SpriteRenderer* ruler = m_Ruler.Get()) {
        Node* n = ruler->GetNode();
        n->SetLocalPosition({W - 0.5f, 0, n->LocalPosition().z});
    }
    if (Node* slider = m_Slider.Get()) {
        const Vec3 p = slider->LocalPosition();
        slider->SetLocalPosition({W - 0.5f, p.y, p.z});
    }
    if (Grid* grid = m_Grid.Get()) {
        Node* n = grid->GetNode();
        const Vec3 p = n->LocalPosition();
        n->SetLocalPosition({p.x, 0, p.z});
    }
    // With H = 9.6 and a tray 4 high this is 2 * (9.6 - 4) = 11.2: the band from the tray's top at
    // -5.6 up to 5.6, centred on 0.
    m_PanelHeight = 2 * (H - trayHeight);
    if (SpriteRenderer* ruler = m_Ruler.Get()) ruler->SetSize({ruler->GetSize().x, m_PanelHeight});
    // SetSlidePos takes 0.05, half of this thickness, off each reported height.
    if (BoxCollider2D* probe = m_Calibrate.Get()) probe->SetSize({2 * W, 0.1f});
    if (SpriteRenderer* sky = m_Sky.Get()) sky->SetSize({2 * W, 2 * H});
    InitCanvas();
    m_MaxPanelHeight = 2 * H - (trayHeight + lineHeight);
    Calculate();
    // Scales the size the label has now, so a second run of Initialize would scale it again.
    if (Text* label = m_Height.Get()) label->SetFontSize(static_cast<int>(m_State.m_Scale * static_cast<float>(label->FontSize())));
    if (Node* level = m_LevelPoint.Get()) level->SetLocalPosition({0, CellSize() * static_cast<float>(1 - m_RowLow), 1});
    SetSharedBlockState();
}

// Needs m_PanelHeight. For 11.2 and cells of 1, m_RowLow is int(5.6) + 1 = 6, the extra row
// covering the cut-off part; the level point then lies at 1 - 6 = -5. m_MaxHeight is the row count
// beyond which a finished scroll draws more tiles.
void MiniGameController::Calculate() {
    const float c = CellSize();
    m_RowLow = static_cast<int>(m_PanelHeight / c * 0.5f) + 1;
    m_Col = static_cast<int>(m_WorldScreenWidth / c) + 1;
    m_MaxHeight = 200;
}

// Y is the level point's world height at the moment of the call, so it must be taken with the
// panel at its origin. OnEnable calls this again after ResetPanel.
void MiniGameController::SetSharedBlockState() {
    if (Node* level = m_LevelPoint.Get()) {
        m_State.Y = level->Position().y;
        m_State.m_Point0 = level;
    }
    m_State.m_Pool = m_Pool.Get();
    m_State.m_Adapter = m_State.m_Scale;
}

// Until this has run, Probe() returns null and m_drawing is not valid; OnEnable relies on the
// latter.
void MiniGameController::Start() {
    if (BoxCollider2D* box = m_Calibrate.Get()) {
        Node* probeNode = box->GetNode();
        probeNode->SetLayer(kProbeLayer);
        probeNode->AddComponent<HeightCalibrate>()->Initialize(CellSize() * static_cast<float>(m_RowLow));
    }
    m_drawing = StartRoutine(DrawTileMap());
}

HeightCalibrate* MiniGameController::Probe() const {
    BoxCollider2D* box = m_Calibrate.Get();
    return box ? box->GetNode()->GetComponent<HeightCalibrate>() : nullptr;
}

void MiniGameController::OnEnable() {
    // This field plays now: its blocks read and write its state from here on.
    FieldState::Play(m_State);
    m_State.NewGame();
    if (ScreenRaycaster* caster = raycaster.Get()) caster->SetEnabled(true);
    Time::SetTimeScale(kGameTimeScale);
    // A report from below the ground, which reads as height 0 and so clears the oldHeight of the
    // last game. ResetPanel comes after it and before ShowGroundMarker, which needs the level
    // point back in place.
    SetSlidePos(CellSize() * static_cast<float>(-m_RowLow));
    ResetPanel();
    ShowGroundMarker();
    if (Text* label = m_Height.Get()) label->SetText("0 m");
    Height = 0;
    TintSky(0);
    StartTime = Time::CurrentClock().realtime;
    over = false;
    // A field already drawn reports ready at once. If Start has not run yet, neither branch
    // applies and Start begins the drawing.
    if (!first) APP().SendMessage(GameField::LoadGameFinish);
    // A field left before its tiles were drawn lost its drawing routine with its node: it
    // finishes drawing now, and reports ready at the end of it.
    else if (m_drawing.IsValid() && !m_drawing.IsRunning()) m_drawing = StartRoutine(DrawTileMap());
    SetSharedBlockState();
}

// The collapse goes first, so that its pending result cannot open for a game that was left.
// ResetController is virtual; the direct ClearPool empties the pool whatever a mode's override
// does.
void MiniGameController::OnDisable() {
    CancelCollapse();
    ResetController();
    ClearPool();
    FieldState::Release(m_State);
}

void MiniGameController::OnDestroy() {
    FieldState::Release(m_State);
    if (m_registered) APP().RemoveCommand(this, Messages());
    m_registered = false;
}

void MiniGameController::ClearPool() {
    Node* pool = m_Pool.Get();
    Scene* scene = GetScene();
    if (!pool || !scene) return;
    // Back to front, so a child leaving the list does not shift those still to be visited.
    for (size_t i = pool->ChildCount(); i-- > 0;) scene->Destroy(pool->GetChild(i));
}

void MiniGameController::ResetPanel() {
    if (Node* panel = m_Panel.Get()) {
        // A scroll under way ends here: it must not carry the new game's ground away.
        tween::Kill(*panel);
        panel->SetLocalPosition({0, 0, 0});
    }
    // While move is set SliderPanel ignores every report, and moveIndex counts the scrolls that
    // can still be undone; a new game needs both cleared.
    move = false;
    moveIndex = 0;
}

void MiniGameController::ResetController() {
    ResetPanel();
    ClearPool();
    if (LandingDust* dust = m_Dust.Get()) dust->Clear();
    over = false;
}

// Leaves StartTime alone, so SecondsPlayed still measures the finished game afterwards.
void MiniGameController::FreeOverBefore() {
    m_State.NewGame();
    ResetController();
    if (maker) maker->Reset();
}

// The tween changes nothing and serves as a timer, unscaled so that the game's time scale does not
// alter the wait. A second call replaces the first, whose callback is dropped.
void MiniGameController::PlayCollapse(std::function<void()> then) {
    CancelCollapse();
    m_State.countdown = true;  // no block is dragged or turned while the tower falls
    Ref<MiniGameController> self(this);
    m_collapse = tween::Value(GetNode(), 0, 1, kCollapseSeconds, [](float) {})
                     .SetUnscaled()
                     .OnComplete([self, then = std::move(then)] {
                         if (self.Get() && then) then();
                     });
}

void MiniGameController::CancelCollapse() {
    if (m_collapse.IsActive()) m_collapse.Kill();
    m_collapse = Tween();
}

double MiniGameController::SecondsPlayed() const {
    return Time::CurrentClock().realtime - StartTime;
}

void MiniGameController::Execute(IMessage& message) {
    try {
        if (!GetNode() || !GetNode()->ActiveInHierarchy()) return;
        const std::string& name = message.Name();
        if (name == GameField::Restart) {
            // Cancelled before anything is reset, or the old game's result could open over the new
            // one. ShowGroundMarker follows ResetController because it reads the level point's
            // world height, and it sets Height back to 0.
            CancelCollapse();
            StartTime = Time::CurrentClock().realtime;
            m_State.NewGame();
            ResetController();
            ShowGroundMarker();
            if (maker) maker->Reset();
        } else if (name == GameField::SaveGame) {
        } else if (name == GameField::Gameover) {
            // Set before GameOver so that SliderPanel starts no further scroll while the end is
            // handled.
            m_State.gameEnd = true;
            GameOver();
        } else if (name == GameField::RefreshHeight) {
            if (Collapsing()) return;  // the height the game ended at stays shown
            // The body is the world height of the tower's top; a message without a float body is
            // ignored.
            if (const float* at = message.BodyAs<float>()) SetSlidePos(*at);
        } else if (name == GameField::MakerBlock) {
            if (maker) maker->Maker(false);
        } else if (name == GameField::CoundDown_Start) {
            // From the countdown on the panel no longer scrolls, though height reports are still
            // shown.
            m_State.gameEnd = true;
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("MiniGameController---Execute---=") + e.what());
    }
}

}  // namespace qv
