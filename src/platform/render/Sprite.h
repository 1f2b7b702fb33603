#pragma once
// Sprite: a rectangle of a texture with a pivot, drawn at 100 pixels per world unit unless
// told otherwise. Made from loaded art or at run time (a capture turned into a sprite).
//
// SpriteLibrary: sprites by name, for templates that name their sprite ("sprite": "block_red").
// SpriteRef: a sprite setting of a component: a name resolved through the library on first
// use, or a sprite set directly. A name the library does not know resolves to the placeholder
// sprite, logged once per name.

#include <functional>
#include <memory>
#include <string>

#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"

namespace qv {

class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    /// `rect`: pixels of the texture, bottom-left origin (clamped to the texture, logged when it
    /// had to be). `pivot`: the point the sprite is placed and rotated by, (0, 0) the rect's
    /// bottom-left and (1, 1) its top-right. A null texture becomes the placeholder (logged).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, RectF rect,
                                          Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit,
                                          std::string name = {});
    /// The whole texture, pivot at its centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, std::string name = {});
    /// The shared placeholder sprite (magenta checker, 0.64 units square).
    static std::shared_ptr<Sprite> Placeholder();

    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    const RectF& Rect() const { return m_rect; }
    /// Normalised pivot in the rect.
    Vec2 Pivot() const { return m_pivot; }
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    const std::string& Name() const { return m_name; }
    /// Natural size in world units: the rect divided by pixels per unit.
    Vec2 Size() const { return {m_rect.width / m_pixelsPerUnit, m_rect.height / m_pixelsPerUnit}; }
    /// Bounds in the sprite's own space (units), the pivot at the origin.
    Bounds LocalBounds() const;

private:
    Sprite() = default;

    std::shared_ptr<Texture> m_texture;
    RectF m_rect;
    Vec2 m_pivot{0.5f, 0.5f};
    float m_pixelsPerUnit = kDefaultPixelsPerUnit;
    std::string m_name;
};

/// Process-wide sprites by name. Main thread only.
class SpriteLibrary {
public:
    /// Called for a name not registered yet; returns null when it has no such sprite.
    using Loader = std::function<std::shared_ptr<Sprite>(const std::string& name)>;

    /// Registers under the sprite's own name (refused, logged, when it has none).
    static void Register(std::shared_ptr<Sprite> sprite);
    static void Register(const std::string& name, std::shared_ptr<Sprite> sprite);
    /// The registered sprite, or null.
    static std::shared_ptr<Sprite> Find(const std::string& name);
    /// Registered, else from the loader (then kept), else null. Not logged: for callers that
    /// report a missing sprite in their own words.
    static std::shared_ptr<Sprite> Load(const std::string& name);
    /// Load, else the placeholder: logged once per name.
    static std::shared_ptr<Sprite> Resolve(const std::string& name);
    static void SetLoader(Loader loader);
    /// Forgets every sprite, the loader and the names already reported (tests).
    static void Clear();
};

/// A component's sprite setting.
struct SpriteRef {
    std::string name;                        ///< resolved through SpriteLibrary when set
    mutable std::shared_ptr<Sprite> sprite;  ///< set directly, or filled on first use

    SpriteRef() = default;
    SpriteRef(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {  // NOLINT: implicit on purpose
        if (sprite) name = sprite->Name();
    }
    /// The sprite (resolving the name once), or null when neither a name nor a sprite is set.
    Sprite* Get() const {
        if (!sprite && !name.empty()) sprite = SpriteLibrary::Resolve(name);
        return sprite.get();
    }
    bool IsSet() const { return sprite || !name.empty(); }
};

}  // namespace qv
