#pragma once
// RenderTexture: an off-screen target a camera (or any drawing) renders into, and that can be
// drawn like a texture or read back. Its GPU side is made on first use (or by Create) and
// starts transparent black. Shared through std::shared_ptr; main thread only.

#include <memory>

#include "platform/render/TextureSource.h"

namespace qv {

class RenderTexture : public TextureSource {
public:
    /// Sizes below 1 become 1.
    RenderTexture(int width, int height);
    ~RenderTexture() override;
    static std::shared_ptr<RenderTexture> Create(int width, int height) {
        return std::make_shared<RenderTexture>(width, height);
    }

    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    /// Makes the GPU target now; false (logged once) when there is no renderer or it refuses.
    bool Create();
    bool IsCreated() const;
    /// Frees the GPU target; the next use makes a fresh, cleared one.
    void Release();

    detail::GpuTexture* PrepareForDrawing() const override;

private:
    int m_width;
    int m_height;
    mutable std::unique_ptr<detail::GpuTexture> m_gpu;
    mutable bool m_failureLogged = false;
};

}  // namespace qv
