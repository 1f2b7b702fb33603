// The child lock's gate: its card, the digit keys, the word chips and the "ask a grown-up"
// picture (a small child holding a grown-up's hand), which a child reads without words.
#include "Child.h"
#include "HudArt.h"

namespace qv::art {

namespace {

/// One standing person: legs, body, the arm away from the other person, head. The arm toward
/// the other person is drawn by the picture, so the two hands meet.
struct Person {
    ChildLook look;
    double cx, headR, headCy, bodyTop, bodyBottom, bodyHalf, feet;
    Rgb legs, shoes;
    double outer;  ///< -1: the free arm hangs on the left, +1: on the right
};

void DrawPerson(cairo_t* cr, const Person& p) {
    const double legW = p.bodyHalf * 0.55;
    for (double s : {-1.0, 1.0}) {
        const double lx = p.cx + s * p.bodyHalf * 0.45;
        Limb(cr, {lx, p.bodyBottom - 10}, {lx, p.feet - 12}, legW, p.legs);
        ShadedShape(cr, [&](cairo_t* c) { EllipsePath(c, lx + s * 5, p.feet - 5, legW * 0.72, legW * 0.4); }, p.shoes);
    }
    const double armY = p.bodyTop + (p.bodyBottom - p.bodyTop) * 0.2;
    const Pt shoulder{p.cx + p.outer * p.bodyHalf * 0.8, armY};
    const Pt hand{p.cx + p.outer * (p.bodyHalf + p.headR * 0.35), armY + p.headR * 1.1};
    Limb(cr, shoulder, hand, p.headR * 0.34, Darker(p.look.shirt, 0.06));
    ShadedShape(cr, [&](cairo_t* c) { CirclePath(c, hand.x, hand.y + p.headR * 0.06, p.headR * 0.2); }, p.look.skin);
    ShadedShape(cr, [&](cairo_t* c) {
        RoundRectPath(c, {p.cx - p.bodyHalf, p.bodyTop, p.bodyHalf * 2, p.bodyBottom - p.bodyTop}, p.bodyHalf * 0.6);
    }, p.look.shirt);
    FillPath(cr, [&](cairo_t* c) { EllipsePath(c, p.cx, p.bodyTop + 6, p.headR * 0.4, p.headR * 0.18); }, p.look.accent);
    ChildHead(cr, p.cx, p.headCy, p.headR, p.look);
}

void GrownUpPicture(cairo_t* cr, int w, int h) {
    // A soft round sky behind the two, so the picture reads as one thing on the white card.
    const double cx = w / 2.0;
    FillPath(cr, [&](cairo_t* c) { EllipsePath(c, cx, h * 0.5, w * 0.46, h * 0.47); }, Lighter(pal::kSkyTop, 0.55));
    const double ground = h - 26.0;
    SoftShadow(cr, [&](cairo_t* c) { EllipsePath(c, cx, ground, w * 0.34, 12); }, 0, 6, 0.22);

    const Person child{.look = {.skin = pal::kSkinLight, .hair = pal::kHairAuburn, .style = Hair::Pigtails,
                                .shirt = pal::kOrange, .accent = pal::kYellow},
                       .cx = cx - 82, .headR = 46, .headCy = ground - 150, .bodyTop = ground - 108,
                       .bodyBottom = ground - 44, .bodyHalf = 40, .feet = ground, .legs = pal::kTeal,
                       .shoes = pal::kBlue, .outer = -1};
    const Person adult{.look = {.skin = pal::kSkinWarm, .hair = pal::kHairDark, .style = Hair::Short,
                                .shirt = pal::kBlue, .accent = pal::kWhite},
                       .cx = cx + 70, .headR = 42, .headCy = ground - 258, .bodyTop = ground - 214,
                       .bodyBottom = ground - 92, .bodyHalf = 50, .feet = ground, .legs = Hex(0x56658A),
                       .shoes = pal::kOrange, .outer = 1};
    // The joined hands, between the two and a little above the child's shoulder.
    const Pt hands{cx - 12, child.bodyTop - 6};
    Limb(cr, {adult.cx - adult.bodyHalf * 0.8, adult.bodyTop + 26}, hands, adult.headR * 0.34,
         Darker(adult.look.shirt, 0.06));
    Limb(cr, {child.cx + child.bodyHalf * 0.8, child.bodyTop + 14}, hands, child.headR * 0.32,
         Darker(child.look.shirt, 0.06));
    DrawPerson(cr, adult);
    DrawPerson(cr, child);
    ShadedShape(cr, [&](cairo_t* c) { CirclePath(c, hands.x, hands.y, 13); }, child.look.skin);
    // A little heart above the hands: they belong together.
    FillPath(cr, [&](cairo_t* c) {
        const double x = hands.x + 4, y = hands.y - 70, s = 22;
        cairo_move_to(c, x, y + s * 0.9);
        cairo_curve_to(c, x - s * 1.4, y - s * 0.1, x - s * 0.6, y - s * 1.0, x, y - s * 0.35);
        cairo_curve_to(c, x + s * 0.6, y - s * 1.0, x + s * 1.4, y - s * 0.1, x, y + s * 0.9);
        cairo_close_path(c);
    }, pal::kPink);
}

}  // namespace

void AddLock(SpriteList& list) {
    list.push_back({"lock_bg", 960, 1580, Home::Package,
                    [](cairo_t* cr, int w, int h) { Card(cr, PlateBox(w, h), 40, 10); }});
    list.push_back({"lock_key", 220, 220, Home::Package,
                    [](cairo_t* cr, int w, int h) { Plate(cr, PlateBox(w, h), 36, pal::kYellow, 10); }});
    // Nearly white, so the screen can fade a chip once its number is tapped.
    list.push_back({"lock_word", 270, 130, Home::Package, [](cairo_t* cr, int w, int h) {
                        Plate(cr, PlateBox(w, h), 32, Lighter(pal::kSkyTop, 0.7), 8);
                    }});
    list.push_back({"lock_grownup", 420, 330, Home::Package, GrownUpPicture});
}

}  // namespace qv::art
