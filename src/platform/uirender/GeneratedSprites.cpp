/*
 * Fills images pixel by pixel, then turns each into a named texture and sprite. The two
 * block-shaped makers take their alpha from one coverage function, so their rounded corners come
 * out antialiased, while the gradient fills whole rows. Loops run over rows from the top, as the
 * image setter expects, and convert to a height from the bottom where a bevel or edge is measured.
 * Every maker ends in the same publishing step, which registers the sprite and returns it.
 */
#include "platform/uirender/GeneratedSprites.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace qv {

namespace {

/// Coverage (0..1) of pixel (x, y) by a w x h rectangle with rounded corners.
float RoundedCoverage(int x, int y, int w, int h, float radius) {
    // Measures from the pixel's centre to the rounded outline, negative inside, and turns the half
    // pixel on either side into a ramp. For a 10 x 10 shape with radius 3, pixel (0, 0) lies 0.54
    // outside and gets 0, pixel (1, 0) lies 0.09 inside and gets about 0.59, and pixel (5, 0) gets
    // 1.
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    const float hx = static_cast<float>(w) * 0.5f, hy = static_cast<float>(h) * 0.5f;
    const float dx = std::max(std::fabs(px - hx) - (hx - radius), 0.0f);
    const float dy = std::max(std::fabs(py - hy) - (hy - radius), 0.0f);
    const float distance = std::sqrt(dx * dx + dy * dy) - radius;
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Clamps before the cast, because a rounded value above 255 would wrap around in a uint8_t.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

std::shared_ptr<Sprite> Publish(const std::string& name, Image image) {
    auto texture = Texture::FromImage(std::move(image), name);
    auto sprite = Sprite::Create(texture, name);
    SpriteLibrary::Register(name, sprite);
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> MakeRoundedSprite(const std::string& name, int w, int h, int radius, int edge) {
    Image image(w, h);
    for (int yTop = 0; yTop < h; ++yTop)
        for (int x = 0; x < w; ++x) {
            const int y = h - 1 - yTop;  // from the bottom
            const float cover = RoundedCoverage(x, y, w, h, static_cast<float>(radius));
            const float shade = y < edge ? 200.0f : 255.0f;  // the darker bottom edge gives depth
            image.SetAtTop(x, yTop, {Byte(shade), Byte(shade), Byte(shade), Byte(cover * 255.0f)});
        }
    return Publish(name, std::move(image));
}

std::shared_ptr<Sprite> MakeBlockSprite(const std::string& name, int w, int h) {
    Image image(w, h);
    // At least 2 pixels, so low blocks keep a visible bevel: h = 36 gives 4, h = 9 gives 2 rather
    // than 1.
    const int bevel = std::max(2, h / 9);
    for (int yTop = 0; yTop < h; ++yTop)
        for (int x = 0; x < w; ++x) {
            const int y = h - 1 - yTop;
            const float cover = RoundedCoverage(x, y, w, h, static_cast<float>(bevel) * 1.5f);
            float r = 0xF4, g = 0xF1, b = 0xEC;
            // A faint grain across, a lighter top and a darker bottom bevel.
            const float grain = 6.0f * std::sin(static_cast<float>(yTop) * 0.9f + std::sin(static_cast<float>(x) * 0.15f) * 2.0f);
            float k = 1.0f + grain / 255.0f;
            // The bands replace the grain, and their order settles the corners: bottom and top win
            // over the sides. Red 244 becomes 200 in the bottom band.
            if (y < bevel) k = 0.82f;
            else if (y >= h - bevel) k = 1.04f;
            else if (x < bevel / 2 || x >= w - bevel / 2) k = 0.92f;
            image.SetAtTop(x, yTop, {Byte(r * k), Byte(g * k), Byte(b * k), Byte(cover * 255.0f)});
        }
    return Publish(name, std::move(image));
}

std::shared_ptr<Sprite> MakeGradientSprite(const std::string& name, int w, int h, Color32 top, Color32 bottom) {
    Image image(w, h);
    for (int yTop = 0; yTop < h; ++yTop) {
        // A single row takes the top colour; without the test it would divide by zero.
        const float t = h > 1 ? static_cast<float>(yTop) / static_cast<float>(h - 1) : 0.0f;
        auto mix = [t](uint8_t a, uint8_t b) { return Byte(a + (b - a) * t); };
        const Color32 c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)};
        for (int x = 0; x < w; ++x) image.SetAtTop(x, yTop, c);
    }
    return Publish(name, std::move(image));
}

}  // namespace qv
