#include "Child.h"

#include <algorithm>
#include <numbers>
#include <tuple>

namespace qv::art {

namespace {

constexpr double kPi = std::numbers::pi;

void HairBehind(cairo_t* cr, double cx, double cy, double r, const ChildLook& look) {
    if (look.style == Hair::Pigtails) {
        for (double s : {-1.0, 1.0}) {
            ShadedShape(cr, [&](cairo_t* c) { CirclePath(c, cx + s * r * 1.02, cy - r * 0.05, r * 0.4); }, look.hair);
            FillPath(cr, [&](cairo_t* c) { CirclePath(c, cx + s * r * 0.8, cy - r * 0.22, r * 0.16); }, look.accent);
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
        cairo_arc(cr, cx + r * 0.06, cy - r * 1.02, r * 0.16, kPi * 0.9, kPi * 2.4);
        cairo_set_line_width(cr, std::max(6.0, r * 0.1));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, look.hair);
        cairo_stroke(cr);
        return;
    }
    cairo_save(cr);
    // The hair's crown: a circle a little bigger than the head, cut above the brow line.
    cairo_rectangle(cr, cx - r * 2, cy - r * 2, r * 4, r * 1.62);
    cairo_clip(cr);
    ShadedShape(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy - r * 0.06, r * 1.06, r * 1.02); }, look.hair);
    cairo_restore(cr);
    // A fringe of soft rounded locks.
    const Rgb fringe = Darker(look.hair, 0.04);
    if (look.style == Hair::Short) {
        for (auto [dx, dy, rr] : {std::tuple{-0.55, -0.45, 0.3}, {-0.18, -0.5, 0.32}, {0.2, -0.52, 0.3}, {0.56, -0.42, 0.28}})
            FillPath(cr, [&](cairo_t* c) { CirclePath(c, cx + dx * r, cy + dy * r, rr * r); }, fringe);
    } else {
        // A side-swept fringe.
        FillPath(cr, [&](cairo_t* c) {
            cairo_move_to(c, cx - r * 0.95, cy - r * 0.3);
            cairo_curve_to(c, cx - r * 0.6, cy - r * 0.2, cx + r * 0.3, cy - r * 0.35, cx + r * 0.95, cy - r * 0.25);
            cairo_line_to(c, cx + r * 0.95, cy - r * 0.7);
            cairo_line_to(c, cx - r * 0.95, cy - r * 0.7);
            cairo_close_path(c);
        }, fringe);
    }
    if (look.style == Hair::Bob) {
        for (double s : {-1.0, 1.0})
            FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, {cx + s * r * 0.98 - r * 0.22, cy - r * 0.55, r * 0.44, r * 0.95}, r * 0.2); },
                     fringe);
    }
}

void Face(cairo_t* cr, double cx, double cy, double r, const ChildLook& look) {
    const double eye = r * 0.12, dx = r * 0.36, ey = cy + r * 0.02;
    for (double s : {-1.0, 1.0}) {
        FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx + s * dx, ey, eye * 0.9, eye * 1.15); }, pal::kNavy);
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
    FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy + r * 0.52, r * 0.12, r * 0.06); }, Hex(0xFF8C94));
}

}  // namespace

void ChildHead(cairo_t* cr, double cx, double cy, double r, const ChildLook& look) {
    HairBehind(cr, cx, cy, r, look);
    for (double s : {-1.0, 1.0})
        ShadedShape(cr, [&](cairo_t* c) { EllipsePath(c, cx + s * r * 0.95, cy + r * 0.12, r * 0.2, r * 0.24); },
                    Darker(look.skin, 0.05));
    ShadedShape(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy, r, r * 0.96); }, look.skin);
    Face(cr, cx, cy, r, look);
    HairFront(cr, cx, cy, r, look);
}

void ChildPortrait(cairo_t* cr, double cx, double cy, double r, const ChildLook& look) {
    cairo_save(cr);
    CirclePath(cr, cx, cy, r);
    cairo_clip(cr);
    cairo_new_path(cr);
    const double head = r * 0.5, headCy = cy - r * 0.1;
    // Shoulders and a round collar, then the neck and head.
    ShadedShape(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy + r * 1.02, r * 0.78, r * 0.55); }, look.shirt);
    FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx, cy + r * 0.5, r * 0.22, r * 0.12); }, Darker(look.shirt, 0.2));
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, {cx - r * 0.14, headCy + head * 0.6, r * 0.28, r * 0.3}, r * 0.1); },
             Darker(look.skin, 0.08));
    ChildHead(cr, cx, headCy, head, look);
    cairo_restore(cr);
}

}  // namespace qv::art
