#include "BlockArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <vector>

#include "FastDecodePng.h"

namespace blocks {
namespace {

struct Rgb {
    double r, g, b;
};
// A light body the game's tint colours: bright enough that the toy colours stay saturated.
constexpr Rgb kBase{238 / 255.0, 238 / 255.0, 242 / 255.0};
constexpr Rgb kShade{40 / 255.0, 36 / 255.0, 70 / 255.0};

/// Block units to pixels: origin at the top-left corner, y down.
struct Frame {
    double ppu, w, h;
    double X(double x) const { return (x + w / 2) * ppu; }
    double Y(double y) const { return (h / 2 - y) * ppu; }
};

Frame FrameOf(const BlockShape& b, double ppu) { return {ppu, b.width, b.height}; }

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

/// The outline moved inwards by `r` (units): each edge shifted along its inner normal, the
/// corners where neighbouring shifted edges meet. The outline runs counter-clockwise.
std::vector<Point> Inset(const std::vector<Point>& o, double r) {
    const size_t n = o.size();
    std::vector<Point> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const Point& prev = o[(i + n - 1) % n];
        const Point& at = o[i];
        const Point& next = o[(i + 1) % n];
        const double ax = at.x - prev.x, ay = at.y - prev.y, la = std::hypot(ax, ay);
        const double bx = next.x - at.x, by = next.y - at.y, lb = std::hypot(bx, by);
        if (la < 1e-9 || lb < 1e-9) {
            out.push_back(at);
            continue;
        }
        // Inner normals (left of the direction of travel).
        const double nax = -ay / la, nay = ax / la, nbx = -by / lb, nby = bx / lb;
        const double cross = ax * by - ay * bx;
        if (std::fabs(cross) < 1e-9 * la * lb) {  // straight on: shift the point
            out.push_back({at.x + nax * r, at.y + nay * r});
            continue;
        }
        // at + na r + t a = at + nb r + s b  ->  t = ((nb - na) r x b) / (a x b)
        const double dx = (nbx - nax) * r, dy = (nby - nay) * r;
        const double t = (dx * by - dy * bx) / cross;
        out.push_back({at.x + nax * r + t * ax, at.y + nay * r + t * ay});
    }
    return out;
}

/// The outline moved in by `inset` pixels, then grown out again by `grow` with round joins, as
/// an alpha mask. With both equal it is the block's shape with its outer corners rounded by that
/// radius (inner corners stay as they are); with less growth it lies that much inside it.
Surface ShapeMask(const BlockShape& b, const Frame& f, int pw, int ph, double inset, double grow) {
    Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, pw, ph), &cairo_surface_destroy);
    cairo_t* cr = cairo_create(mask.get());
    const std::vector<Point> inner = Inset(b.outline, inset / f.ppu);
    cairo_new_path(cr);
    for (const Point& p : inner) cairo_line_to(cr, f.X(p.x), f.Y(p.y));
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill_preserve(cr);
    if (grow > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 2 * grow);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(mask.get());
    return mask;
}

/// The smallest inner angle (radians) of the outline's outer corners (counter-clockwise).
double SharpestCorner(const std::vector<Point>& o) {
    double sharpest = M_PI;
    const size_t n = o.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& prev = o[(i + n - 1) % n];
        const Point& at = o[i];
        const Point& next = o[(i + 1) % n];
        const double ax = at.x - prev.x, ay = at.y - prev.y, bx = next.x - at.x, by = next.y - at.y;
        if (ax * by - ay * bx <= 0) continue;  // straight on, or an inner corner
        const double turn = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
        sharpest = std::min(sharpest, M_PI - turn);
    }
    return sharpest;
}

/// Paints `colour` where `shape` is and `shape` moved by (dx, dy) is not: a crescent along
/// the edges that face away from the move.
void Crescent(cairo_t* cr, cairo_surface_t* shape, double dx, double dy, Rgb colour, double alpha) {
    cairo_push_group(cr);
    SetColour(cr, colour, 1);
    cairo_mask_surface(cr, shape, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_mask_surface(cr, shape, dx, dy);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

double DistanceToEdges(const BlockShape& b, double x, double y) {
    double best = 1e9;
    for (size_t i = 0; i < b.outline.size(); ++i) {
        const Point& p = b.outline[i];
        const Point& q = b.outline[(i + 1) % b.outline.size()];
        const double dx = q.x - p.x, dy = q.y - p.y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((x - p.x) * dx + (y - p.y) * dy) / l2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(x - (p.x + t * dx), y - (p.y + t * dy)));
    }
    return best;
}

bool Inside(const BlockShape& b, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = b.outline.size() - 1; i < b.outline.size(); j = i++) {
        const Point& p = b.outline[i];
        const Point& q = b.outline[j];
        if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) in = !in;
    }
    return in;
}

/// The inner point nearest the upper-left corner with `clearance` of room around it.
bool GlintSpot(const BlockShape& b, double clearance, Point& out) {
    double best = -1e9;
    bool found = false;
    const double step = std::min(b.width, b.height) / 40;
    for (double x = -b.width / 2; x <= b.width / 2; x += step)
        for (double y = -b.height / 2; y <= b.height / 2; y += step) {
            if (!Inside(b, x, y) || DistanceToEdges(b, x, y) < clearance) continue;
            const double score = y / b.height - x / b.width;
            if (score > best) best = score, out = {x, y}, found = true;
        }
    return found;
}

Surface NewCanvas(const BlockShape& b, double ppu) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, PixelWidth(b, ppu), PixelHeight(b, ppu)),
                   &cairo_surface_destroy);
}

}  // namespace

int PixelWidth(const BlockShape& b, double ppu) { return std::max(1, static_cast<int>(std::lround(b.width * ppu))); }
int PixelHeight(const BlockShape& b, double ppu) { return std::max(1, static_cast<int>(std::lround(b.height * ppu))); }

Surface DrawBody(const BlockShape& b, double ppu) {
    Surface s = NewCanvas(b, ppu);
    cairo_t* cr = cairo_create(s.get());
    const Frame f = FrameOf(b, ppu);
    const int pw = PixelWidth(b, ppu), ph = PixelHeight(b, ppu);
    const double side = std::min(b.width, b.height) * ppu;
    // A toy's rounded corners and soft bevel, sized by the block's smaller side.
    // Rounding takes r (1 / sin(a / 2) - 1) off a corner of angle a: sharp corners are
    // rounded less, so the drawing never leaves more than a few pixels of its collider bare.
    constexpr double kMostCornerLoss = 2.5;
    const double sharpest = SharpestCorner(b.outline);
    const double loss = 1 / std::sin(sharpest / 2) - 1;
    const double radius = std::min(std::clamp(side * 0.2, 2.0, 16.0), loss > 1e-6 ? kMostCornerLoss / loss : 1e9);
    const double bevel = std::clamp(side * 0.1, 2.0, 9.0);
    const Surface shape = ShapeMask(b, f, pw, ph, radius, radius);

    SetColour(cr, kBase, 1);
    cairo_mask_surface(cr, shape.get(), 0, 0);
    // Light from the upper left: a gentle sheen across the body ...
    cairo_push_group(cr);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, pw, ph);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.5);
    cairo_pattern_add_color_stop_rgba(sheen, 0.55, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(sheen, 1, kShade.r, kShade.g, kShade.b, 0.12);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    cairo_pop_group_to_source(cr);
    cairo_mask_surface(cr, shape.get(), 0, 0);
    // ... a darker lower-right edge for depth (soft: two widths) and a bright upper-left one.
    Crescent(cr, shape.get(), -bevel, -bevel, kShade, 0.16);
    Crescent(cr, shape.get(), -bevel * 0.5, -bevel * 0.5, kShade, 0.14);
    Crescent(cr, shape.get(), bevel * 0.6, bevel * 0.6, {1, 1, 1}, 0.85);
    // A soft rim keeps neighbouring blocks of one colour apart.
    constexpr double kRim = 2.2;
    const Surface inside = ShapeMask(b, f, pw, ph, radius + kRim, radius);
    cairo_push_group(cr);
    SetColour(cr, kShade, 1);
    cairo_mask_surface(cr, shape.get(), 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_mask_surface(cr, inside.get(), 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.3);
    cairo_destroy(cr);
    cairo_surface_flush(s.get());
    return s;
}

Surface DrawMark(const BlockShape& b, double ppu) {
    Surface s = NewCanvas(b, ppu);
    cairo_t* cr = cairo_create(s.get());
    const Frame f = FrameOf(b, ppu);
    // A short slanted streak and a dot, sized by the block's smaller side.
    const double size = std::clamp(std::min(b.width, b.height) * 0.32, 0.12, 0.42);
    const double thick = size * 0.26;
    Point spot;
    bool found = false;
    for (double room = size * 0.75; room > size * 0.2 && !found; room *= 0.8) found = GlintSpot(b, room, spot);
    if (found) {
        const double a = M_PI / 4, dx = std::cos(a) * size / 2, dy = std::sin(a) * size / 2;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, thick * ppu);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
        cairo_new_path(cr);
        cairo_move_to(cr, f.X(spot.x - dx), f.Y(spot.y - dy));
        cairo_line_to(cr, f.X(spot.x + dx), f.Y(spot.y + dy));
        cairo_stroke(cr);
        // The dot sits beside the streak's lower end, towards the block's middle.
        const double ox = spot.x + dx * 0.2 + thick * 1.4, oy = spot.y - dy * 1.6 - thick * 0.6;
        if (Inside(b, ox, oy) && DistanceToEdges(b, ox, oy) > thick) {
            cairo_new_path(cr);
            cairo_arc(cr, f.X(ox), f.Y(oy), thick * 0.55 * ppu, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(s.get());
    return s;
}

namespace {

cairo_status_t AppendPngBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool WritePng(cairo_surface_t* surface, const std::string& path, std::ostream& log) {
    std::vector<uint8_t> bytes;
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, AppendPngBytes, &bytes);
    if (status != CAIRO_STATUS_SUCCESS) {
        log << "blocks: cannot encode " << path << ": " << cairo_status_to_string(status) << "\n";
        return false;
    }
    // Unfiltered rows: the game decodes them in well under half the time.
    if (auto unfiltered = qv::png::Unfiltered(bytes)) bytes = std::move(*unfiltered);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) return true;
    log << "blocks: cannot write " << path << "\n";
    return false;
}

}  // namespace blocks
