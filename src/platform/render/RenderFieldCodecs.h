/*
 * Converts sprite references, rectangles and tiles to and from JSON. Each Read returns an empty
 * string on success or a message on failure, and assigns its target only once the input has been
 * accepted. The tile codec passes its parts on to the codecs of their own types, so a tile's
 * sprite has the same form as a sprite field standing alone.
 */
#pragma once
// JSON forms of the render settings, for components that register them as fields:
//   SpriteRef  "sprite_name" (looked up in the SpriteLibrary on first use), or null
//   RectF      [x, y, width, height]
//   TilePtr    {"name": "ground", "sprite": "tile_ground", "color": "#FFFFFF", "collider": 1}
//              (collider 0: none, 1: the whole cell; every key optional), or null

#include <string>

#include "platform/render/RenderTypes.h"
#include "platform/render/Sprite.h"
#include "platform/render/Tile.h"
#include "platform/scene/FieldCodec.h"

namespace qv {

template <>
struct FieldCodec<SpriteRef> : FieldCodecBase<SpriteRef> {
    static std::string Read(const nlohmann::json& j, SpriteRef& v, FieldReadContext&) {
        if (j.is_null()) {
            v = SpriteRef();
            return {};
        }
        if (!j.is_string()) return "expected a sprite name";
        // Starts from a fresh reference so nothing of the previous sprite is carried over with the
        // new name. No lookup happens here, so an unknown name is not reported as a read error.
        v = SpriteRef();
        v.name = j.get<std::string>();
        return {};
    }
    static nlohmann::json Write(const SpriteRef& v, const FieldWriteContext&) {
        if (!v.IsSet()) return nullptr;
        return v.name;
    }
};

template <>
struct FieldCodec<RectF> : FieldCodecBase<RectF> {
    static std::string Read(const nlohmann::json& j, RectF& v, FieldReadContext&) {
        float f[4] = {};
        auto err = detail::ReadFloats(j, f, 4, 4);
        // Assigned only when the numbers were read without error, so a bad array leaves the old
        // rectangle in place.
        if (err.empty()) v = {f[0], f[1], f[2], f[3]};
        return err;
    }
    static nlohmann::json Write(const RectF& v, const FieldWriteContext&) {
        return {v.x, v.y, v.width, v.height};
    }
};

template <>
struct FieldCodec<TilePtr> : FieldCodecBase<TilePtr> {
    static std::string Read(const nlohmann::json& j, TilePtr& v, FieldReadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        if (!j.is_object()) return "expected a tile object";
        // Fills a new Tile and hands it over only at the end: an error in a later key leaves v
        // pointing at its old tile, and other holders of that tile see no change. Absent keys keep
        // the Tile's defaults.
        auto tile = std::make_shared<Tile>();
        if (j.contains("name")) {
            // Prefixing the key shows where a nested error arose, as in "sprite: expected a sprite
            // name".
            if (auto err = FieldCodec<std::string>::Read(j["name"], tile->name, ctx); !err.empty())
                return "name: " + err;
        }
        if (j.contains("sprite")) {
            if (auto err = FieldCodec<SpriteRef>::Read(j["sprite"], tile->sprite, ctx); !err.empty())
                return "sprite: " + err;
        }
        if (j.contains("color")) {
            if (auto err = FieldCodec<Color>::Read(j["color"], tile->color, ctx); !err.empty())
                return "color: " + err;
        }
        if (j.contains("collider")) {
            // Checked before the conversion because get<int> would also accept 1.0 or true, which
            // are refused here.
            if (!j["collider"].is_number_integer()) return "collider: expected 0 or 1";
            const int collider = j["collider"].get<int>();
            if (collider != 0 && collider != 1) return "collider: expected 0 or 1";
            tile->colliderType = static_cast<TileColliderType>(collider);
        }
        v = std::move(tile);
        return {};
    }
    static nlohmann::json Write(const TilePtr& v, const FieldWriteContext& ctx) {
        if (!v) return nullptr;
        // A list made up entirely of string-and-value pairs becomes a JSON object, not an array.
        // All four keys are written, with a null sprite when none is set.
        return {{"name", v->name},
                {"sprite", FieldCodec<SpriteRef>::Write(v->sprite, ctx)},
                {"color", FieldCodec<Color>::Write(v->color, ctx)},
                {"collider", static_cast<int>(v->colliderType)}};
    }
};

}  // namespace qv
