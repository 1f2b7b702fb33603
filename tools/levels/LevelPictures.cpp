/*
 * Draws a level's build as several kinds of picture: an album card, a cropped reference, a dashed
 * hint and a badge, plus a grid for looking at many pictures at once. Each drawing settles a View
 * first, which maps block units to pixels, and then uses it for everything it places. DrawBuild
 * paints coloured sprites through that View, while SilhouettePath traces the placed outlines for
 * shadows, hints and icons. The surfaces are returned to the caller, who owns them.
 */
#include "LevelPictures.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "../art/Kit.h"
#include "../blocks/BlockArt.h"
#include "Outline.h"

namespace levels {
namespace {

namespace art = qv::art;
namespace pal = qv::art::pal;

// Drops the first character and reads the rest as hexadecimal: "#7CC8F8" becomes 0x7CC8F8.
// std::stoul throws if no hex digit follows.
art::Rgb ColourOf(const std::string& hex) { return art::Hex(static_cast<uint32_t>(std::stoul(hex.substr(1), nullptr, 16))); }

Surface NewSurface(int w, int h) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), &cairo_surface_destroy);
}

/// Block units to picture pixels: `ppu` pixels per unit, the point `origin` (units) at pixel
/// (ox, oy), y up.
struct View {
    double ppu, ox, oy;
    Point origin;
    double X(double x) const { return ox + (x - origin.x) * ppu; }
    // Subtracts because cairo's y grows downward. With ppu 100, oy 200 and origin.y 0, a point at
    // y 1 lands on pixel row 100.
    double Y(double y) const { return oy - (y - origin.y) * ppu; }
};

// The pointer refers into the catalogue's vector, so it holds while the catalogue lives and its
// list is unchanged. Null means the name is unknown.
const blocks::BlockShape* Shape(const blocks::Catalogue& catalogue, const std::string& name) {
    for (const auto& b : catalogue.blocks)
        if (b.name == name) return &b;
    return nullptr;
}

/// The block's sprite times its tint, as the game colours a block body.
Surface Tinted(cairo_surface_t* body, art::Rgb tint) {
    const int w = cairo_image_surface_get_width(body), h = cairo_image_surface_get_height(body);
    Surface out = NewSurface(w, h);
    cairo_t* cr = cairo_create(out.get());
    cairo_set_source_surface(cr, body, 0, 0);
    cairo_paint(cr);
    // MULTIPLY also lays the tint over the clear pixels around the sprite; the DEST_IN pass that
    // follows cuts the result back to the sprite's own alpha. Without it the block would sit in a
    // coloured rectangle.
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    art::SetColor(cr, tint);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_surface(cr, body, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

void PaintAt(cairo_t* cr, cairo_surface_t* sprite, const PlacedBlock& b, const View& v) {
    const int w = cairo_image_surface_get_width(sprite), h = cairo_image_surface_get_height(sprite);
    cairo_save(cr);
    cairo_translate(cr, v.X(b.at.x), v.Y(b.at.y));
    // The sign flips with the y axis: cairo turns clockwise on screen for positive angles, so a
    // rotation of 90 becomes -90 and carries the block's right side to the top.
    cairo_rotate(cr, -b.rotation * M_PI / 180.0);
    // Centring the sprite on `at` works because the catalogue centres each outline's box on its
    // pivot.
    cairo_set_source_surface(cr, sprite, -w / 2.0, -h / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

/// Every block of the build, in play order, with its glint.
void DrawBuild(cairo_t* cr, const Level& level, const blocks::Catalogue& catalogue, const View& v) {
    for (const PlacedBlock& b : level.blocks) {
        const blocks::BlockShape* shape = Shape(catalogue, b.block);
        // A block missing from the catalogue is left out of the sprites, though SilhouettePath
        // still traces it, since that works from the placed outline.
        if (!shape) continue;
        // Sprites are drawn at the view's own scale, so PaintAt only has to move and turn them.
        auto body = blocks::DrawBody(*shape, v.ppu);
        PaintAt(cr, Tinted(body.get(), ColourOf(b.color)).get(), b, v);
        if (shape->mark) PaintAt(cr, blocks::DrawMark(*shape, v.ppu).get(), b, v);
    }
}

// Adds a closed subpath without clearing the current path, which lets SilhouettePath collect many
// blocks. The outline needs at least one point and is already in build units: position and
// rotation are not applied again.
void BlockPath(cairo_t* cr, const PlacedBlock& b, const View& v) {
    cairo_move_to(cr, v.X(b.outline[0].x), v.Y(b.outline[0].y));
    for (const Point& p : b.outline) cairo_line_to(cr, v.X(p.x), v.Y(p.y));
    cairo_close_path(cr);
}

void SilhouettePath(cairo_t* cr, const Level& level, const View& v) {
    // With winding fill, outlines that turn the same way merge where they overlap; even-odd would
    // punch holes there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (const PlacedBlock& b : level.blocks) BlockPath(cr, b, v);
}

/// A view that fits the build's extent into `w` x `h` pixels with its base centred at
/// (cx, baseY), at most `maxPpu` pixels per unit.
View FitBuild(const Level& level, double w, double h, double cx, double baseY, double maxPpu) {
    const Extent e = ExtentOf(level);
    // The tightest limit wins. A 4 x 2 build in 400 x 300 pixels with a limit of 160 gets min(160,
    // 100, 150) = 100 pixels per unit.
    const double ppu = std::min({maxPpu, w / e.Width(), h / e.Height()});
    return {ppu, cx, baseY, {(e.lo.x + e.hi.x) / 2, e.lo.y}};
}

void Cloud(cairo_t* cr, double x, double y, double s) {
    art::FillPath(
        cr,
        [&](cairo_t* c) {
            art::EllipsePath(c, x, y, 46 * s, 22 * s);
            art::CirclePath(c, x - 18 * s, y - 12 * s, 20 * s);
            art::CirclePath(c, x + 12 * s, y - 18 * s, 25 * s);
        },
        pal::kWhite, 0.85);
}

}  // namespace

Surface DrawAlbum(const Level& level, const blocks::Catalogue& catalogue, const std::string& accent) {
    Surface s = NewSurface(kAlbumSize, kAlbumSize);
    cairo_t* cr = cairo_create(s.get());
    const art::Box plate = art::PlateBox(kAlbumSize, kAlbumSize);
    art::Plate(cr, plate, 40, ColourOf(accent), 10);
    // The sky card inside the accent frame, with grass along its foot.
    const art::Box card{plate.x + 22, plate.y + 22, plate.w - 44, plate.h - 54};
    cairo_save(cr);
    art::RoundRectPath(cr, card, 26);
    // The grass and soil rectangles below reach past the foot of the card; this clip trims them to
    // its rounded shape until the restore.
    cairo_clip(cr);
    art::FillVertical(cr, card, pal::kSkyTop, pal::kSkyBottom);
    cairo_paint(cr);
    Cloud(cr, card.x + card.w * 0.22, card.y + card.h * 0.2, 1.0);
    Cloud(cr, card.x + card.w * 0.8, card.y + card.h * 0.13, 0.7);
    const double ground = card.y + card.h * 0.86;
    art::FillPath(cr, [&](cairo_t* c) { cairo_rectangle(c, card.x, ground, card.w, card.h); }, pal::kGrass);
    art::FillPath(cr, [&](cairo_t* c) { cairo_rectangle(c, card.x, ground + card.h * 0.07, card.w, card.h); }, pal::kSoil);
    const View v = FitBuild(level, card.w * 0.8, (ground - card.y) * 0.82, card.Cx(), ground + 2, 160);
    const Extent e = ExtentOf(level);
    // Its width uses the fitted scale, so it comes after FitBuild, and before DrawBuild so that
    // the blocks cover it.
    art::FillPath(
        cr, [&](cairo_t* c) { art::EllipsePath(c, card.Cx(), ground + 6, e.Width() * v.ppu * 0.58, 10); },
        pal::kNavy, 0.18);
    DrawBuild(cr, level, catalogue, v);
    cairo_restore(cr);
    cairo_destroy(cr);
    return s;
}

Surface DrawRefer(const Level& level, const blocks::Catalogue& catalogue) {
    const Extent e = ExtentOf(level);
    const double ppu = std::min({100.0, (kReferWidth - 40) / e.Width(), (kReferHeight - 40) / e.Height()});
    // The picture shrinks to the build plus 20 pixels on each side: at 100 pixels per unit, 3 x
    // 2.5 units give 340 x 290, with the base at row 270. Rounding up keeps a fractional edge
    // inside.
    const int w = static_cast<int>(std::ceil(e.Width() * ppu)) + 40, h = static_cast<int>(std::ceil(e.Height() * ppu)) + 40;
    Surface s = NewSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    const View v{ppu, w / 2.0, h - 20.0, {(e.lo.x + e.hi.x) / 2, e.lo.y}};
    art::SoftShadow(cr, [&](cairo_t* c) { SilhouettePath(c, level, v); }, 5, 6, 0.22);
    DrawBuild(cr, level, catalogue, v);
    cairo_destroy(cr);
    return s;
}

Surface DrawLine(const Level& level) {
    const Extent box = FigureBox(level);
    constexpr double kPpu = 100;
    // The scale is fixed, so the picture grows with the figure: a box 3.004 units wide gives 301
    // pixels. The view maps box centre to picture centre, which splits the rounding evenly.
    const int w = static_cast<int>(std::ceil(box.Width() * kPpu)), h = static_cast<int>(std::ceil(box.Height() * kPpu));
    Surface s = NewSurface(w, h);
    cairo_t* cr = cairo_create(s.get());
    const View v{kPpu, w / 2.0, h / 2.0, {(box.lo.x + box.hi.x) / 2, (box.lo.y + box.hi.y) / 2}};
    // A pale, see-through figure on the light sky near the ground, each block's edge dashed in
    // navy so the hint shows where the pieces go.
    SilhouettePath(cr, level, v);
    art::SetColor(cr, pal::kWhite, 0.5);
    // One fill for the whole figure, so overlapping blocks do not build up a denser white. It also
    // consumes the path, and the edges are traced anew below.
    cairo_fill(cr);
    const double dash[] = {18, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const PlacedBlock& b : level.blocks) {
        cairo_new_path(cr);
        BlockPath(cr, b, v);
        art::SetColor(cr, pal::kNavy, 0.4);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    return s;
}

Surface DrawContinentBadge(const Level& landmark, const std::string& accent) {
    Surface s = NewSurface(kBadgeSize, kBadgeSize);
    cairo_t* cr = cairo_create(s.get());
    const double c = kBadgeSize / 2.0;
    art::RoundPlate(cr, c, c - 4, c - 14, ColourOf(accent), 9);
    const double room = kBadgeSize * 0.5;
    // The base lies half a room below the plate's centre, so a build as tall as the room is
    // centred on the plate, while a flatter one stands at the bottom of that space.
    const View v = FitBuild(landmark, room, room, c, c - 4 + room / 2, 1000);
    art::PlateIcon(
        cr,
        [&](cairo_t* p, art::Rgb colour) {
            cairo_new_path(p);
            SilhouettePath(p, landmark, v);
            art::SetColor(p, colour);
            cairo_fill(p);
        },
        art::Darker(ColourOf(accent), 0.3));
    cairo_destroy(cr);
    return s;
}

Surface ContactSheet(const std::vector<cairo_surface_t*>& pictures, int perRow, int cell) {
    // Rounds up: 7 pictures at 3 per row need (7 + 2) / 3 = 3 rows. `perRow` must be at least 1.
    const int rows = (static_cast<int>(pictures.size()) + perRow - 1) / perRow;
    Surface s = NewSurface(perRow * cell, std::max(1, rows) * cell);
    cairo_t* cr = cairo_create(s.get());
    art::FillVertical(cr, {0, 0, perRow * cell * 1.0, rows * cell * 1.0}, pal::kNavy, Darker(pal::kNavy, 0.4));
    cairo_paint(cr);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const double w = cairo_image_surface_get_width(pictures[i]), h = cairo_image_surface_get_height(pictures[i]);
        // Large pictures shrink to leave 4 pixels around them, and small ones are not enlarged. In
        // a 200 cell, 400 x 300 is scaled by 192 / 400 = 0.48 to 192 x 144, offset by 4 and 28.
        const double k = std::min(1.0, (cell - 8) / std::max(w, h));
        cairo_save(cr);
        cairo_translate(cr, (i % perRow) * cell + (cell - w * k) / 2, (i / perRow) * cell + (cell - h * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, pictures[i], 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    return s;
}

// Keeps the contract of the function it forwards to: false and a line on `log` on failure.
bool WritePng(cairo_surface_t* surface, const std::string& path, std::ostream& log) {
    return blocks::WritePng(surface, path, log);
}

}  // namespace levels
