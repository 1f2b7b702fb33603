#pragma once
// Tile: what one cell of a tile map shows, and whether it is solid for a tile-map collider.
// Shared: every cell painted with the ground tile points at the same Tile.

#include <memory>
#include <string>

#include "platform/render/Sprite.h"

namespace qv {

enum class TileColliderType {
    None = 0,  ///< drawn only
    Grid = 1,  ///< the whole cell is solid
};

struct Tile {
    std::string name;
    SpriteRef sprite;
    Color color{1, 1, 1, 1};
    TileColliderType colliderType = TileColliderType::Grid;

    static std::shared_ptr<const Tile> Make(std::shared_ptr<Sprite> sprite, std::string name = {},
                                            TileColliderType collider = TileColliderType::Grid) {
        auto tile = std::make_shared<Tile>();
        tile->name = std::move(name);
        tile->sprite = SpriteRef(std::move(sprite));
        tile->colliderType = collider;
        return tile;
    }
};

using TilePtr = std::shared_ptr<const Tile>;

}  // namespace qv
