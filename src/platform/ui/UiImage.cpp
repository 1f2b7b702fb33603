/*
 * Resolves a sprite name to its size and handle, and builds the image's quad from them. The
 * look-up is lazy: Resolve runs from the accessors and caches its result until m_Sprite differs
 * from the name last resolved. PopulateMesh then hands plain values to BuildImageMesh, which needs
 * no component.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

namespace qv {

void UiImage::SetSprite(const std::string& name) {
    m_Sprite = name;
    Resolve();
}

// Takes a sprite the caller already has. Both names are set alike, so Resolve returns early and no
// look-up by name takes place.
void UiImage::SetSprite(const std::string& name, const UiSpriteInfo& sprite) {
    m_Sprite = m_resolvedName = name;
    m_info = sprite;
    m_resolved = true;
    m_missing = false;
}

void UiImage::Resolve() const {
    if (m_resolved && m_resolvedName == m_Sprite) return;
    // Marked as resolved before the look-up, so a failure is cached too and the warning is logged
    // once per name change, not on each draw.
    m_resolved = true;
    m_resolvedName = m_Sprite;
    m_info = {};
    m_missing = false;
    if (m_Sprite.empty()) return;
    if (auto found = LookUpUiSprite(m_Sprite)) {
        m_info = *found;
        return;
    }
    m_missing = true;
    const std::string where = GetNode() ? GetNode()->Path() : std::string("?");
    Log::Warning("Image '" + where + "': no sprite named '" + m_Sprite + "'; drawing a placeholder");
}

std::optional<Vec2> UiImage::SpriteSize() const {
    Resolve();
    if (m_missing || m_Sprite.empty() || m_info.size.x <= 0 || m_info.size.y <= 0) return std::nullopt;
    return m_info.size;
}

bool UiImage::SpriteMissing() const {
    Resolve();
    return m_missing;
}

const void* UiImage::SpriteHandle() const {
    Resolve();
    return m_info.handle;
}

void UiImage::SetNativeSize() {
    const auto size = SpriteSize();
    RectTransform* rt = GetRectTransform();
    if (!size || !rt) return;
    // Both anchors go to the lower one first, so no stretch between them is left when the size is
    // set.
    rt->SetAnchors(rt->AnchorMin(), rt->AnchorMin());
    rt->SetSizeDelta(*size);
}

void UiImage::SetFillAmount(float amount) { m_FillAmount = std::clamp(amount, 0.0f, 1.0f); }

void UiImage::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Color color = DrawColor();
    if (SpriteMissing()) color = {kPlaceholderColor.r, kPlaceholderColor.g, kPlaceholderColor.b, color.a};
    BuildImageMesh(rt->GetRect(), rt->Pivot(), SpriteSize(), m_PreserveAspect, m_Type, m_FillMethod,
                   m_FillOrigin, m_FillAmount, color, mesh);
}

void BuildImageMesh(const Rect& rect, Vec2 pivot, std::optional<Vec2> spriteSize, bool preserveAspect,
                    UiImage::Type type, UiImage::FillMethod method, int origin, float amount, Color color,
                    UiMesh& mesh) {
    Rect r = rect;
    if (preserveAspect && spriteSize && r.width > 0 && r.height > 0) {
        const float spriteRatio = spriteSize->x / spriteSize->y;
        const float rectRatio = r.width / r.height;
        // A 200 x 100 sprite in a 100 x 100 rectangle has ratio 2 against 1, so the height becomes
        // 50; with pivot.y at 0.5 the quad moves up by 25 and stays centred.
        if (spriteRatio > rectRatio) {  // wider than the rectangle: lose height
            const float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            const float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    Rect uv{0, 0, 1, 1};
    if (type == UiImage::Type::Filled) {
        const float f = std::clamp(amount, 0.0f, 1.0f);
        if (f <= 0) return;
        // Width 200 at amount 0.25 from the end gives a 50 wide quad shifted by 150, with uv from
        // 0.75 to 1, so the sprite is cut and not squeezed.
        const bool fromEnd = origin == 1;
        if (method == UiImage::FillMethod::Horizontal) {
            const float w = r.width * f;
            if (fromEnd) r.x += r.width - w;
            r.width = w;
            uv = {fromEnd ? 1 - f : 0, 0, f, 1};
        } else {
            const float h = r.height * f;
            if (fromEnd) r.y += r.height - h;
            r.height = h;
            uv = {0, fromEnd ? 1 - f : 0, 1, f};
        }
    }
    mesh.AddQuad(r, color, uv);
}

}  // namespace qv
