/*
 * Draws text as filled letter shapes centred in a box, and checks that the wanted fonts are
 * installed. Both take their faces from RequestFor, so the check tests what the drawing selects.
 * DrawText first settles the size by measuring, then paints shadow, outline and fill from the same
 * letter path, each over the last.
 */
#include "Text.h"

#include <cairo-ft.h>

#include <cstdio>
#include <cstring>

namespace qv::art {

namespace {

struct FaceRequest {
    const char* family;
    cairo_font_weight_t weight;
    const char* style;  ///< the face's style name we expect
};

FaceRequest RequestFor(Script script) {
    // The normal weight goes with the thickening strokes in DrawText; change them together.
    if (script == Script::Chinese) return {"WenQuanYi Micro Hei", CAIRO_FONT_WEIGHT_NORMAL, "Regular"};
    return {"Quicksand", CAIRO_FONT_WEIGHT_BOLD, "Bold"};
}

void SelectFace(cairo_t* cr, Script script, double size) {
    const FaceRequest r = RequestFor(script);
    cairo_select_font_face(cr, r.family, CAIRO_FONT_SLANT_NORMAL, r.weight);
    cairo_set_font_size(cr, size);
}

}  // namespace

void DrawText(cairo_t* cr, const std::string& utf8, Box box, const TextStyle& style) {
    cairo_save(cr);
    double size = style.size;
    const double room = style.outline * 2 + 4;
    cairo_text_extents_t ext{};
    for (int tries = 0; tries < 40; ++tries) {
        SelectFace(cr, style.script, size);
        cairo_text_extents(cr, utf8.c_str(), &ext);
        // Below size 12 it gives up and the text is drawn even if it overflows: 60 shrinks to
        // about 11.6 at the smallest.
        if ((ext.width + room <= box.w && ext.height + room <= box.h) || size < 12) break;
        size *= 0.95;
    }
    // Centre the ink, not the advance, so outlines stay inside the box.
    const double x = box.Cx() - ext.width / 2 - ext.x_bearing;
    // y_bearing is normally negative: with Cy 50, height 30 and bearing -28, the baseline is 63
    // and the ink runs from 35 to 65.
    const double y = box.Cy() - ext.height / 2 - ext.y_bearing;
    const PathFn letters = [&](cairo_t* c) {
        SelectFace(c, style.script, size);
        cairo_move_to(c, x, y);
        cairo_text_path(c, utf8.c_str());
    };
    if (style.shadow) SoftShadow(cr, letters, 5, 6, 0.25);
    if (style.outline > 0) {
        cairo_new_path(cr);
        letters(cr);
        const double bolden = style.script == Script::Chinese ? size * 0.035 : 0;
        // Half of a stroke falls inside the letters, so the width is doubled. The bolden part
        // makes up for the fill's own stroke: outline 5 at size 60 gives 12.1, of which 5 stays
        // visible on each side.
        cairo_set_line_width(cr, style.outline * 2 + bolden);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, style.outlineColor);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    letters(cr);
    SetColor(cr, style.fill);
    if (style.script == Script::Chinese) {
        // The Chinese face has no bold: a thin stroke in the fill colour gives the same weight.
        cairo_set_line_width(cr, size * 0.035);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

bool CheckFonts() {
    bool ok = true;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(surface);
    for (Script script : {Script::Latin, Script::Chinese}) {
        const FaceRequest want = RequestFor(script);
        SelectFace(cr, script, 40);
        cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
        FT_Face face = cairo_ft_scaled_font_lock_face(font);
        const char* family = face && face->family_name ? face->family_name : "(none)";
        const char* styleName = face && face->style_name ? face->style_name : "(none)";
        // Fontconfig substitutes another face without an error, so the names are what reveals it.
        // They belong to the face, so they are used before it is unlocked.
        if (std::strcmp(family, want.family) != 0 || std::strcmp(styleName, want.style) != 0) {
            std::fprintf(stderr, "art: font \"%s\" %s was asked for but \"%s\" %s is used; "
                         "install the font package (tools/deps/packages.txt)\n",
                         want.family, want.style, family, styleName);
            ok = false;
        }
        if (face) cairo_ft_scaled_font_unlock_face(font);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace qv::art
