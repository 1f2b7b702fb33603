#pragma once
// ScreenCapture: reading what has been drawn on the screen into a texture.

#include <functional>
#include <memory>

#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"

namespace qv::ScreenCapture {

/// A texture of `rect` of the screen as drawn so far this frame (after the render step: the
/// whole frame). Null, logged, without a renderer.
std::shared_ptr<Texture> CaptureRect(const RectI& rect, TextureFormat format = TextureFormat::RGBA32);

/// Reads `rect` at the end of the current frame, after every camera and overlay, and calls
/// `done` with it. False, logged, when the current scene has no render service.
bool CaptureRectAtEndOfFrame(const RectI& rect, std::function<void(std::shared_ptr<Texture>)> done);

}  // namespace qv::ScreenCapture
