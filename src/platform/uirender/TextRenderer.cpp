/*
 * Draws and measures text by laying it out, finding each glyph in the atlas cache and collecting
 * quads in one mesh per atlas page. Layout works at the size the glyphs are rendered at, and its
 * result is then scaled to the drawn size. Drawing and measuring share that layout path, which
 * first drops cached glyphs whose faces have been closed. Code points that neither the face nor
 * its fallback has become hollow boxes, in a mesh without a texture.
 */
#include "platform/uirender/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/uirender/FontLibrary.h"

namespace qv {

namespace {

/// The face that draws `c`: the font itself, else its fallback; null: a box.
FontFace* FaceFor(FontFace* face, char32_t c) {
    if (!face) return nullptr;
    if (face->HasGlyph(c)) return face;
    if (FontFace* other = face->Fallback(); other && other->HasGlyph(c)) return other;
    return nullptr;
}

float BoxAdvance(int size) { return std::round(static_cast<float>(size) * 0.6f); }

int SizeOf(float pixelSize) { return std::max(1, static_cast<int>(std::lround(pixelSize))); }

/// The whole size whose glyphs draw a text, and the scale from them to the size it is drawn at.
struct GlyphScale {
    int size = 1;
    float k = 1;
};

// Both sizes are rounded before the ratio is taken: pixelSize 30 with glyphSize 20 gives size 20
// and k = 1.5. A glyphSize of 0 or less renders at the drawn size.
GlyphScale ScaleOf(const UiTextDraw& text) {
    const int drawn = SizeOf(text.pixelSize);
    const int from = text.glyphSize > 0 ? SizeOf(text.glyphSize) : drawn;
    return {from, from == drawn ? 1.0f : static_cast<float>(drawn) / static_cast<float>(from)};
}

Vec2 ScaledAbout(Vec2 origin, Vec2 p, float k) { return {origin.x + (p.x - origin.x) * k, origin.y + (p.y - origin.y) * k}; }

/// Moves a layout made at the glyphs' size in a box shrunk by `k` about `origin` out to the box itself.
void ScaleLayout(TextLayout& layout, Vec2 origin, float k) {
    for (LaidOutGlyph& g : layout.glyphs) {
        g.pen = ScaledAbout(origin, g.pen, k);
        g.advance *= k;
    }
    layout.lineHeight *= k;
    layout.size = {layout.size.x * k, layout.size.y * k};
    layout.endCaret = ScaledAbout(origin, layout.endCaret, k);
}

TextMetrics MetricsOf(FontFace* face, int size) {
    TextMetrics m;
    m.lineHeight = face ? static_cast<float>(face->LineSkip()) : std::round(static_cast<float>(size) * 1.2f);
    // Asks the same face that will draw the glyph, so layout and drawing agree. The lambda keeps
    // the face pointer and must not outlive the face.
    m.advance = [face, size](char32_t c) {
        FontFace* f = FaceFor(face, c);
        return f ? static_cast<float>(f->Advance(c)) : BoxAdvance(size);
    };
    return m;
}

struct QuadBatch {
    TextMesh& mesh;
    void Add(RectF r, Color32 color, RectF uv = {}) {
        auto& vertices = mesh.vertices;
        auto& indices = mesh.indices;
        // Indices count from the vertices already in the mesh, so many quads can share it.
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({{r.x, r.y}, color, {uv.x, uv.y}});
        vertices.push_back({{r.x, r.YMax()}, color, {uv.x, uv.YMax()}});
        vertices.push_back({{r.XMax(), r.YMax()}, color, {uv.XMax(), uv.YMax()}});
        vertices.push_back({{r.XMax(), r.y}, color, {uv.XMax(), uv.y}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    /// A hollow rectangle: the mark of a code point no font has.
    void AddBox(RectF r, float line, Color32 color) {
        Add({r.x, r.y, r.width, line}, color);
        Add({r.x, r.YMax() - line, r.width, line}, color);
        Add({r.x, r.y, line, r.height}, color);
        Add({r.XMax() - line, r.y, line, r.height}, color);
    }
};

}  // namespace

TextRenderer& TextRenderer::Instance() {
    static TextRenderer renderer;
    return renderer;
}

// The cache is keyed by face addresses, which a newly opened face could reuse after a close.
// Comparing generations before each layout keeps old glyphs from being taken for the new face's.
void TextRenderer::SyncWithFonts() {
    const uint64_t generation = FontLibrary::Instance().Generation();
    if (generation != m_fontGeneration) {
        m_glyphs.Clear();
        m_fontGeneration = generation;
    }
}

TextLayout TextRenderer::Layout(const UiTextDraw& text) {
    SyncWithFonts();
    const GlyphScale scale = ScaleOf(text);
    FontFace* face = FontLibrary::Instance().Get(text.font, scale.size);
    // The request only views this string, so it must live until LayOutText returns.
    const std::u32string codePoints = DecodeUtf8(text.text);
    TextLayoutRequest request;
    request.text = codePoints;
    const Rect box = BoundsOf(text.corners);
    // Shrinks the box by the scale so that lines break at the glyph size: with k = 1.5 a 300 wide
    // box is laid out as 200, and ScaleLayout brings it back to 300 about the same corner.
    request.box = {box.x, box.y, box.width / scale.k, box.height / scale.k};
    request.alignment = text.alignment;
    request.wrap = text.wrap;
    request.clipVertically = text.clipVertically;
    request.lineSpacing = text.lineSpacing;
    TextLayout layout = LayOutText(request, MetricsOf(face, scale.size));
    if (scale.k != 1) ScaleLayout(layout, box.Min(), scale.k);
    return layout;
}

void TextRenderer::Draw(Renderer& renderer, const UiTextDraw& text) {
    BuildMeshes(text, m_meshes);
    // Slots left empty by this text are skipped; they remain from earlier texts so that their
    // memory can be reused.
    for (const TextMesh& mesh : m_meshes)
        if (!mesh.vertices.empty()) renderer.DrawGeometry(mesh.texture, mesh.vertices, mesh.indices);
}

void TextRenderer::BuildMeshes(const UiTextDraw& text, std::vector<TextMesh>& out) {
    for (TextMesh& mesh : out) {  // keeps the vectors' room for the next text
        mesh.vertices.clear();
        mesh.indices.clear();
    }
    // Comes after the clearing, so a fully transparent text leaves no quads from the previous one.
    // Its caret is not drawn either.
    if (text.color.a <= 0) return;
    // Has to run before any glyph lookup below, since it brings the cache in step with the fonts.
    const TextLayout layout = Layout(text);
    const GlyphScale scale = ScaleOf(text);
    const int size = scale.size;
    const float k = scale.k;
    FontFace* face = FontLibrary::Instance().Get(text.font, size);
    const int baseAscent = face ? face->Ascent() : static_cast<int>(std::lround(size * 0.9f));
    const Color32 color = Color32::From(text.color);

    // out[0]: colour alone (boxes, the caret); out[1 + p]: glyph page p.
    auto meshFor = [&](int page) -> TextMesh& {
        const size_t slot = static_cast<size_t>(page + 1);
        // Resizing may move the meshes, so a returned reference holds only until the next call.
        if (out.size() <= slot) out.resize(slot + 1);
        out[slot].texture = page < 0 ? nullptr : m_glyphs.Page(page).get();
        return out[slot];
    };
    const float line = std::max(1.0f, std::round(static_cast<float>(size) / 16.0f)) * k;
    for (const LaidOutGlyph& g : layout.glyphs) {
        if (!g.visible) continue;
        FontFace* drawing = FaceFor(face, g.codePoint);
        if (!drawing) {
            // The box stands on the baseline with a tenth of its advance free on either side: at
            // size 20 and k = 1 the advance is 12, the box 9.6 wide and 14 high.
            const float w = BoxAdvance(size) * k, h = std::round(static_cast<float>(size) * 0.7f) * k;
            QuadBatch{meshFor(-1)}.AddBox({g.pen.x + w * 0.1f, g.pen.y - static_cast<float>(baseAscent) * k, w * 0.8f, h},
                                          line, color);
            continue;
        }
        const CachedGlyph& glyph = m_glyphs.Get(*drawing, g.codePoint);
        if (glyph.page < 0) continue;
        // Baselines line up across faces: each picture's top is its own ascent above it.
        const float top = g.pen.y - static_cast<float>(baseAscent - glyph.ascent) * k;
        const RectF dest{g.pen.x, top - glyph.atlasRect.height * k, glyph.atlasRect.width * k, glyph.atlasRect.height * k};
        // From here on k turns page pixels into texture coordinates and hides the text scale,
        // which dest above still needed. On a 256 page, x = 64 becomes 0.25.
        const float k = 1.0f / static_cast<float>(m_glyphs.PageSize(glyph.page));
        const RectF uv{glyph.atlasRect.x * k, glyph.atlasRect.y * k, glyph.atlasRect.width * k, glyph.atlasRect.height * k};
        QuadBatch{meshFor(glyph.page)}.Add(dest, color, uv);
    }
    if (text.caret >= 0) {
        const Vec2 at = layout.CaretPosition(text.caret);
        // The layout's line height is already scaled, so it is not multiplied by k again.
        QuadBatch{meshFor(-1)}.Add({at.x, at.y - layout.lineHeight, std::max(2.0f, line * 1.5f), layout.lineHeight}, color);
    }
    // Once after all lookups, so a page that gained many glyphs is applied a single time, before
    // the meshes are drawn.
    m_glyphs.ApplyChanges();
}

Vec2 TextRenderer::Measure(std::string_view text, std::string_view font, float pixelSize, float maxWidth,
                           float lineSpacing) {
    UiTextDraw d;
    d.text = text;
    d.font = font;
    d.pixelSize = pixelSize;
    // Without a positive maxWidth only '\n' breaks lines.
    d.wrap = maxWidth > 0;
    d.clipVertically = false;
    d.lineSpacing = lineSpacing;
    const float w = maxWidth > 0 ? maxWidth : 0;
    // A box without height is enough, because vertical clipping is off and the measured size does
    // not depend on the box's height.
    d.corners[0] = {0, 0};
    d.corners[1] = {0, 0};
    d.corners[2] = {w, 0};
    d.corners[3] = {w, 0};
    return Layout(d).size;
}

void TextRenderer::Clear() { m_glyphs.Clear(); }

}  // namespace qv
