/*
 * Paints finished sprite surfaces onto one new image, in list order, each over a checker with its
 * name beneath. The sprites stay the caller's, and the caller must also destroy the returned
 * surface.
 */
#include "ContactSheet.h"

#include <algorithm>

#include "Kit.h"
#include "Text.h"

namespace qv::art {

cairo_surface_t* MakeContactSheet(const std::vector<Drawn>& sprites) {
    constexpr int kCell = 300, kLabel = 40, kColumns = 8, kPad = 12;
    const int count = static_cast<int>(sprites.size());
    // Rounds up, so 9 sprites take (9 + 7) / 8 = 2 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    const int width = kColumns * kCell, height = rows * (kCell + kLabel);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    SetColor(cr, Hex(0xE9EDF2));
    cairo_paint(cr);
    for (int i = 0; i < count; ++i) {
        const int cx = (i % kColumns) * kCell, cy = (i / kColumns) * (kCell + kLabel);
        // A checker shows which parts of a sprite are transparent.
        for (int y = 0; y < kCell - 2 * kPad; y += 20)
            for (int x = 0; x < kCell - 2 * kPad; x += 20) {
                // The last squares start at 260 and end at 280, running 4 pixels into the padding.
                SetColor(cr, ((x + y) / 20) % 2 ? Hex(0xCDD3DB) : Hex(0xB8C0CA));
                cairo_rectangle(cr, cx + kPad + x, cy + kPad + y, 20, 20);
                cairo_fill(cr);
            }
        cairo_surface_t* s = sprites[static_cast<size_t>(i)].surface;
        const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        const double room = kCell - 2 * kPad;
        // Small sprites keep their size; a 1080 x 1920 one shrinks by 276 / 1920 to about 155 x
        // 276.
        const double scale = std::min({1.0, room / w, room / h});
        cairo_save(cr);
        cairo_translate(cr, cx + kCell / 2.0 - w * scale / 2, cy + kCell / 2.0 - h * scale / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, s, 0, 0);
        // The filter belongs to the source pattern, so it must follow the call that sets the
        // source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        DrawText(cr, sprites[static_cast<size_t>(i)].name,
                 {static_cast<double>(cx), static_cast<double>(cy + kCell - 6), kCell, kLabel},
                 {.script = Script::Latin, .size = 24, .fill = pal::kNavy});
    }
    // The sheet outlives the context, which held only its own reference.
    cairo_destroy(cr);
    return sheet;
}

}  // namespace qv::art
