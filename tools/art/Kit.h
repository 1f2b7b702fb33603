#pragma once
// The drawing kit every sprite is made with: paths (rounded rectangles, circles, stars,
// polygons), fills and gradients, soft shadows, the button plate (darker bottom edge, lighter
// top highlight, soft shadow) and icons with depth. Coordinates are pixels, y down.

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "Palette.h"

namespace qv::art {

struct Pt {
    double x = 0, y = 0;
};
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double Cx() const { return x + w / 2; }
    double Cy() const { return y + h / 2; }
    Box Inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

/// Builds a path on the context (no fill); used for shapes drawn more than once.
using PathFn = std::function<void(cairo_t*)>;

void SetColor(cairo_t* cr, Rgb c, double alpha = 1);
/// A round-capped stroke from `a` to `b`: an arm or a leg of a figure.
void Limb(cairo_t* cr, Pt a, Pt b, double width, Rgb c);
void FillPath(cairo_t* cr, const PathFn& path, Rgb c, double alpha = 1);

void RoundRectPath(cairo_t* cr, Box b, double radius);
void CirclePath(cairo_t* cr, double cx, double cy, double r);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
/// A star of `points` tips; the first tip points up.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);
void PolygonPath(cairo_t* cr, const std::vector<Pt>& points);
/// A polygon whose corners are rounded by about `radius` pixels.
void RoundedPolygonPath(cairo_t* cr, const std::vector<Pt>& points, double radius);

/// Fills the current clip (or `b`) with a vertical gradient.
void FillVertical(cairo_t* cr, Box b, Rgb top, Rgb bottom);

/// A soft shadow of `path`: black at `alpha`, `dy` pixels down, blurred over `blur` pixels.
void SoftShadow(cairo_t* cr, const PathFn& path, double dy = 6, double blur = 6, double alpha = 0.2);

/// Fill with soft shading (lighter at the top), a darker rim of `rim` pixels inside the
/// shape and the same shape `depth` pixels lower in the darker colour, for figures and icons.
void ShadedShape(cairo_t* cr, const PathFn& path, Rgb c, double rim = 0, double depth = 0);

/// The button plate: soft shadow, darker bottom edge of `edge` pixels, the face with soft
/// shading and a 2 px lighter top highlight. `b` is the whole plate including its edge.
void Plate(cairo_t* cr, Box b, double radius, Rgb c, double edge = 9, bool shadow = true);
/// The same treatment for a round plate of radius `r` (edge included).
void RoundPlate(cairo_t* cr, double cx, double cy, double r, Rgb c, double edge = 9);

/// The largest plate a w x h image holds with room for its shadow.
Box PlateBox(int w, int h);

/// Paints a figure in one colour (fills or strokes, as the figure needs).
using PaintFn = std::function<void(cairo_t*, Rgb)>;

/// An icon on a coloured plate: the figure in `depth` colour a few pixels lower, then in `c`.
void PlateIcon(cairo_t* cr, const PaintFn& paint, Rgb depth, Rgb c = pal::kWhite);

}  // namespace qv::art
