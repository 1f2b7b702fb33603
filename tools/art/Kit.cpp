/*
 * Supplies the drawing steps the sprites are built from: outlines, fills, blurred shadows, shaded
 * shapes and raised plates. The path builders only add a closed sub-path, so several can be
 * combined into one shape before it is painted. The painters take the shape as a callback because
 * they run it more than once, shifted, in another colour or on the shadow's own mask. A plate is
 * layered from the back: shadow, dark body, then the lit face.
 */
#include "Kit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::art {

void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The round caps reach half of `width` beyond `a` and `b`; when the two are equal, a dot is left.
void Limb(cairo_t* cr, Pt a, Pt b, double width, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, c);
    cairo_stroke(cr);
}

// Dropping any earlier path first keeps leftovers out of the fill. Sub-paths added by `path` are
// filled together, under the context's current fill rule.
void FillPath(cairo_t* cr, const PathFn& path, Rgb c, double alpha) {
    cairo_new_path(cr);
    path(cr);
    SetColor(cr, c, alpha);
    cairo_fill(cr);
}

void RoundRectPath(cairo_t* cr, Box b, double radius) {
    // The radius is held to half the shorter side, so the corners cannot overlap: a 300 x 20 box
    // with radius 14 gets 10 and becomes a pill.
    const double r = std::min({radius, b.w / 2, b.h / 2});
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x + b.w - r, b.y + r, r, -pi / 2, 0);
    cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, pi / 2);
    cairo_arc(cr, b.x + r, b.y + b.h - r, r, pi / 2, pi);
    cairo_arc(cr, b.x + r, b.y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void CirclePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

// The scale is undone before any painting, so it shapes the points but does not distort a later
// stroke's width. Both radii must be non-zero, as cairo rejects a scale of 0.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and alternates outer and inner corners; five points give ten corners,
        // 36 degrees apart.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void PolygonPath(cairo_t* cr, const std::vector<Pt>& points) {
    cairo_new_sub_path(cr);
    for (const Pt& p : points) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

// Replaces each corner with a curve that starts and ends `d` away from it. `d` is at most half of
// either side, so neighbouring curves cannot cross: sides of 10 and 30 with radius 8 give 5.
// Neighbouring points must differ, because the side lengths are divisors.
void RoundedPolygonPath(cairo_t* cr, const std::vector<Pt>& points, double radius) {
    const size_t n = points.size();
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        const Pt a = points[(i + n - 1) % n], p = points[i], b = points[(i + 1) % n];
        const double la = std::hypot(a.x - p.x, a.y - p.y), lb = std::hypot(b.x - p.x, b.y - p.y);
        const double d = std::min({radius, la / 2, lb / 2});
        const Pt p1{p.x + (a.x - p.x) / la * d, p.y + (a.y - p.y) / la * d};
        const Pt p2{p.x + (b.x - p.x) / lb * d, p.y + (b.y - p.y) / lb * d};
        cairo_line_to(cr, p1.x, p1.y);
        cairo_curve_to(cr, p.x, p.y, p.x, p.y, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

// Only sets the source; the caller still has to fill. The context holds its own reference to the
// pattern, so it can be released here.
void FillVertical(cairo_t* cr, Box b, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
}

namespace {

// One pass of a running box blur along rows (or columns) of an 8-bit mask.
void BoxBlurPass(std::vector<float>& px, int w, int h, int radius, bool rows) {
    const int lines = rows ? h : w, len = rows ? w : h;
    std::vector<float> line(static_cast<size_t>(len));
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& {
            return rows ? px[static_cast<size_t>(l) * w + i] : px[static_cast<size_t>(i) * w + l];
        };
        auto sample = [&](int i) { return (i < 0 || i >= len) ? 0.0f : at(i); };
        // `sum` holds the window of 2 * radius + 1 samples, with zeros outside the line, and
        // slides by adding one and dropping one. With radius 1, 0 90 0 becomes 30 30 30. Results
        // wait in `line` because later steps still read the old values.
        float sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += sample(i);
        for (int i = 0; i < len; ++i) {
            line[static_cast<size_t>(i)] = sum * scale;
            sum += sample(i + radius + 1) - sample(i - radius);
        }
        for (int i = 0; i < len; ++i) at(i) = line[static_cast<size_t>(i)];
    }
}

}  // namespace

void SoftShadow(cairo_t* cr, const PathFn& path, double dy, double blur, double alpha) {
    // The target must be an image surface, since the mask takes its size from it.
    cairo_surface_t* target = cairo_get_target(cr);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // The mask shares the caller's matrix, so a turned shape casts a turned shadow, and `dy` is
    // measured along the shape's own y axis.
    cairo_set_matrix(m, &matrix);
    cairo_translate(m, 0, dy);
    path(m);
    // Only the shape's box (and the blur's reach around it) needs blurring.
    double x0, y0, x1, y1;
    cairo_fill_extents(m, &x0, &y0, &x1, &y1);
    // The extents are in user space, and under a rotation opposite corners are not enough to find
    // the pixel box, so all four are converted.
    double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    double minX = w, minY = h, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(m, &xs[i], &ys[i]);
        minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
    }
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    cairo_fill(m);
    cairo_destroy(m);
    cairo_surface_flush(mask);

    // Each pass spreads ink by `radius`, so three spread it by 3 * radius: a blur of 6 gives
    // radius 3 and a reach of 11.
    const int radius = std::max(1, static_cast<int>(std::lround(blur / 2)));
    const int reach = 3 * radius + 2;
    const int rx = std::clamp(static_cast<int>(minX) - reach, 0, w), ry = std::clamp(static_cast<int>(minY) - reach, 0, h);
    const int rw = std::clamp(static_cast<int>(maxX) + reach + 1, 0, w) - rx;
    const int rh = std::clamp(static_cast<int>(maxY) + reach + 1, 0, h) - ry;
    if (rw > 0 && rh > 0) {
        // Three box passes each way approximate a Gaussian.
        const int stride = cairo_image_surface_get_stride(mask);
        unsigned char* data = cairo_image_surface_get_data(mask);
        std::vector<float> px(static_cast<size_t>(rw) * rh);
        for (int y = 0; y < rh; ++y)
            for (int x = 0; x < rw; ++x) px[static_cast<size_t>(y) * rw + x] = data[(ry + y) * stride + rx + x];
        for (int pass = 0; pass < 3; ++pass) {
            BoxBlurPass(px, rw, rh, radius, true);
            BoxBlurPass(px, rw, rh, radius, false);
        }
        for (int y = 0; y < rh; ++y)
            for (int x = 0; x < rw; ++x)
                data[(ry + y) * stride + rx + x] = static_cast<unsigned char>(
                    std::clamp(std::lround(px[static_cast<size_t>(y) * rw + x]), 0L, 255L));
        cairo_surface_mark_dirty(mask);
    }

    cairo_save(cr);
    // The mask is already in device pixels; keeping the matrix would apply it twice.
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, alpha);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void ShadedShape(cairo_t* cr, const PathFn& path, Rgb c, double rim, double depth) {
    const Rgb dark = Darker(c, 0.2);
    if (depth > 0) {
        cairo_save(cr);
        cairo_translate(cr, 0, depth);
        FillPath(cr, path, dark);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    path(cr);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    FillVertical(cr, {x0, y0, x1 - x0, y1 - y0}, Lighter(c, 0.18), c);
    cairo_fill_preserve(cr);
    if (rim > 0) {
        cairo_save(cr);
        cairo_clip_preserve(cr);
        // The clip hides the outer half of the line, so twice the width shows `rim` pixels inside
        // the shape.
        cairo_set_line_width(cr, rim * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColor(cr, dark);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Without a rim the path is still there after cairo_fill_preserve, and it would join whatever
    // is drawn next.
    cairo_new_path(cr);
}

namespace {

// Face of a plate: a lighter copy, then the shaded face 2 px lower inside it, so a lighter
// band follows the top edge and its corners.
void PlateFace(cairo_t* cr, const PathFn& face, Box b, Rgb c) {
    cairo_save(cr);
    cairo_new_path(cr);
    face(cr);
    cairo_clip(cr);
    SetColor(cr, Lighter(c, 0.55));
    cairo_paint(cr);
    // The clip stays where it was set, so the lowered face leaves a 2 px light band at the top and
    // cannot spill out below.
    cairo_translate(cr, 0, 2);
    cairo_new_path(cr);
    face(cr);
    FillVertical(cr, b, Lighter(c, 0.16), c);
    cairo_fill(cr);
    // A soft sheen over the upper part.
    cairo_translate(cr, 0, -2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h * 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

void Plate(cairo_t* cr, Box b, double radius, Rgb c, double edge, bool shadow) {
    if (shadow) SoftShadow(cr, [&](cairo_t* s) { RoundRectPath(s, b, radius); });
    FillPath(cr, [&](cairo_t* s) { RoundRectPath(s, b, radius); }, Darker(c, 0.22));
    const Box face{b.x, b.y, b.w, b.h - edge};
    PlateFace(cr, [&](cairo_t* s) { RoundRectPath(s, face, radius); }, face, c);
}

// `r` is half the height, edge included. With cy = 85, r = 80 and edge = 9, two discs of radius
// 75.5 sit at 80.5 and 89.5, spanning y from 5 to 165.
void RoundPlate(cairo_t* cr, double cx, double cy, double r, Rgb c, double edge) {
    const double faceR = r - edge / 2;
    SoftShadow(cr, [&](cairo_t* s) { CirclePath(s, cx, cy + edge / 2, faceR); });
    FillPath(cr, [&](cairo_t* s) { CirclePath(s, cx, cy + edge / 2, faceR); }, Darker(c, 0.22));
    const Box face{cx - faceR, cy - edge / 2 - faceR, faceR * 2, faceR * 2};
    PlateFace(cr, [&](cairo_t* s) { CirclePath(s, cx, cy - edge / 2, faceR); }, face, c);
}

Box PlateBox(int w, int h) {
    // Room for the 6 px shadow drop and its blur below and at the sides.
    return {6, 3, w - 12.0, h - 15.0};
}

// `paint` runs twice and must use the colour it is given, or the lower copy would not show as
// depth.
void PlateIcon(cairo_t* cr, const PaintFn& paint, Rgb depth, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, 0, 6);
    paint(cr, depth);
    cairo_restore(cr);
    paint(cr, c);
}

}  // namespace qv::art
