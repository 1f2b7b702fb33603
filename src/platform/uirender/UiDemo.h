#pragma once
// The --demo-ui scene: tinted, rotated block sprites under a sky, and a canvas at the 1080 x
// 1920 reference with every interface widget (filled image, Chinese and English texts, buttons
// in a horizontal layout, slider, drop-down, input field, scroll view with a grid of items).
// Everything it draws is generated at run time.

namespace qv {

class Scene;

void BuildUiDemo(Scene& scene);

}  // namespace qv
