/*
 * Draws a child's head, bare or as a portrait cropped to a circle, from shapes placed as fractions
 * of a radius, so one drawing serves many sizes. The painting is layered: rear hair, ears, skull,
 * face and front hair go down in that order, and later layers hide parts of earlier ones. Both
 * hair passes branch on the same style, so a new style has to be considered in each.
 */
#include "Child.h"

#include <algorithm>
#include <numbers>
#include <tuple>

namespace qv::art {

namespace {

constexpr double kPi = std::numbers::pi;

// Short and Tuft match neither branch and get no rear hair. Bunches span 0.64r to 1.52r from the
// centre line, so the head painted later hides their inner edge.
void HairBehind(cairo_t* cr, double cx, double cy, double r, const ChildLook& look) {
    if (look.style == Hair::Pigtails) {
        for (double s : {-1.0, 1.0}) {
            ShadedShape(cr, [&](cairo_t* c) { CirclePath(c, cx + s * r * 1.08, cy + r * 0.05, r * 0.44); }, look.hair);
        }
    } else if (look.style == Hair::Bob) {
        ShadedShape(cr, [&](cairo_t* c) { RoundRectPath(c, {cx - r * 1.1, cy - r * 0.9, r * 2.2, r * 1.55}, r * 0.55); },
                    Darker(look.hair, 0.08));
    }
}

void HairFront(cairo_t* cr, double cx, double cy, double r, const ChildLook& look) {
    if (look.style == Hair::Tuft) {
        // A baby's single curl on top.
        cairo_new_path(cr);
        // The arc runs from 0.9 pi to 2.4 pi, three quarters of a circle, and stays open so it
        // reads as a curl.
        cairo_arc(cr, cx + r * 0.06, cy - r * 1.02, r * 0.16, kPi * 0.9, kPi * 2.4);
        // The floor of 6 takes over below r = 60, so the curl does not thin out on small heads.
        cairo_set_line_width(cr, std::max(6.0, r * 0.1));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, look.hair);
        cairo_stroke(cr);
        return;
    }
    // The hair: a crown a little bigger than the head, less the forehead (an ellipse lower
    // down), so the hairline curves down to the temples.
    const bool swept = look.style != Hair::Short;
    // Moving the forehead 0.18r right puts its edges at -0.72r and 1.08r. The crown ends at 1.07r,
    // so at that height hair is left only on the left side.
    const double foreX = cx + (swept ? r * 0.18 : 0), foreY = cy + r * 0.24;
    cairo_save(cr);
    EllipsePath(cr, cx, cy - r * 0.04, r * 1.07, r * 1.03);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - r * 2, cy - r * 2, r * 4, r * 4);
    EllipsePath(cr, foreX, foreY, r * 0.9, r * 0.74);
    // Under the even-odd rule the ellipse becomes a hole in the rectangle, while the clip trims
    // the outside to the crown. The restore below ends both the rule and the clip.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillVertical(cr, {cx - r, cy - r * 1.1, r * 2, r * 1.6}, Lighter(look.hair, 0.15), look.hair);
    cairo_fill(cr);
    cairo_restore(cr);
    if (look.style == Hair::Short) {
        // A fringe of soft rounded locks along the hairline.
        for (auto [dx, dy, rr] : {std::tuple{-0.5, -0.5, 0.26}, {-0.17, -0.56, 0.27}, {0.17, -0.56, 0.27}, {0.5, -0.5, 0.26}})
            FillPath(cr, [&](cairo_t* c) { CirclePath(c, cx + dx * r, cy + dy * r, rr * r); }, look.hair);
    } else {
        // One big lock swept across the forehead from the left.
        FillPath(cr, [&](cairo_t* c) {
            cairo_move_to(c, cx - r * 0.92, cy - r * 0.05);
            cairo_curve_to(c, cx - r * 0.85, cy - r * 0.55, cx - r * 0.2, cy - r * 0.62, cx + r * 0.45, cy - r * 0.52);
            cairo_curve_to(c, cx - r * 0.05, cy - r * 0.36, cx - r * 0.5, cy - r * 0.3, cx - r * 0.92, cy - r * 0.05);
            cairo_close_path(c);
        }, look.hair);
    }
    if (look.style == Hair::Pigtails) {
        // Hair ties where the bunches meet the head.
        for (double s : {-1.0, 1.0})
            ShadedShape(cr, [&](cairo_t* c) { CirclePath(c, cx + s * r * 0.9, cy - r * 0.22, r * 0.15); }, look.accent);
    }
    if (look.style == Hair::Bob) {
        // Hair down to the cheeks on both sides.
        for (double s : {-1.0, 1.0})
            FillPath(cr, [&](cairo_t* c) {
                RoundRectPath(c, {cx + s * r * 0.9 - r * 0.22, cy - r * 0.5, r * 0.44, r * 0.9}, r * 0.22);
            }, look.hair);
    }
}

void Face(cairo_t* cr, double cx, double cy, double r, const ChildLook& look) {
    const double eye = r * 0.12, dx = r * 0.36, ey = cy + r * 0.02;
    for (double s : {-1.0, 1.0}) {
        FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx + s * dx, ey, eye * 0.9, eye * 1.15); }, pal::kNavy);
        // The glint's offset is not mirrored, so both eyes look lit from the same side.
        FillPath(cr, [&](cairo_t* c) { CirclePath(c, cx + s * dx + eye * 0.3, ey - eye * 0.4, eye * 0.36); }, pal::kWhite);
        FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx + s * r * 0.58, cy + r * 0.3, r * 0.16, r * 0.1); },
                 pal::kCheek, 0.5);
    }
    // A small nose and an open, happy smile.
    FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy + r * 0.2, r * 0.07, r * 0.05); }, Darker(look.skin, 0.12));
    FillPath(cr, [&](cairo_t* c) {
        cairo_move_to(c, cx - r * 0.26, cy + r * 0.34);
        cairo_curve_to(c, cx - r * 0.2, cy + r * 0.66, cx + r * 0.2, cy + r * 0.66, cx + r * 0.26, cy + r * 0.34);
        cairo_close_path(c);
    }, Hex(0xB3364F));
    // The mouth's curve is deepest at 0.34 + 0.75 * 0.32 = 0.58r, just where the tongue ends (0.52
    // + 0.06); a lower tongue would spill onto the chin.
    FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy + r * 0.52, r * 0.12, r * 0.06); }, Hex(0xFF8C94));
}

}  // namespace

void ChildHead(cairo_t* cr, double cx, double cy, double r, const ChildLook& look) {
    HairBehind(cr, cx, cy, r, look);
    // Ears reach 1.15r; painted before the skull, they show only their outer part.
    for (double s : {-1.0, 1.0})
        ShadedShape(cr, [&](cairo_t* c) { EllipsePath(c, cx + s * r * 0.95, cy + r * 0.12, r * 0.2, r * 0.24); },
                    Darker(look.skin, 0.05));
    ShadedShape(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy, r, r * 0.96); }, look.skin);
    Face(cr, cx, cy, r, look);
    HairFront(cr, cx, cy, r, look);
}

void ChildPortrait(cairo_t* cr, double cx, double cy, double r, const ChildLook& look) {
    cairo_save(cr);
    // The circle cuts off the shoulders, whose ellipse runs down to 1.57r below the centre.
    CirclePath(cr, cx, cy, r);
    cairo_clip(cr);
    cairo_new_path(cr);
    const double head = r * 0.5, headCy = cy - r * 0.1;
    // Shoulders and a round collar, then the neck and head.
    ShadedShape(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy + r * 1.02, r * 0.78, r * 0.55); }, look.shirt);
    FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy + r * 0.5, r * 0.22, r * 0.12); }, Darker(look.shirt, 0.2));
    // The neck starts 0.2r below the portrait's centre and the chin ends at 0.38r, so the head,
    // drawn last, covers the join.
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, {cx - r * 0.14, headCy + head * 0.6, r * 0.28, r * 0.3}, r * 0.1); },
             Darker(look.skin, 0.08));
    ChildHead(cr, cx, headCy, head, look);
    cairo_restore(cr);
}

}  // namespace qv::art
