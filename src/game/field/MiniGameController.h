#pragma once
// MiniGameController: the game field. It sits on the root of a field template
// ("FreePortraitGame", "LevelPortraitGame") with the whole playing scene below it: the tray of
// three slots, the scrollable panel with the ground, the side walls and the placed blocks, the
// ruler and height marker, the top line, the height label and the height probe.
//
// What both modes share lives here: the layout computed from the screen size, the block scale
// (`m_State.m_Scale`), the height display, the scrolling of the panel as the tower grows, the ground and
// wall tiles, and the messages the field reacts to. Each activation of the field is one game:
// the enabled step starts it, the disabled step clears it. The two modes subclass it.
//
// Sections: class-wide | steps | hooks | state

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/Base.h"
#include "core/hub/ICommand.h"
#include "game/blocks/BlockMaker.h"
#include "game/blocks/FieldState.h"
#include "game/field/LandingDust.h"
#include "platform/anim/Tween.h"
#include "platform/render/Tile.h"
#include "platform/scene/Math.h"
#include "platform/scene/Routine.h"
#include "util/CountUp.h"

namespace qv {

class BoxCollider2D;
class Canvas;
class Grid;
class HeightCalibrate;
class RectTransform;
class ScreenRaycaster;
class SpriteRenderer;
class Text;
class Tilemap;
class TilemapCollider2D;

class MiniGameController : public Base, public ICommand {
public:
    // ---- class-wide ---------------------------------------------------------------------------
    /// Layer of the height probe: it never meets the touch areas (layer 10).
    static constexpr int kProbeLayer = 8;
    static constexpr int kTouchLayer = 10;
    /// The block scale for a screen of this many pixels, half-width W world units.
    static float ScaleFor(int screenWidth, int screenHeight, float halfWidth);

    MiniGameController();
    ~MiniGameController() override;

    // ---- steps --------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Execute(IMessage& message) override;

    // ---- hooks the modes override -------------------------------------------------------------
    virtual void Initialize();
    virtual void Calculate();
    virtual void InitCanvas() {}
    virtual void SetComponent() {}
    virtual void SliderPanel(float high, float height, float distance);
    virtual void SetSlidePos(float height);
    virtual void SetSliderPos(float y, float text);
    virtual void ResetController();
    virtual void GameOver() = 0;
    virtual Routine DrawTileMap();
    virtual Routine AddDrawTileMap(int min, int max);
    virtual Vec2 WorldToView(Vec3 p) const;
    /// Keeps the height marker and its label on the tower top while the panel scrolls, and
    /// counts the label up to a new height.
    void LateUpdate() override;
    /// Real seconds the height label takes to count up to a new, greater height.
    static constexpr float kHeightCountSeconds = 0.45f;
    /// The height the label shows now (counting up to Height, or on it).
    float ShownHeight() const { return m_HeightCount.Value(); }
    /// The dust of landing blocks, on the panel.
    LandingDust* Dust() const { return m_Dust.Get(); }

    /// Free mode's end: clears the field before the result is produced.
    void FreeOverBefore();

    /// Seconds (real time) the field stays in view after the game ended, blocks still falling,
    /// before the result is shown.
    static constexpr float kCollapseSeconds = 2.0f;
    /// The game has ended and its collapse plays out: drags and taps are refused, the shown
    /// height stays, further ends of the same game are ignored.
    bool Collapsing() const { return m_collapse.IsActive(); }

    // ---- state (read by the modes and tests) ----------------------------------------------------
    float m_WorldScreenHeight = 0;
    float m_WorldScreenWidth = 0;
    Ref<Canvas> m_Canvas;
    Ref<Text> m_Height;
    Ref<SpriteRenderer> m_Drawer;
    std::vector<Ref<Node>> m_BlockPos;
    Ref<SpriteRenderer> m_Ruler;
    Ref<Node> m_Slider;
    Ref<SpriteRenderer> m_Line;
    Ref<BoxCollider2D> m_Calibrate;
    Ref<Node> m_Panel;
    Ref<Node> m_Pool;
    Ref<Node> m_LevelPoint;
    Ref<Grid> m_Grid;
    Ref<Tilemap> m_Tilemap_Ground;
    Ref<Tilemap> m_Tilemap_Wall;
    TilePtr m_Tile_Ground;
    TilePtr m_Tile_Wall;
    std::unique_ptr<BlockMaker> maker;
    int m_RowLow = 0;
    int m_Col = 0;
    int m_MaxHeight = 200;
    float m_MaxPanelHeight = 0;
    float m_PanelHeight = 0;
    bool m_Silde = true;
    BlockTemplateList commonBlocks;
    /// Real seconds since start-up when the game started (the wall clock, virtual when headless).
    double StartTime = 0;
    Ref<ScreenRaycaster> raycaster;
    float moveDown = 0.6666667f;
    float moveUp = 0.33333334f;
    int moveIndex = 0;
    bool move = false;
    float Height = 0;
    float oldHeight = -100;
    float oldPos = -100;
    float size_C = 0;
    bool over = false;
    bool first = true;
    /// Darkest sky tint, reached at this many metres (the sky darkens slowly as the tower grows).
    float m_SkyDarkHeight = 80;

    bool GameEnded() const { return m_State.gameEnd; }
    /// What the blocks share with this field (block scale m_Scale, metre unit m_MinUnit, the
    /// dragged and falling blocks); the running state while this field plays.
    FieldState& State() { return m_State; }
    const FieldState& State() const { return m_State; }
    float CellSize() const;
    /// Seconds of game played, in real time (as the result records it).
    double SecondsPlayed() const;
    /// The height probe, once the start step has added it.
    HeightCalibrate* Probe() const;
    /// The configuration-cache key of the common block templates.
    static inline const std::string kBlocksKey = "Blocks";

protected:
    FieldState m_State;
    /// Whether this field drops the foundation cube from its common blocks.
    virtual bool LeavesOutFoundation() const { return false; }
    void SetSharedBlockState();
    void ClearPool();
    void SetWallRow(int row);
    /// Lets the collapse play for kCollapseSeconds, then runs `then`; a restart or leaving the
    /// field cancels it.
    void PlayCollapse(std::function<void()> then);
    void CancelCollapse();

private:
    static const std::vector<std::string>& Messages();
    void FindNodes();
    void ScrollBy(float delta, bool down);
    void FreezePool(bool free);
    void TintSky(float metres);
    /// The marker and label at 0 on the ground surface (a new game, a restart).
    void ShowGroundMarker();
    /// The panel back at its origin, no scroll under way.
    void ResetPanel();
    /// Places the label beside the marker.
    void PlaceHeightLabel();
    /// The label's text for the height it shows now: the counted figure cut to hundredths as
    /// heights are, and the height itself once there.
    void ShowHeightText();
    float PanelY() const;

    bool m_registered = false;
    RoutineHandle m_drawing;
    Tween m_collapse;
    Ref<SpriteRenderer> m_Sky;
    Ref<TilemapCollider2D> m_GroundCollider;
    Ref<TilemapCollider2D> m_WallCollider;
    /// The last probe report and the marker, as heights above the panel's origin: both move
    /// with the panel when it scrolls.
    float m_ReportOnPanel = 0;
    float m_MarkerOnPanel = 0;
    float m_MarkerPanelY = 0;
    CountUp m_HeightCount;
    /// The figure and text the label was last given by the count.
    float m_HeightShown = -1;
    std::string m_HeightShownText;
    Ref<LandingDust> m_Dust;
};

}  // namespace qv
