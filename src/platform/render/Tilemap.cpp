/*
 * Keeps tiles in a map keyed by cell and draws each as a sprite quad. Positions go from cell to
 * node space through the grid's cell size, then to the world through the node's transform;
 * WorldToCell runs the same path backwards. Edits raise m_revision only when a cell really
 * changed, so a reader can compare revisions to know whether to rebuild.
 */
#include "platform/render/Tilemap.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Grid.h"
#include "platform/render/SpriteDraw.h"
#include "platform/scene/Node.h"

namespace qv {

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Rounds down, not towards zero: -0.5 at size 1 is cell -1, where a plain cast would give 0. A
// size of 0 gives cell 0 instead of dividing by it.
int CellIndex(float value, float size) {
    return size != 0 ? static_cast<int>(std::floor(value / size)) : 0;
}

}  // namespace

void Tilemap::SetTile(CellPos cell, TilePtr tile) {
    if (tile) {
        // A new cell starts as a null slot, which never equals `tile`, so it counts as a change.
        // Null is never stored, and SolidCells and Draw rely on that when they dereference tiles.
        auto& slot = m_tiles[cell];
        if (slot == tile) return;
        slot = std::move(tile);
    } else if (m_tiles.erase(cell) == 0) {
        return;
    }
    ++m_revision;
}

TilePtr Tilemap::GetTile(CellPos cell) const {
    auto it = m_tiles.find(cell);
    return it == m_tiles.end() ? nullptr : it->second;
}

void Tilemap::ClearAllTiles() {
    if (m_tiles.empty()) return;
    m_tiles.clear();
    ++m_revision;
}

std::vector<CellPos> Tilemap::SolidCells() const {
    std::vector<CellPos> cells;
    for (const auto& [cell, tile] : m_tiles)
        if (tile->colliderType != TileColliderType::None) cells.push_back(cell);
    return cells;
}

const Grid* Tilemap::FindGrid() const { return GetNode()->GetComponentInParent<Grid>(); }

Vec3 Tilemap::CellSize() const {
    const Grid* grid = FindGrid();
    return grid ? grid->CellSize() : Vec3{1, 1, 0};
}

Vec2 Tilemap::CellToLocal(CellPos cell) const {
    const Vec3 size = CellSize();
    return {cell.x * size.x, cell.y * size.y};
}

Vec3 Tilemap::CellToWorld(CellPos cell) const {
    const Vec2 world = GetNode()->TransformPoint(CellToLocal(cell));
    return {world.x, world.y, GetNode()->Position().z};
}

CellPos Tilemap::WorldToCell(Vec3 world) const {
    const Vec3 size = CellSize();
    const Vec2 local = GetNode()->InverseTransformPoint(world.xy());
    return {CellIndex(local.x, size.x), CellIndex(local.y, size.y), 0};
}

Vec3 Tilemap::GetCellCenterWorld(CellPos cell) const {
    const Vec3 size = CellSize();
    // The half cell is added before the transform, so it turns and scales with the node.
    const Vec2 world = GetNode()->TransformPoint(CellToLocal(cell) + Vec2(size.x * 0.5f, size.y * 0.5f));
    return {world.x, world.y, GetNode()->Position().z};
}

Bounds Tilemap::WorldBounds() const {
    const float z = GetNode()->Position().z;
    if (m_tiles.empty()) return {GetNode()->Position(), {}};
    int x0 = m_tiles.begin()->first.x, x1 = x0, y0 = m_tiles.begin()->first.y, y1 = y0;
    for (const auto& entry : m_tiles) {
        x0 = std::min(x0, entry.first.x);
        x1 = std::max(x1, entry.first.x);
        y0 = std::min(y0, entry.first.y);
        y1 = std::max(y1, entry.first.y);
    }
    const Affine2 m = GetNode()->LocalToWorld();
    // The far corner is one past the last cell: cells 2 to 4 at size 1 span 2 to 5.
    const Vec2 lo = CellToLocal({x0, y0, 0}), hi = CellToLocal({x1 + 1, y1 + 1, 0});
    // A rotated node can make any corner the outermost, so all four are transformed.
    const std::array<Vec2, 4> corners = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
    return Bounds::AroundCorners(corners, z);
}

void Tilemap::Draw(Renderer& renderer, const CameraView& view) {
    const Affine2 m = GetNode()->LocalToWorld();
    const Vec3 size = CellSize();
    const Vec2 anchor{m_TileAnchor.x * size.x, m_TileAnchor.y * size.y};
    bool drawn = false;
    for (const auto& [cell, tile] : m_tiles) {
        const Sprite* sprite = tile->sprite.Get();
        if (!sprite) continue;
        // Cell 3 at size 2 with anchor 0.5 gives 3 * 2 + 1 = 7.
        const Vec2 at{cell.x * size.x + anchor.x, cell.y * size.y + anchor.y};
        const Affine2 place = m * Affine2::Trs(at, 0, {1, 1});
        // `|=` does not short-circuit, so tiles after the first drawn one are still drawn.
        drawn |= DrawSpriteQuad(renderer, view, {sprite, place, sprite->Size(), Multiply(m_Color, tile->color)});
    }
    if (drawn) MarkDrawn(view);
}

}  // namespace qv
