/*
 * Paints a grid with one row per block and one column per tint over a sky gradient, then saves it
 * as a PNG. Each body is drawn once, recoloured by Tinted for every column, and topped with the
 * untinted glint where the block has one. The scale is fixed here and does not follow the
 * catalogue's pixelsPerUnit.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BlockArt.h"

namespace blocks {
namespace {

struct Tint {
    double r, g, b;
};

/// The free-mode colours, white, a level red and the full red of the refusal blinking.
const std::vector<Tint>& Tints() {
    static const std::vector<Tint> tints{
        {1, 159 / 255.0, 28 / 255.0}, {46 / 255.0, 196 / 255.0, 182 / 255.0}, {1, 107 / 255.0, 154 / 255.0},
        {58 / 255.0, 134 / 255.0, 1}, {1, 210 / 255.0, 63 / 255.0}, {1, 1, 1},
        {190 / 255.0, 61 / 255.0, 61 / 255.0}, {1, 0, 0}};
    return tints;
}

/// The sprite times the tint, as the renderer colours a sprite (premultiplied channels scale alike).
Surface Tinted(cairo_surface_t* body, const Tint& t) {
    const int w = cairo_image_surface_get_width(body), h = cairo_image_surface_get_height(body);
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), &cairo_surface_destroy);
    // Cairo may still hold pending drawing, so it is flushed before the pixels are read directly;
    // mark_dirty below tells it that the copy's pixels changed behind its back.
    cairo_surface_flush(body);
    const unsigned char* src = cairo_image_surface_get_data(body);
    unsigned char* dst = cairo_image_surface_get_data(out.get());
    // One stride serves both surfaces, which requires the body to be ARGB32 like the copy, at the
    // same width.
    const int stride = cairo_image_surface_get_stride(body);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t px = *reinterpret_cast<const uint32_t*>(src + y * stride + x * 4);
            const auto a = px >> 24, r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
            // Adding 0.5 rounds to nearest: 200 at 190/255 is 149.02 and becomes 149. Tints must
            // stay within 0 to 1, or a channel could exceed its alpha or spill into the next one.
            const uint32_t tr = static_cast<uint32_t>(r * t.r + 0.5), tg = static_cast<uint32_t>(g * t.g + 0.5),
                           tb = static_cast<uint32_t>(b * t.b + 0.5);
            *reinterpret_cast<uint32_t*>(dst + y * stride + x * 4) = (a << 24) | (tr << 16) | (tg << 8) | tb;
        }
    cairo_surface_mark_dirty(out.get());
    return out;
}

}  // namespace

bool WriteContactSheet(const Catalogue& catalogue, const std::string& path, std::ostream& log) {
    constexpr double kPpu = 50;
    constexpr int kPad = 16;
    double maxWidth = 0;
    for (const BlockShape& b : catalogue.blocks) maxWidth = std::max(maxWidth, b.width);
    // The widest block sets every column. At 4 units a cell is 4 * 50 + 16 = 216 pixels, and eight
    // tints make the sheet 16 + 8 * 216 = 1744 wide.
    const int cell = static_cast<int>(maxWidth * kPpu) + kPad;
    const int columns = static_cast<int>(Tints().size());
    int height = kPad;
    // Uses the same step per row as `y` below; change both together, or the last rows run off the
    // sheet.
    for (const BlockShape& b : catalogue.blocks) height += static_cast<int>(b.height * kPpu) + kPad;
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPad + columns * cell, height), &cairo_surface_destroy);
    cairo_t* cr = cairo_create(sheet.get());
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(sky, 0, 124 / 255.0, 200 / 255.0, 248 / 255.0);  // #7CC8F8
    cairo_pattern_add_color_stop_rgb(sky, 1, 217 / 255.0, 242 / 255.0, 1);            // #D9F2FF
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    int y = kPad;
    for (const BlockShape& b : catalogue.blocks) {
        Surface body = DrawBody(b, kPpu);
        Surface mark = DrawMark(b, kPpu);
        for (int c = 0; c < columns; ++c) {
            Surface tinted = Tinted(body.get(), Tints()[c]);
            const double x = kPad + c * cell;
            cairo_set_source_surface(cr, tinted.get(), x, y);
            cairo_paint(cr);
            if (b.mark) {
                cairo_set_source_surface(cr, mark.get(), x, y);
                cairo_paint(cr);
            }
        }
        y += static_cast<int>(b.height * kPpu) + kPad;
    }
    cairo_destroy(cr);
    return WritePng(sheet.get(), path, log);
}

}  // namespace blocks
