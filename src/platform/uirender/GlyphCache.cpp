/*
 * Packs glyph pictures into square atlas pages and remembers where each one went. A lookup that
 * misses draws the glyph into the newest page, left to right on shelves stacked downwards, and
 * marks that page dirty. Changed pixels wait in the texture until the pages are applied, so that
 * must happen between the last lookup and the drawing.
 */
#include "platform/uirender/GlyphCache.h"

#include "platform/app/Log.h"
#include "platform/render/Texture.h"
#include "platform/uirender/FontLibrary.h"

namespace qv {

namespace {
constexpr int kPadding = 1;  // keeps neighbouring glyphs from bleeding into each other
}

// Failures and spaces are stored too, so they are tried once. The returned reference survives
// later insertions, since unordered_map does not move its elements, but not Clear. Keys hold the
// face's address, so the cache must be cleared when faces are closed.
const CachedGlyph& GlyphCache::Get(FontFace& face, char32_t c) {
    const Key key{&face, c};
    auto it = m_glyphs.find(key);
    if (it == m_glyphs.end()) it = m_glyphs.emplace(key, Place(face, c)).first;
    return it->second;
}

CachedGlyph GlyphCache::Place(FontFace& face, char32_t c) {
    CachedGlyph glyph;
    glyph.ascent = face.Ascent();
    if (c == U' ' || c == U'\t') return glyph;
    const Image picture = face.RenderGlyph(c);
    if (picture.Empty()) return glyph;
    const int w = picture.width + kPadding, h = picture.height + kPadding;
    if (w > kPageSize || h > kPageSize) {
        Log::Warning("GlyphCache: a glyph of " + std::to_string(picture.width) + " x " +
                     std::to_string(picture.height) + " pixels does not fit an atlas page; not drawn");
        return glyph;
    }
    // The lambda moves to the next shelf as a side effect before testing the height. On a 256 page
    // with shelfX 250, a 12 wide glyph starts a new shelf. Only the last page is tried; room left
    // on earlier ones stays unused.
    if (m_pages.empty() || [&] {
            PageState& p = m_pages.back();
            if (p.shelfX + w > p.size) {  // next shelf
                p.shelfY += p.shelfHeight;
                p.shelfX = 0;
                p.shelfHeight = 0;
            }
            return w > p.size || p.shelfY + h > p.size;
        }()) {
        PageState page;
        // A first glyph too big for the small page starts with a large one.
        page.size = m_pages.empty() && w <= kFirstPageSize && h <= kFirstPageSize ? kFirstPageSize : kPageSize;
        page.texture = Texture::Create(page.size, page.size);
        page.texture->SetName("glyph atlas " + std::to_string(m_pages.size()));
        page.texture->SetFilter(FilterMode::Point);
        m_pages.push_back(std::move(page));
    }
    PageState& page = m_pages.back();
    const int left = page.shelfX, topRow = page.shelfY;
    // Shelves count rows from the top but SetPixel counts from the bottom: on a 256 page, topRow 0
    // puts the picture's first row at 255.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            page.texture->SetPixel(left + x, page.size - 1 - (topRow + y), picture.AtTop(x, y));
    page.shelfX += w;
    page.shelfHeight = std::max(page.shelfHeight, h);
    page.dirty = true;
    glyph.page = static_cast<int>(m_pages.size()) - 1;
    // Leaves the padding out. A 20 high picture at topRow 0 of a 256 page gets y = 236.
    glyph.atlasRect = {static_cast<float>(left), static_cast<float>(page.size - topRow - picture.height),
                       static_cast<float>(picture.width), static_cast<float>(picture.height)};
    return glyph;
}

void GlyphCache::ApplyChanges() {
    for (auto& page : m_pages)
        if (page.dirty) {
            page.texture->Apply();
            page.dirty = false;
        }
}

void GlyphCache::Clear() {
    // Both go together, because the cached glyphs hold page indices.
    m_pages.clear();
    m_glyphs.clear();
}

}  // namespace qv
