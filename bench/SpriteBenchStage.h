#pragma once
// Shared set-up of the headless drawing benchmarks: a 540 x 960 headless application and scene,
// a plain 60 x 36 block texture, and 300 rotated, tinted block sprites placed the same way in
// every benchmark, so that our layer and the plain SDL loop draw identical pictures.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/PlainSdlDraw.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"

namespace qv::bench {

inline constexpr int kWidth = 540, kHeight = 960, kSprites = 300;

/// Launch flags of a headless benchmark run with its own temporary folders.
inline LaunchOptions HeadlessOptions(const std::string& name) {
    const auto root = std::filesystem::temp_directory_path() / ("quorvel-bench-" + name);
    LaunchOptions o;
    o.headless = true;
    o.dataDir = root / "data";
    o.cacheDir = root / "cache";
    o.seed = 1;
    o.windowWidth = kWidth;
    o.windowHeight = kHeight;
    return o;
}

inline std::unique_ptr<Application> MakeBenchApplication(const std::string& name) {
    Log::SetStderrEnabled(false);
    auto app = std::make_unique<Application>(HeadlessOptions(name),
                                             EnvironmentFromTable({{"LANG", "en_US.UTF-8"}}));
    app->MakeCurrent();
    return app;
}

/// The light neutral block texture every sprite uses.
inline std::shared_ptr<Texture> MakeBlockTexture(FilterMode filter) {
    auto texture = Texture::Create(60, 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 60; ++x) texture->SetPixel(x, y, {244, 241, 236, 255});
    texture->SetFilter(filter);
    texture->Apply();
    return texture;
}

/// Sprite i: where it sits (pixels, bottom-left origin), its turn and its tint.
struct Placement {
    float x, y, degrees;
    Color color;
};

inline Placement Place(int i) {
    return {30.0f + (i * 53) % 480, 18.0f + (i * 97) % 924, static_cast<float>((i * 37) % 360),
            Color::FromBytes((i * 37) & 255, (i * 91) & 255, 200, 220)};
}

/// The same 300 sprites as plain quads for the loop of bare SDL calls (top-left pixels).
inline std::vector<detail::PlainQuad> PlainSpriteQuads() {
    std::vector<detail::PlainQuad> quads;
    for (int i = 0; i < kSprites; ++i) {
        const Placement p = Place(i);
        const Color32 c = Color32::From(p.color);
        quads.push_back({p.x - 30, kHeight - p.y - 18, 60, 36, -p.degrees, c.r, c.g, c.b, c.a});
    }
    return quads;
}

/// A camera showing 100 pixels a unit and the 300 placed block sprites.
inline void AddSpriteField(Scene& scene, const std::shared_ptr<Texture>& texture) {
    Node* cameraNode = scene.CreateNode("Main Camera");
    cameraNode->SetLocalPosition({0, 0, -10});
    cameraNode->AddComponent<Camera>()->SetOrthographicSize(kHeight / 200.0f);
    auto sprite = Sprite::Create(texture);
    for (int i = 0; i < kSprites; ++i) {
        const Placement p = Place(i);
        Node* node = scene.CreateNode("Block");
        node->SetLocalPosition({(p.x - kWidth / 2.0f) / 100, (p.y - kHeight / 2.0f) / 100, 0});
        node->SetLocalRotation(p.degrees);
        auto* renderer = node->AddComponent<SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetColor(p.color);
    }
}

}  // namespace qv::bench
