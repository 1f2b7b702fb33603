#include "BlockArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>

namespace blocks {
namespace {

struct Rgb {
    double r, g, b;
};
constexpr Rgb kBase{244 / 255.0, 241 / 255.0, 236 / 255.0};  // #F4F1EC
constexpr Rgb kRim{150 / 255.0, 140 / 255.0, 128 / 255.0};
constexpr Rgb kShade{95 / 255.0, 82 / 255.0, 68 / 255.0};
constexpr Rgb kGrain{120 / 255.0, 84 / 255.0, 52 / 255.0};
constexpr Rgb kSpeck{80 / 255.0, 76 / 255.0, 70 / 255.0};

/// Same picture on every build: the texture's randomness is seeded by the block's name.
class Dice {
public:
    explicit Dice(const std::string& seed) {
        uint32_t h = 2166136261u;
        for (unsigned char c : seed) h = (h ^ c) * 16777619u;
        m_rng.seed(h);
    }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (m_rng() / 4294967296.0); }

private:
    std::mt19937 m_rng;
};

/// Block units to pixels: origin at the top-left corner, y down.
struct Frame {
    double ppu, w, h;
    double X(double x) const { return (x + w / 2) * ppu; }
    double Y(double y) const { return (h / 2 - y) * ppu; }
};

Frame FrameOf(const BlockShape& b, double ppu) { return {ppu, b.width, b.height}; }

void OutlinePath(cairo_t* cr, const BlockShape& b, const Frame& f) {
    cairo_new_path(cr);
    for (const Point& p : b.outline) cairo_line_to(cr, f.X(p.x), f.Y(p.y));
    cairo_close_path(cr);
}

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void WoodGrain(cairo_t* cr, int pw, int ph, Dice& dice) {
    // Grain runs along the longer side.
    const bool along = pw >= ph;
    const double length = along ? pw : ph, across = along ? ph : pw;
    cairo_save(cr);
    if (!along) {
        cairo_translate(cr, pw, 0);
        cairo_rotate(cr, M_PI / 2);
    }
    for (double y = dice.Uniform(3, 9); y < across; y += dice.Uniform(7, 13)) {
        const double amp = dice.Uniform(0.8, 2.6), period = dice.Uniform(110, 260), phase = dice.Uniform(0, 6.3);
        cairo_new_path(cr);
        for (double x = -4; x <= length + 4; x += 4) cairo_line_to(cr, x, y + amp * std::sin(x / period * 2 * M_PI + phase));
        cairo_set_line_width(cr, dice.Uniform(1.0, 2.0));
        SetColour(cr, kGrain, dice.Uniform(0.05, 0.09));
        cairo_stroke(cr);
    }
    // A knot or two on the larger pieces.
    const int knots = static_cast<int>(length * across / 30000.0);
    for (int k = 0; k < std::min(knots, 3); ++k) {
        cairo_save(cr);
        cairo_translate(cr, dice.Uniform(0.15, 0.85) * length, dice.Uniform(0.25, 0.75) * across);
        cairo_scale(cr, 2.2, 1);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, dice.Uniform(2.5, 4.5), 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_line_width(cr, 1.4);
        SetColour(cr, kGrain, 0.09);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void StoneSpeckle(cairo_t* cr, int pw, int ph, Dice& dice) {
    const double area = static_cast<double>(pw) * ph;
    for (int i = 0; i < static_cast<int>(area / 4500); ++i) {  // soft cloudy patches
        const double x = dice.Uniform(0, pw), y = dice.Uniform(0, ph), r = dice.Uniform(10, 26);
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(g, 0, kSpeck.r, kSpeck.g, kSpeck.b, 0.05);
        cairo_pattern_add_color_stop_rgba(g, 1, kSpeck.r, kSpeck.g, kSpeck.b, 0);
        cairo_set_source(cr, g);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    for (int i = 0; i < static_cast<int>(area / 70); ++i) {  // fine grit, dark and light
        const double x = dice.Uniform(0, pw), y = dice.Uniform(0, ph), r = dice.Uniform(0.5, 1.8);
        if (dice.Uniform(0, 1) < 0.7)
            SetColour(cr, kSpeck, dice.Uniform(0.06, 0.12));
        else
            cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

/// Light from the upper left: edges facing it get a highlight, edges facing away a shade.
/// Each edge is stroked twice as wide as the bevel; the clip keeps the inner half. The strokes
/// replace each other where they overlap (curves are many short edges) instead of piling up.
void Bevel(cairo_t* cr, const BlockShape& b, const Frame& f, double bevel) {
    const double lx = -0.6, ly = 0.8;
    cairo_push_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_width(cr, 2 * bevel);
    for (size_t i = 0; i < b.outline.size(); ++i) {
        const Point& p = b.outline[i];
        const Point& q = b.outline[(i + 1) % b.outline.size()];
        const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
        if (len < 1e-9) continue;
        const double facing = (dy * lx - dx * ly) / len;  // outward normal (dy, -dx) against the light
        cairo_new_path(cr);
        cairo_move_to(cr, f.X(p.x), f.Y(p.y));
        cairo_line_to(cr, f.X(q.x), f.Y(q.y));
        if (facing > 0.15)
            cairo_set_source_rgba(cr, 1, 1, 1, 0.75 * facing);
        else if (facing < -0.15)
            SetColour(cr, kShade, 0.2 * -facing);
        else
            continue;
        cairo_stroke(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint(cr);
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
    OutlinePath(cr, b, f);
    SetColour(cr, kBase, 1);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    Dice dice(b.name);
    if (b.material == "stone")
        StoneSpeckle(cr, pw, ph, dice);
    else
        WoodGrain(cr, pw, ph, dice);
    const double bevel = std::clamp(std::min(b.width, b.height) * ppu * 0.12, 3.0, 7.0);
    Bevel(cr, b, f, bevel);
    // A soft rim keeps neighbouring blocks of one colour apart.
    OutlinePath(cr, b, f);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3.4);
    SetColour(cr, kRim, 0.75);
    cairo_stroke(cr);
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

bool WritePng(cairo_surface_t* surface, const std::string& path, std::ostream& log) {
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status == CAIRO_STATUS_SUCCESS) return true;
    log << "blocks: cannot write " << path << ": " << cairo_status_to_string(status) << "\n";
    return false;
}

}  // namespace blocks
