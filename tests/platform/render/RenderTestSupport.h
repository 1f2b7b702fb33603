#pragma once
// Helpers for render tests: a harness that draws headless, solid-colour sprites, pixel reads
// and colour comparisons with a small tolerance (filtering and blending round differently on
// the OpenGL and software paths).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "harness/TestHarness.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Node.h"

namespace qv {
inline std::ostream& operator<<(std::ostream& os, const Color32& c) {
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace qv

namespace qv::test {

inline constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kYellow{255, 255, 0, 255};

inline ::testing::AssertionResult NearColor(Color32 actual, Color32 expected, int tolerance = 3) {
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        std::ostringstream os;
        os << "pixel " << actual << ", expected " << expected;
        return ::testing::AssertionFailure() << os.str();
    }
    return ::testing::AssertionSuccess();
}

inline std::shared_ptr<Texture> SolidTexture(int w, int h, Color32 color) {
    auto texture = Texture::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) texture->SetPixel(x, y, color);
    texture->SetFilter(FilterMode::Point);
    texture->Apply();
    return texture;
}

inline std::shared_ptr<Sprite> SolidSprite(int w, int h, Color32 color = kWhite, Vec2 pivot = {0.5f, 0.5f}) {
    auto texture = SolidTexture(w, h, color);
    return Sprite::Create(texture, {0, 0, float(w), float(h)}, pivot);
}

/// A harness drawing headless at w x h; `software` picks the fallback renderer; `letterbox`
/// keeps the game's portrait canvas inside a window of w x h.
class RenderScene {
public:
    explicit RenderScene(int w = 200, int h = 200, bool software = false, bool letterbox = false)
        : m_harness(Options(w, h, letterbox)) {
        m_service = m_harness.EnableRendering(software);
    }
    TestHarness& Harness() { return m_harness; }
    Scene& GetScene() { return m_harness.GetScene(); }
    bool Ready() const { return m_service != nullptr; }

    /// A camera at (x, y, -10); ortho 1 on a 200-pixel-high screen is 100 pixels per unit.
    Camera* AddCamera(float orthographicSize = 1, Color background = {0, 0, 0, 1}, Vec2 at = {}) {
        Node* node = GetScene().CreateNode("Camera");
        node->SetLocalPosition({at.x, at.y, -10});
        auto* camera = node->AddComponent<Camera>();
        camera->SetOrthographicSize(orthographicSize);
        camera->SetBackgroundColor(background);
        return camera;
    }
    SpriteRenderer* AddSprite(std::shared_ptr<Sprite> sprite, Vec3 at, Color color = {1, 1, 1, 1},
                              float rotation = 0, Node* parent = nullptr) {
        Node* node = GetScene().CreateNode("Sprite", parent);
        node->SetLocalPosition(at);
        node->SetLocalRotation(rotation);
        auto* renderer = node->AddComponent<SpriteRenderer>();
        renderer->SetSprite(std::move(sprite));
        renderer->SetColor(color);
        return renderer;
    }
    void Step(int frames = 1) { m_harness.StepFrames(frames); }
    /// The screen pixel at (x, y), bottom-left origin, as the last frame left it.
    Color32 Pixel(int x, int y, RenderTexture* source = nullptr) {
        return Renderer::Current()->ReadPixels({x, y, 1, 1}, source).AtTop(0, 0);
    }

private:
    static LaunchOptions Options(int w, int h, bool letterbox) {
        LaunchOptions o;
        o.letterbox = letterbox;
        o.windowWidth = w;
        o.windowHeight = h;
        return o;
    }
    TestHarness m_harness;
    RenderService* m_service = nullptr;
};

}  // namespace qv::test
