#include "share/CaptureScreen.h"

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
    auto target = RenderTexture::Create(w, h);
    const auto previous = camera.TargetTexture();
    camera.SetTargetTexture(target);
    camera.Render();
    auto texture = Texture::Create(w, h, TextureFormat::RGB24);
    texture->ReadPixels({static_cast<int>(rect.x), static_cast<int>(rect.y), w, h}, 0, 0, target.get());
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
