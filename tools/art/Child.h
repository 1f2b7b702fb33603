#pragma once
// The children: one friendly face and figure, varied by skin, hair and clothes, used by the
// gender buttons, the portraits and the age figures.

#include "Kit.h"

namespace qv::art {

enum class Hair { Short, Pigtails, Tuft, Bob };

struct ChildLook {
    Rgb skin = pal::kSkinLight;
    Rgb hair = pal::kHairDark;
    Hair style = Hair::Short;
    Rgb shirt = pal::kTeal;
    Rgb accent = pal::kYellow;  ///< hair ties, collar
};

/// A head of radius `r` centred at (cx, cy): hair behind, face, hair in front.
void ChildHead(cairo_t* cr, double cx, double cy, double r, const ChildLook& look);
/// Head and shoulders inside a circle of radius `r` (the face of a round plate).
void ChildPortrait(cairo_t* cr, double cx, double cy, double r, const ChildLook& look);

}  // namespace qv::art
