#pragma once
// TextureSource: anything the renderer can draw from, a Texture or a RenderTexture.

#include <memory>

namespace qv {

namespace detail {
class GpuTexture;
}

class TextureSource {
public:
    virtual ~TextureSource() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// Internal to the renderer: the GPU copy, made or refreshed for the current renderer.
    /// Null when there is no renderer or the copy cannot be made.
    virtual detail::GpuTexture* PrepareForDrawing() const = 0;
};

}  // namespace qv
