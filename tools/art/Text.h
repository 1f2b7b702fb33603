#pragma once
// Text as images, through cairo's font selection: "WenQuanYi Micro Hei" for Chinese and
// "Quicksand" Bold for Latin, as the interface uses them.

#include <string>

#include "Kit.h"

namespace qv::art {

enum class Script { Latin, Chinese };

struct TextStyle {
    Script script = Script::Latin;
    double size = 60;        ///< font size in pixels; shrunk when the text would not fit
    Rgb fill = pal::kNavy;
    double outline = 0;      ///< outline width outside the letters (0: none)
    Rgb outlineColor = pal::kNavy;
    bool shadow = false;     ///< soft shadow under the letters
};

/// Draws `utf8` centred in `box`, shrinking the size until it fits.
void DrawText(cairo_t* cr, const std::string& utf8, Box box, const TextStyle& style);

/// Checks that fontconfig gives cairo the faces we ask for; logs each mismatch (the text is
/// then drawn in whatever face was found) and returns false if there was one.
bool CheckFonts();

}  // namespace qv::art
