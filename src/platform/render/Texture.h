#pragma once
// Texture: an image the game can read and change on the CPU and draw on the GPU.
//
// A texture read with LoadEncoded keeps its PNG bytes and decodes them only when its pixels are
// first needed (drawn, read or changed); once its GPU copy is made it lets go of the decoded
// pixels again and decodes anew if they are wanted later, until something changes them. So the
// many pictures of the packages cost their compressed size until they are shown, and their GPU
// copy after that. A texture made with LoadDeferred does not even hold the PNG: it knows its
// size from the header and asks its reader for the bytes each time it decodes, so a package's
// pictures cost nothing until one is shown.
//
// Pixels are addressed with (0, 0) at the BOTTOM-LEFT; GetPixels32/SetPixels32 go row by row
// from the bottom. Changes reach the screen after Apply(). Loading never fails loudly: a
// missing file or an image that cannot be decoded gives one log line and the magenta checker
// placeholder, so the problem is visible and the game goes on.
//
// Shared through std::shared_ptr (sprites hold their texture). Main thread only.

#include <filesystem>
#include <functional>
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
    /// PNG bytes decoded on first use (see above); the size comes from the PNG header. Bytes
    /// without a readable PNG header are decoded at once, as LoadBytes does.
    static std::shared_ptr<Texture> LoadEncoded(std::vector<uint8_t> bytes, std::string name);
    /// Gives the whole PNG on demand; empty when it cannot be read any more.
    using EncodedReader = std::function<std::vector<uint8_t>()>;
    /// A PNG whose first bytes are `header` (at least its first 24 bytes: the signature and the
    /// size), read with `read` when the pixels are first needed. A header that is not a PNG's
    /// reads the whole file at once and decodes it as LoadBytes does.
    static std::shared_ptr<Texture> LoadDeferred(std::span<const uint8_t> header, EncodedReader read,
                                                 std::string name);
    /// Bytes of a PNG's start that LoadDeferred needs to know the size.
    static constexpr size_t kPngHeaderBytes = 24;
    /// The shared placeholder texture (64 x 64 magenta and black checker).
    static std::shared_ptr<Texture> Placeholder();

    /// Replaces size and pixels with the decoded bytes and applies them. On bad data: false,
    /// one log line, and the placeholder picture instead.
    bool LoadImage(std::span<const uint8_t> bytes);
    /// True after a failed load: it shows the placeholder.
    bool IsPlaceholder() const {
        Decode();
        return m_placeholder;
    }
    /// True while the pixels exist only as encoded bytes (nothing has needed them yet, or the
    /// GPU copy has been made from them).
    bool PixelsEncoded() const { return (!m_encoded.empty() || m_reader) && m_image.rgba.empty(); }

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
    const Image& Pixels() const {
        Decode();
        return m_image;
    }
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
    /// Makes the pixels from the encoded bytes when they are not there (a deferred texture).
    void Decode() const;
    /// The pixels are about to change: decoded first, then the encoded bytes no longer match.
    void TakeOwnershipOfPixels();

    // The decoded pixels and the placeholder flag are filled in on demand from m_encoded, also
    // by const readers: they are a cache of the encoded picture until it is changed.
    mutable Image m_image;
    TextureFormat m_format;
    FilterMode m_filter = FilterMode::Bilinear;
    std::string m_name;
    mutable bool m_placeholder = false;
    /// The PNG the pixels come from; empty once the pixels are the texture's own.
    mutable std::vector<uint8_t> m_encoded;
    /// Where a deferred texture's PNG comes from (instead of m_encoded); empty otherwise.
    mutable EncodedReader m_reader;
    uint64_t m_revision = 1;
    mutable std::unique_ptr<detail::GpuTexture> m_gpu;
    mutable bool m_gpuFailureLogged = false;
};

}  // namespace qv
