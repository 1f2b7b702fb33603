/*
 * Builds sprites from texture rectangles and keeps a process-wide table of them by name. Both
 * Create overloads end in the same code, which corrects bad input instead of failing. A name
 * lookup goes from Resolve to Load to Find, each adding a fallback: first the loader, then the
 * placeholder.
 */
#include "platform/render/Sprite.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "platform/app/Log.h"

namespace qv {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, RectF rect, Vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
    if (!texture) {
        Log::Error("Sprite.Create: '" + name + "' has no texture; showing the placeholder");
        texture = Texture::Placeholder();
        // The given rectangle was meant for another texture, so the whole placeholder is used
        // instead.
        rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    }
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    RectF clamped;
    clamped.x = std::clamp(rect.x, 0.0f, w);
    clamped.y = std::clamp(rect.y, 0.0f, h);
    // The right edge is clamped between the new left edge and the texture width, so the width is
    // never negative. On a 64 pixel wide texture, x 50 with width 30 gives 14, and x 70 with width
    // 10 gives x 64 and width 0.
    clamped.width = std::clamp(rect.XMax(), clamped.x, w) - clamped.x;
    clamped.height = std::clamp(rect.YMax(), clamped.y, h) - clamped.y;
    if (!(clamped == rect))
        Log::Warning("Sprite.Create: the rectangle of '" + name + "' lies outside its " +
                     std::to_string(texture->Width()) + "x" + std::to_string(texture->Height()) +
                     " texture; clamped");
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->m_texture = std::move(texture);
    sprite->m_rect = clamped;
    sprite->m_pivot = pivot;
    // Size() divides by this value, so zero and negative values are replaced by the default.
    sprite->m_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
    sprite->m_name = std::move(name);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, std::string name) {
    RectF rect;
    // With a null texture the rectangle stays at its default; the other overload replaces both.
    if (texture)
        rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), rect, {0.5f, 0.5f}, kDefaultPixelsPerUnit, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Placeholder() {
    static const std::shared_ptr<Sprite> placeholder = Create(Texture::Placeholder(), "placeholder");
    return placeholder;
}

Bounds Sprite::LocalBounds() const {
    const Vec2 size = Size();
    // A 100x50 pixel sprite at 100 pixels per unit with a centred pivot spans (-0.5, -0.25) to
    // (0.5, 0.25).
    const Vec3 lo{-m_pivot.x * size.x, -m_pivot.y * size.y, 0};
    return Bounds::FromMinMax(lo, lo + Vec3(size.x, size.y, 0));
}

// ---- SpriteLibrary -------------------------------------------------------------------------------

namespace {

struct LibraryState {
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
    SpriteLibrary::Loader loader;
    std::set<std::string> reportedMissing;
};

LibraryState& State() {
    static LibraryState state;
    return state;
}

}  // namespace

void SpriteLibrary::Register(std::shared_ptr<Sprite> sprite) {
    if (!sprite || sprite->Name().empty()) {
        Log::Error("SpriteLibrary.Register: a sprite without a name cannot be registered");
        return;
    }
    const std::string name = sprite->Name();
    Register(name, std::move(sprite));
}

void SpriteLibrary::Register(const std::string& name, std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    // An earlier sprite of the same name is replaced here, but those already holding it keep it.
    State().sprites[name] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteLibrary::Find(const std::string& name) {
    auto& sprites = State().sprites;
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> SpriteLibrary::Load(const std::string& name) {
    if (auto found = Find(name)) return found;
    auto& state = State();
    if (!state.loader) return nullptr;
    auto loaded = state.loader(name);
    // A null result is not stored, so the loader is asked again on the next call.
    if (loaded) state.sprites[name] = loaded;
    return loaded;
}

std::shared_ptr<Sprite> SpriteLibrary::Resolve(const std::string& name) {
    if (auto loaded = Load(name)) return loaded;
    auto& state = State();
    // insert reports true only for a name not yet in the set, which limits the log to once per
    // name.
    if (state.reportedMissing.insert(name).second)
        Log::Error("SpriteLibrary: no sprite named '" + name + "'; showing the placeholder");
    // The placeholder is not stored under the name, so a sprite registered later is found by the
    // next Resolve. A SpriteRef that has already resolved keeps the placeholder.
    return Sprite::Placeholder();
}

void SpriteLibrary::SetLoader(Loader loader) { State().loader = std::move(loader); }

void SpriteLibrary::Clear() {
    auto& state = State();
    state.sprites.clear();
    state.loader = nullptr;
    state.reportedMissing.clear();
}

}  // namespace qv
