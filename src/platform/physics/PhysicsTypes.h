#pragma once
// Small value types of the 2D physics layer: body types, constraints, layer masks, tile cells
// and query results. World units are Box2D metres (1 unit = 1 m); angles are degrees, angular
// velocities degrees per second, as the node transform reads them.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Math.h"

namespace qv {

class Collider2D;
class Rigidbody2D;

enum class RigidbodyType2D : int { Dynamic = 0, Kinematic = 1, Static = 2 };

/// Only these three combinations are simulated (the values follow the usual flag layout:
/// position x = 1, position y = 2, rotation = 4).
enum class RigidbodyConstraints2D : int { None = 0, FreezeRotation = 4, FreezeAll = 7 };

enum class ForceMode2D : int { Force = 0, Impulse = 1 };

/// Layers are 0..31 (Node::Layer); a mask has bit `layer` set for each layer it takes.
inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t LayerBit(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u;
}

/// One cell of a tile map: column x, row y. Cell (x, y) covers
/// [x * width, (x + 1) * width] x [y * height, (y + 1) * height] in the tile map's local space.
struct TileCell {
    int x = 0, y = 0;
    constexpr auto operator<=>(const TileCell&) const = default;
};

/// The closest hit of a ray, or no hit (collider null).
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;          ///< surface normal at the hit, pointing out of the collider
    float distance = 0;   ///< from the ray's origin, world units
    float fraction = 0;   ///< distance / the ray's length
    explicit operator bool() const { return collider != nullptr; }
};

/// Cells in JSON: [x, y].
template <>
struct FieldCodec<TileCell> : FieldCodecBase<TileCell> {
    static std::string Read(const nlohmann::json& j, TileCell& v, FieldReadContext&) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
            return "expected a cell as [x, y] integers";
        v = {j[0].get<int>(), j[1].get<int>()};
        return {};
    }
    static nlohmann::json Write(const TileCell& v, const FieldWriteContext&) { return {v.x, v.y}; }
};

}  // namespace qv
