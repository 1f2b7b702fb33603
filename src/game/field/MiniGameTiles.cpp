// MiniGameController: the ground and wall tiles. The ground is one row of solid tiles reaching
// two cells beyond each wall; the walls are trigger columns at the edges of the visible width,
// from the ground up. Each tile also fills the matching cell of its tile map's collider.
#include "game/field/MiniGameController.h"

#include "core/hub/GameField.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/render/Tilemap.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"

namespace qv {
namespace {

/// Wall rows set per frame: the field is ready within a few frames and no frame stalls.
constexpr int kWallRowsPerFrame = 25;

void Paint(Tilemap* map, TilemapCollider2D* collider, CellPos cell, const TilePtr& tile) {
    if (map) map->SetTile(cell, tile);
    if (!collider) return;
    collider->SetCell({cell.x, cell.y}, true);
    // The field template keeps the colliders off until they have cells to be built from.
    if (!collider->Enabled()) collider->SetEnabled(true);
}

}  // namespace

void MiniGameController::SetWallRow(int row) {
    Tilemap* map = m_Tilemap_Wall.Get();
    TilemapCollider2D* collider = m_WallCollider.Get();
    Paint(map, collider, {-m_Col, row}, m_Tile_Wall);
    Paint(map, collider, {m_Col - 1, row}, m_Tile_Wall);
}

Routine MiniGameController::DrawTileMap() {
    const float cellHeight = CellSize();
    if (Tilemap* ground = m_Tilemap_Ground.Get())
        ground->GetNode()->SetLocalPosition({0, -cellHeight * static_cast<float>(m_RowLow), 0});
    for (int i = -m_Col - 2; i <= m_Col + 1; ++i)
        Paint(m_Tilemap_Ground.Get(), m_GroundCollider.Get(), {i, 0}, m_Tile_Ground);
    co_await NextFrame{};
    int drawn = 0;
    for (int r = 1 - m_RowLow; r < m_MaxHeight; ++r) {
        SetWallRow(r);
        if (++drawn % kWallRowsPerFrame == 0) co_await NextFrame{};
    }
    StartTime = Time::CurrentClock().realtime;
    first = false;
    APP().SendMessage(GameField::LoadGameFinish);
}

Routine MiniGameController::AddDrawTileMap(int min, int max) {
    int drawn = 0;
    for (int r = min; r < max; ++r) {
        SetWallRow(r);
        if (++drawn % kWallRowsPerFrame == 0) co_await NextFrame{};
    }
    m_MaxHeight = max;
}

}  // namespace qv
