#pragma once
// GlyphCache: every glyph drawn once into an atlas texture and reused, so a frame full of
// texts costs one geometry call per atlas page instead of one per glyph. Keyed by font face
// (a font at one pixel size) and code point. A page costs its size twice, on the CPU and on the
// GPU: the first is 256 x 256 (the texts of one screen in a Latin script fit it), the later ones
// 512 x 512 (the texts of a screen fit one or two); a new one starts when one is full.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace qv {

class FontFace;
class Texture;

struct CachedGlyph {
    int page = -1;        ///< -1: nothing to draw (a space, or a glyph that did not render)
    RectF atlasRect;      ///< pixels of the page, bottom-left origin
    int ascent = 0;       ///< the face's ascent: the glyph picture's top row is the line top
};

class GlyphCache {
public:
    static constexpr int kFirstPageSize = 256;
    static constexpr int kPageSize = 512;

    /// The glyph of `c` in `face` (drawn into a page the first time).
    const CachedGlyph& Get(FontFace& face, char32_t c);
    const std::shared_ptr<Texture>& Page(int index) const { return m_pages[static_cast<size_t>(index)].texture; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    /// Glyphs drawn into the pages so far, over every face.
    int GlyphCount() const { return static_cast<int>(m_glyphs.size()); }
    /// The side of page `index` in pixels (pages are square).
    int PageSize(int index) const { return m_pages[static_cast<size_t>(index)].size; }
    /// Applies pages changed since the last call, so the GPU sees the new glyphs.
    void ApplyChanges();
    void Clear();

private:
    struct PageState {
        std::shared_ptr<Texture> texture;
        int size = 0;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;  // packing from the top-left, in rows from the top
        bool dirty = false;
    };
    struct Key {
        const FontFace* face;
        char32_t c;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.face) ^ (std::hash<uint32_t>()(static_cast<uint32_t>(k.c)) * 31u);
        }
    };
    CachedGlyph Place(FontFace& face, char32_t c);

    std::vector<PageState> m_pages;
    std::unordered_map<Key, CachedGlyph, KeyHash> m_glyphs;
};

}  // namespace qv
