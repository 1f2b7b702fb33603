// MiniGameController: the height display and the scrolling of the panel. The probe reports the
// world height of the tower top; the field turns it into metres, moves the marker and the
// label, darkens the sky a little, and scrolls the panel by a third of the playing area when
// the top climbs above two thirds of it (or comes back below about a quarter).
#include <algorithm>
#include <cmath>

#include "core/hub/Global.h"
#include "game/blocks/MoveBlock.h"
#include "game/field/MiniGameController.h"
#include "platform/anim/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "util/NumberText.h"

namespace qv {

void MiniGameController::SetSlidePos(float height) {
    Node* level = m_LevelPoint.Get();
    const float g = level ? level->Position().y : 0;
    size_C = height - g;
    const float d = height - g - 0.05f;
    const float unit = m_State.m_MinUnit * m_State.m_Scale;
    const float high = d > unit ? static_cast<float>(static_cast<int>(d / unit * 100)) / 100.0f : 0.0f;
    if (high == oldHeight && std::fabs(height - oldHeight) < unit) return;
    if (oldHeight < high) APP().SendMessage(Global::Sound_Sfx, std::string("ruler_grow"));
    oldHeight = high;
    oldPos = height;
    m_ReportOnPanel = height - PanelY();
    SliderPanel(high, height, d);
    if (!move) SetSliderPos(height, high);
}

void MiniGameController::SetSliderPos(float y, float text) {
    Height = text;
    TintSky(text);
    Node* marker = m_Slider.Get();
    if (!marker) return;
    // A height shown as 0 is read off the ground: the marker sits on the ground surface,
    // wherever below it the probe stopped.
    if (const Node* level = m_LevelPoint.Get(); level && text == 0) y = level->Position().y;
    const Vec3 p = marker->LocalPosition();
    marker->SetLocalPosition({p.x, y, p.z});
    m_MarkerPanelY = PanelY();
    m_MarkerOnPanel = y - m_MarkerPanelY;
    m_HeightCount.RiseTo(text, kHeightCountSeconds);
    ShowHeightText();
    PlaceHeightLabel();
}

void MiniGameController::ShowHeightText() {
    Text* label = m_Height.Get();
    if (!label) return;
    const float shown = m_HeightCount.Counting() ? std::floor(m_HeightCount.Value() * 100) / 100 : m_HeightCount.Target();
    // Most counting frames show the same hundredths as the last: the text is made again only
    // when the figure changes (or something else wrote the label meanwhile).
    if (shown == m_HeightShown && label->GetText() == m_HeightShownText) return;
    m_HeightShown = shown;
    m_HeightShownText = MetresText(shown);
    label->SetText(m_HeightShownText);
}

void MiniGameController::PlaceHeightLabel() {
    Node* marker = m_Slider.Get();
    Text* label = m_Height.Get();
    if (!marker || !label) return;
    if (auto* rect = label->GetNode()->GetComponent<RectTransform>())
        rect->SetAnchoredPosition(WorldToView(marker->Position()) + Vec2{-120, 0});
}

void MiniGameController::ShowGroundMarker() {
    if (const Node* level = m_LevelPoint.Get()) SetSliderPos(level->Position().y, 0);
}

float MiniGameController::PanelY() const {
    const Node* panel = m_Panel.Get();
    return panel ? panel->Position().y : 0;
}

void MiniGameController::LateUpdate() {
    // The label waits with the marker while the panel moves.
    if (m_HeightCount.Counting() && !move && m_HeightCount.Step(Time::unscaledDeltaTime())) ShowHeightText();
    // The marker stands beside the field, not on the panel: it follows the panel's scroll.
    const float panelY = PanelY();
    if (panelY == m_MarkerPanelY) return;
    m_MarkerPanelY = panelY;
    if (Node* marker = m_Slider.Get()) {
        const Vec3 p = marker->LocalPosition();
        marker->SetLocalPosition({p.x, panelY + m_MarkerOnPanel, p.z});
        PlaceHeightLabel();
    }
}

Vec2 MiniGameController::WorldToView(Vec3 p) const {
    const Camera* camera = Camera::Main();
    const Canvas* canvas = m_Canvas.Get();
    if (!camera || !canvas) return {0, 0};
    const Vec3 v = camera->WorldToViewportPoint(p);
    const auto* rect = canvas->GetNode()->GetComponent<RectTransform>();
    const Vec2 size = rect ? rect->Size() : Canvas::ScreenSize();
    return {(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y};
}

void MiniGameController::TintSky(float metres) {
    SpriteRenderer* sky = m_Sky.Get();
    if (!sky) return;
    // From the bright day sky at the ground to a deep evening blue high up.
    const float t = std::clamp(metres / m_SkyDarkHeight, 0.0f, 1.0f);
    const Color day{1, 1, 1, 1}, high{0.42f, 0.46f, 0.72f, 1};
    sky->SetColor({day.r + (high.r - day.r) * t, day.g + (high.g - day.g) * t, day.b + (high.b - day.b) * t, 1});
}

void MiniGameController::FreezePool(bool free) {
    Node* pool = m_Pool.Get();
    if (!pool) return;
    for (const auto& child : pool->Children())
        if (auto* block = child->GetComponentInChildren<MoveBlock>(true)) block->SetFreeze(free);
}

void MiniGameController::SliderPanel(float, float height, float) {
    if (!m_Silde || move || m_State.gameEnd) return;
    Node* panel = m_Panel.Get();
    if (!panel || m_PanelHeight <= 0) return;
    const float c = CellSize();
    const float a = c * static_cast<float>(-m_RowLow);
    const float f = (height - a) / m_PanelHeight;
    if (f > moveDown) {
        ++moveIndex;
        ScrollBy(2 * a * moveUp, true);
    } else if (f < moveUp * 0.8f && moveIndex != 0) {
        --moveIndex;
        ScrollBy(-2 * a * moveUp, false);
    }
}

void MiniGameController::ScrollBy(float delta, bool down) {
    Node* panel = m_Panel.Get();
    FreezePool(false);
    move = true;
    const float to = panel->LocalPosition().y + delta;
    Ref<MiniGameController> self(this);
    tween::LocalMoveY(*panel, to, 1.0f).OnComplete([self, down] {
        MiniGameController* field = self.Get();
        if (!field) return;
        field->move = false;
        field->FreezePool(true);
        // Reports that came in while the panel moved are shown now, where their top went.
        field->SetSliderPos(field->PanelY() + field->m_ReportOnPanel, field->oldHeight);
        if (!down) return;
        Node* line = field->m_Line ? field->m_Line->GetNode() : nullptr;
        Node* level = field->m_LevelPoint.Get();
        if (!line || !level) return;
        const int rows = static_cast<int>((line->Position().y - level->Position().y) / field->CellSize()) - field->m_RowLow;
        if (rows > field->m_MaxHeight) field->StartRoutine(field->AddDrawTileMap(field->m_MaxHeight, rows));
    });
}

}  // namespace qv
