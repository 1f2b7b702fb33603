#pragma once
// UiImage: a sprite (or plain colour) stretched over the rectangle, optionally keeping the
// sprite's proportions, or filled partly along one axis (progress bars).
//
// The sprite is named; the name is looked up through UiSprites.h when first needed and again
// whenever it changes. A name that cannot be found is logged once and drawn as a magenta
// placeholder; an empty name draws the image's colour.
//
// Templates name it "Image"; in C++ it is UiImage, apart from the render layer's Image of pixels.

#include <optional>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiSprites.h"

namespace qv {

class UiImage : public Graphic {
public:
    enum class Type : int { Simple = 0, Filled = 1 };
    enum class FillMethod : int { Horizontal = 0, Vertical = 1 };
    /// What a missing sprite is drawn as.
    static constexpr Color kPlaceholderColor{1, 0, 1, 1};

    std::string m_Sprite;
    Type m_Type = Type::Simple;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    /// 0: fills from the left (or bottom), 1: from the right (or top).
    int m_FillOrigin = 0;
    float m_FillAmount = 1;
    bool m_PreserveAspect = false;

    const std::string& SpriteName() const { return m_Sprite; }
    /// Names the sprite and looks it up now.
    void SetSprite(const std::string& name);
    /// A sprite the caller already has (created at run time, for instance).
    void SetSprite(const std::string& name, const UiSpriteInfo& sprite);
    /// The sprite's size in pixels, when it is known.
    std::optional<Vec2> SpriteSize() const;
    /// A sprite is named but cannot be found.
    bool SpriteMissing() const;
    /// Decodes and uploads the sprite now, so that its first drawing costs no more than any other.
    void Warm() const { WarmUiSprite(SpriteHandle()); }
    /// Sizes the rectangle to the sprite's pixels (one canvas unit per pixel); no change
    /// without a known sprite.
    void SetNativeSize();

    float FillAmount() const { return m_FillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

    void PopulateMesh(UiMesh& mesh) const override;
    const void* SpriteHandle() const override;

private:
    void Resolve() const;

    mutable std::string m_resolvedName;
    mutable bool m_resolved = false;
    mutable bool m_missing = false;
    mutable UiSpriteInfo m_info;
};

/// The image quad: `rect` shrunk to the sprite's proportions when asked (placed by `pivot`), then
/// cut to the fill. Appends nothing for an empty fill.
void BuildImageMesh(const Rect& rect, Vec2 pivot, std::optional<Vec2> spriteSize, bool preserveAspect,
                    UiImage::Type type, UiImage::FillMethod method, int origin, float amount, Color color,
                    UiMesh& mesh);

}  // namespace qv
