// The children: round face buttons and big portraits for the gender choice, full figures for
// the three age groups, and the age label plate.
#include "Child.h"
#include "Sprites.h"

namespace qv::art {

namespace {

// Boy and girl differ by hair (short and dark; auburn with bunches) and by clothes colour.
const ChildLook kBoy{.skin = pal::kSkinLight, .hair = pal::kHairDark, .style = Hair::Short,
                     .shirt = pal::kTeal, .accent = pal::kYellow};
const ChildLook kGirl{.skin = pal::kSkinWarm, .hair = pal::kHairAuburn, .style = Hair::Pigtails,
                      .shirt = pal::kOrange, .accent = pal::kYellow};

SpriteDef FaceButton(const char* name, int size, Rgb plate, const ChildLook& look) {
    return {name, size, size, Home::Package, [=](cairo_t* cr, int w, int) {
                const double edge = w * 0.05, r = w * 0.445, cx = w / 2.0, cy = w * 0.472;
                RoundPlate(cr, cx, cy, r, plate, edge);
                const double faceR = r - edge / 2, faceCy = cy - edge / 2;
                // A lighter disc inside the rim, so the face stands out from the plate.
                FillPath(cr, [&](cairo_t* c) { CirclePath(c, cx, faceCy, faceR * 0.9); }, Lighter(plate, 0.55));
                ChildPortrait(cr, cx, faceCy, faceR * 0.9, look);
            }};
}

// A standing (or, for the baby, sitting) child with a soft shadow on the ground.
struct Figure {
    ChildLook look;
    double headR, headCy;    ///< head size and height
    double bodyTop, bodyBottom, bodyHalf;
    Rgb legs;                ///< trousers or the baby's suit
    double legBottom;
    Rgb shoes;
};

void DrawFigure(cairo_t* cr, int w, int h, const Figure& f) {
    const double cx = w / 2.0;
    SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, cx, h - 22, w * 0.32, 12); }, 0, 6, 0.22);
    // Legs, shoes, body, arms, head: back to front.
    const double legW = f.bodyHalf * 0.55;
    for (double s : {-1.0, 1.0}) {
        const double lx = cx + s * f.bodyHalf * 0.45;
        Limb(cr, {lx, f.bodyBottom - 10}, {lx, f.legBottom - 14}, legW, f.legs);
        ShadedShape(cr, [&](cairo_t* c) { EllipsePath(c, lx + s * 6, f.legBottom - 6, legW * 0.72, legW * 0.42); }, f.shoes);
    }
    const double armY = f.bodyTop + (f.bodyBottom - f.bodyTop) * 0.22;
    for (double s : {-1.0, 1.0}) {
        const Pt shoulder{cx + s * f.bodyHalf * 0.8, armY};
        const Pt hand{cx + s * (f.bodyHalf + f.headR * 0.55), armY + f.headR * 0.9};
        Limb(cr, shoulder, hand, f.headR * 0.34, Darker(f.look.shirt, 0.06));
        ShadedShape(cr, [&](cairo_t* c) { CirclePath(c, hand.x, hand.y + f.headR * 0.08, f.headR * 0.2); }, f.look.skin);
    }
    ShadedShape(cr, [&](cairo_t* c) {
        RoundRectPath(c, {cx - f.bodyHalf, f.bodyTop, f.bodyHalf * 2, f.bodyBottom - f.bodyTop}, f.bodyHalf * 0.6);
    }, f.look.shirt);
    FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx, f.bodyTop + 6, f.headR * 0.4, f.headR * 0.18); }, f.look.accent);
    ChildHead(cr, cx, f.headCy, f.headR, f.look);
}

SpriteDef AgeFigure(const char* name, const Figure& f) {
    return {name, 300, 420, Home::Package, [=](cairo_t* cr, int w, int h) { DrawFigure(cr, w, h, f); }};
}

}  // namespace

void AddChildren(SpriteList& list) {
    list.push_back(FaceButton("gender_Boy", 180, pal::kBlue, kBoy));
    list.push_back(FaceButton("gender_Girl", 180, pal::kPink, kGirl));
    list.push_back(FaceButton("icon_Boy", 400, pal::kBlue, kBoy));
    list.push_back(FaceButton("icon_Girl", 400, pal::kPink, kGirl));

    // Younger children have bigger heads and shorter bodies.
    Figure baby{.look = {.skin = pal::kSkinLight, .hair = pal::kHairBlond, .style = Hair::Tuft,
                         .shirt = pal::kYellow, .accent = pal::kWhite},
                .headR = 78, .headCy = 150, .bodyTop = 212, .bodyBottom = 330, .bodyHalf = 78,
                .legs = pal::kYellow, .legBottom = 392, .shoes = Lighter(pal::kSkinLight, 0.1)};
    Figure small{.look = {.skin = pal::kSkinWarm, .hair = pal::kHairAuburn, .style = Hair::Bob,
                          .shirt = pal::kOrange, .accent = pal::kYellow},
                 .headR = 70, .headCy = 118, .bodyTop = 178, .bodyBottom = 300, .bodyHalf = 62,
                 .legs = pal::kTeal, .legBottom = 396, .shoes = pal::kBlue};
    Figure older{.look = {.skin = Hex(0xC98B5E), .hair = pal::kHairDark, .style = Hair::Short,
                          .shirt = pal::kBlue, .accent = pal::kWhite},
                 .headR = 60, .headCy = 84, .bodyTop = 136, .bodyBottom = 280, .bodyHalf = 58,
                 .legs = Hex(0x56658A), .legBottom = 398, .shoes = pal::kOrange};
    list.push_back(AgeFigure("age_0_2", baby));
    list.push_back(AgeFigure("age_3_5", small));
    list.push_back(AgeFigure("age_6", older));
}

}  // namespace qv::art
