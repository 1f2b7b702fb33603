#pragma once
// Texture: an image the game can read and change on the CPU and draw on the GPU.
//
// Pixels are addressed with (0, 0) at the BOTTOM-LEFT; GetPixels32/SetPixels32 go row by row
// from the bottom. Changes reach the screen after Apply(). Loading never fails loudly: a
// missing file or an image that cannot be decoded gives one log line and the magenta checker
// placeholder, so the problem is visible and the game goes on.
//
// Shared through std::shared_ptr (sprites hold their texture). Main thread only.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TextureSource.h"

namespace qv {

class RenderTexture;

enum class TextureFormat {
    RGBA32,  ///< 8 bits per channel with alpha
    RGB24,   ///< 8 bits per channel, every pixel opaque
};

enum class FilterMode {
    Point,     ///< nearest pixel (pixel art, exact test pictures)
    Bilinear,  ///< smooth when scaled (the default)
};

class Texture : public TextureSource {
public:
    /// Transparent black pixels (opaque black for RGB24).
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    ~Texture() override;

    static std::shared_ptr<Texture> Create(int width, int height,
                                           TextureFormat format = TextureFormat::RGBA32);
    static std::shared_ptr<Texture> FromImage(Image image, std::string name = {});
    /// A PNG or JPEG file; the placeholder, logged, when it is missing or cannot be decoded.
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& path);
    /// Encoded bytes; the placeholder, logged with `name`, when they cannot be decoded.
    static std::shared_ptr<Texture> LoadBytes(std::span<const uint8_t> bytes, std::string name);
    /// The shared placeholder texture (64 x 64 magenta and black checker).
    static std::shared_ptr<Texture> Placeholder();

    /// Replaces size and pixels with the decoded bytes and applies them. On bad data: false,
    /// one log line, and the placeholder picture instead.
    bool LoadImage(std::span<const uint8_t> bytes);
    /// True after a failed load: it shows the placeholder.
    bool IsPlaceholder() const { return m_placeholder; }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int Width() const override { return m_image.width; }
    int Height() const override { return m_image.height; }
    TextureFormat Format() const { return m_format; }
    FilterMode Filter() const { return m_filter; }
    void SetFilter(FilterMode filter);

    // ---- pixels (bottom-left origin) ----------------------------------------------------------
    /// Outside the texture: the nearest edge pixel (an empty texture reads transparent).
    Color32 GetPixel(int x, int y) const;
    /// Outside the texture: ignored.
    void SetPixel(int x, int y, Color32 color);
    /// Every pixel, bottom row first.
    std::vector<Color32> GetPixels32() const;
    /// Every pixel, bottom row first; refused (logged) unless there are Width() * Height().
    bool SetPixels32(std::span<const Color32> pixels);
    /// Resizes to transparent black pixels.
    void Reinitialize(int width, int height);
    /// Copies `rect` of `source` (null: the screen) into this texture at (destX, destY),
    /// clipped to the texture. Logged and ignored when there is no renderer.
    void ReadPixels(const RectI& rect, int destX, int destY, RenderTexture* source = nullptr);
    /// Makes the changes so far visible on the GPU.
    void Apply() { ++m_revision; }
    /// The pixels as stored: top row first.
    const Image& Pixels() const { return m_image; }
    /// Replaces every pixel (top row first) and applies.
    void SetImage(Image image);

    // ---- encoding -----------------------------------------------------------------------------
    /// PNG bytes; empty (logged) when encoding fails.
    std::string EncodeToPNG() const;
    /// JPEG bytes at `quality` 1..100; empty (logged) when encoding fails.
    std::string EncodeToJPG(int quality = 75) const;
    /// Writes the PNG or JPEG atomically (temporary name, then rename). False, logged, on failure.
    bool SavePNG(const std::filesystem::path& path) const;
    bool SaveJPG(const std::filesystem::path& path, int quality = 75) const;

    detail::GpuTexture* PrepareForDrawing() const override;

private:
    void ForceOpaque();

    Image m_image;
    TextureFormat m_format;
    FilterMode m_filter = FilterMode::Bilinear;
    std::string m_name;
    bool m_placeholder = false;
    uint64_t m_revision = 1;
    mutable std::unique_ptr<detail::GpuTexture> m_gpu;
    mutable bool m_gpuFailureLogged = false;
};

}  // namespace qv
