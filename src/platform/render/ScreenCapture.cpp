/*
 * Copies a rectangle of the screen into a texture, either at once through the current renderer or
 * later through the current scene's render service.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/app/Log.h"
#include "platform/render/RenderService.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

namespace qv::ScreenCapture {

std::shared_ptr<Texture> CaptureRect(const RectI& rect, TextureFormat format) {
    if (!Renderer::Current()) {
        Log::Error("ScreenCapture.CaptureRect: no renderer");
        return nullptr;
    }
    // The texture is as large as the rectangle, so reading to (0, 0) fills it exactly.
    auto texture = Texture::Create(rect.width, rect.height, format);
    texture->ReadPixels(rect, 0, 0);
    texture->Apply();
    return texture;
}

bool CaptureRectAtEndOfFrame(const RectI& rect, std::function<void(std::shared_ptr<Texture>)> done) {
    Scene* scene = Scene::Current();
    RenderService* service = scene ? scene->GetService<RenderService>() : nullptr;
    if (!service) {
        // `done` is dropped uncalled here, so a caller waiting for it must check the result.
        Log::Error("ScreenCapture.CaptureRectAtEndOfFrame: the scene has no render service");
        return false;
    }
    service->CaptureAtEndOfFrame(rect, std::move(done));
    return true;
}

}  // namespace qv::ScreenCapture
