// The mode buttons' words as images: white letters with a navy outline, Chinese and English.
#include "Sprites.h"
#include "Text.h"

namespace qv::art {

namespace {

// Builds sprite entries whose stored callback draws one line of outlined text over the whole 520 x
// 140 canvas. The lambda copies the text pointer, not the characters, so the text must outlive the
// entry; string literals do.
SpriteDef Label(const char* name, const char* text, Script script) {
    return {name, 520, 140, Home::Package, [=](cairo_t* cr, int w, int h) {
                DrawText(cr, text, {0, 0, double(w), double(h)},
                         {.script = script, .size = 84, .fill = pal::kWhite, .outline = 4,
                          .outlineColor = pal::kNavy, .shadow = true});
            }};
}

}  // namespace

// The script passed must suit the words, since nothing here derives it from the text.
void AddLabels(SpriteList& list) {
    list.push_back(Label("lang_level_cn", "关卡模式", Script::Chinese));
    list.push_back(Label("lang_level_en", "Levels", Script::Latin));
    list.push_back(Label("lang_free_cn", "自由模式", Script::Chinese));
    list.push_back(Label("lang_free_en", "Free Play", Script::Latin));
    list.push_back(Label("lang_challenge_cn", "挑战模式", Script::Chinese));
    list.push_back(Label("lang_challenge_en", "Challenge", Script::Latin));
}

}  // namespace qv::art
