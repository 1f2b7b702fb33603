/*
 * Makes a render texture's GPU side on demand: Create and the renderer's drawing both go through
 * PrepareForDrawing, which returns the live target, builds a new one, or gives null.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "platform/app/Log.h"
#include "platform/render/SdlBackend.h"

namespace qv {

RenderTexture::RenderTexture(int width, int height)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)) {}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Create() { return PrepareForDrawing() != nullptr; }

bool RenderTexture::IsCreated() const { return m_gpu && m_gpu->Valid(); }

void RenderTexture::Release() {
    // The GpuTexture object itself stays, so the next PrepareForDrawing fills it again instead of
    // allocating another.
    if (m_gpu) m_gpu->Release();
}

detail::GpuTexture* RenderTexture::PrepareForDrawing() const {
    if (IsCreated()) return m_gpu.get();
    detail::RendererBackend* backend = detail::CurrentBackend();
    std::string error = "no renderer";
    if (backend) {
        if (!m_gpu) m_gpu = std::make_unique<detail::GpuTexture>();
        if (m_gpu->Create(*backend, m_width, m_height, SDL_TEXTUREACCESS_TARGET, error)) {
            // Start transparent black. Uploading zeros needs no switch of the render target
            // (which would drop the clip of whatever is being drawn).
            const std::vector<uint8_t> zeros(static_cast<size_t>(m_width) * m_height * 4, 0);
            SDL_UpdateTexture(m_gpu->sdl, nullptr, zeros.data(), m_width * 4);
            // Success re-arms the log: if the target is released and a later attempt fails, that
            // new failure is reported once as well.
            m_failureLogged = false;
            return m_gpu.get();
        }
    }
    if (!m_failureLogged)
        Log::Error("RenderTexture: cannot make a " + std::to_string(m_width) + "x" +
                   std::to_string(m_height) + " target: " + error);
    m_failureLogged = true;
    return nullptr;
}

}  // namespace qv
