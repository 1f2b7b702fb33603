/*
 * Renders a camera once into a temporary target and turns the pixels read back into a sprite. The
 * checks for an empty rectangle and a missing renderer come before the camera is touched; after
 * them its target and rectangle are switched for one render and put back. KeptRect then decides
 * which rows of the texture the sprite shows.
 */
#include "share/CaptureScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/app/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace qv::CaptureScreen {

RectF KeptRect(int width, int height, float fraction) {
    if (fraction >= 1) return {0, 0, static_cast<float>(width), static_cast<float>(height)};
    // With height 1000 and fraction 0.5 this is 500 - 4 = 496 rows, from row 2 up to 498. A result
    // below zero becomes 0, which CaptureSprite treats as nothing kept.
    const int kept = static_cast<int>(static_cast<float>(height) * fraction) - 4;
    return {0, 2, static_cast<float>(width), static_cast<float>(kept > 0 ? kept : 0)};
}

std::shared_ptr<Sprite> CaptureSprite(Camera& camera, const RectF& rect, float height) {
    const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
    if (w <= 0 || h <= 0) {
        Log::Warning("CaptureScreen.CaptureSprite: the rectangle " + std::to_string(w) + "x" + std::to_string(h) +
                     " is empty; no picture");
        return nullptr;
    }
    if (!Renderer::Current()) {
        Log::Warning("CaptureScreen.CaptureSprite: nothing draws here (no renderer); no picture");
        return nullptr;
    }
    // Only the rows the sprite keeps are drawn and read: the target is that tall, and the
    // camera's rectangle is stretched by as much, so every kept pixel is the same.
    const int rows = height < 1 ? std::min(h, static_cast<int>(std::ceil(static_cast<float>(h) * height)) + 1) : h;
    // For h = 1000 and height = 0.5, rows is 501 and stretch is 1000 / 501. The camera's rectangle
    // is a fraction of its target, so its height in pixels stays view.height * 1000.
    const float stretch = static_cast<float>(h) / static_cast<float>(rows);
    const RectF view = camera.Rect();
    auto target = RenderTexture::Create(w, rows);
    const auto previous = camera.TargetTexture();
    camera.SetTargetTexture(target);
    camera.SetRect({view.x, view.y * stretch, view.width, view.height * stretch});
    camera.Render();
    camera.SetRect(view);
    auto texture = Texture::Create(w, rows, TextureFormat::RGB24);
    texture->ReadPixels({static_cast<int>(rect.x), static_cast<int>(rect.y), w, rows}, 0, 0, target.get());
    texture->Apply();
    camera.SetTargetTexture(previous);
    target->Release();
    const RectF kept = KeptRect(w, h, height);
    if (kept.height <= 0) {
        Log::Warning("CaptureScreen.CaptureSprite: a height fraction of " + std::to_string(height) +
                     " keeps nothing of the picture");
        return nullptr;
    }
    return Sprite::Create(std::move(texture), kept, {0, 0});
}

}  // namespace qv::CaptureScreen
