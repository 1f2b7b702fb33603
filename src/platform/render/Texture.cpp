/*
 * Carries a picture through three forms: encoded bytes, CPU pixels and a GPU copy. Loaders either
 * decode at once or keep just the size and a source, which Decode turns into pixels when something
 * asks for them. Edits first go through TakeOwnershipOfPixels, which drops that source so a later
 * decode cannot overwrite them. PrepareForDrawing compares m_revision, raised by Apply, with the
 * revision last uploaded, so pixel edits need an Apply before they show.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <system_error>

#include "platform/app/FileUtil.h"
#include "platform/app/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlBackend.h"

namespace qv {

// New pixels start with alpha 0, so an RGB24 texture has its alpha bytes raised before anyone can
// read them.
Texture::Texture(int width, int height, TextureFormat format) : m_image(width, height), m_format(format) {
    ForceOpaque();
}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format) {
    return std::make_shared<Texture>(width, height, format);
}

std::shared_ptr<Texture> Texture::FromImage(Image image, std::string name) {
    auto texture = std::make_shared<Texture>(0, 0);
    texture->SetImage(std::move(image));
    texture->m_name = std::move(name);
    return texture;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& path) {
    std::error_code ec;
    std::optional<std::string> bytes;
    // The error_code overload reports a bad path without throwing. A missing file or a directory
    // leaves `bytes` empty and ends at the placeholder, just as a failed read does.
    if (std::filesystem::is_regular_file(path, ec)) bytes = ReadWholeFile(path);
    if (!bytes) {
        Log::Error("Texture.LoadFile: cannot read '" + path.string() + "'; showing the placeholder");
        auto texture = FromImage(PlaceholderImage(), path.filename().string());
        texture->m_placeholder = true;
        return texture;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    return LoadBytes({data, bytes->size()}, path.string());
}

std::shared_ptr<Texture> Texture::LoadBytes(std::span<const uint8_t> bytes, std::string name) {
    auto texture = std::make_shared<Texture>(0, 0);
    // The name is set before decoding because LoadImage puts it in its error line.
    texture->m_name = std::move(name);
    texture->LoadImage(bytes);
    return texture;
}

namespace {

/// Width and height from a PNG's IHDR chunk; false when the bytes do not start like a PNG.
bool ReadPngSize(std::span<const uint8_t> bytes, int& width, int& height) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test comes first because the code below reads up to byte 23: width at 16 to 19,
    // height at 20 to 23.
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) return false;
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return false;
    // Most significant byte first: 0, 0, 1, 44 gives 256 + 44 = 300. Widening to uint32_t before
    // the shift keeps a high top byte out of an int's sign bit.
    const auto bigEndian = [&](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
               uint32_t{bytes[at + 3]};
    };
    constexpr uint32_t kLargest = 1u << 16;  // far beyond any texture the renderer takes
    const uint32_t w = bigEndian(16), h = bigEndian(20);
    // With both sizes between 1 and 65536 the casts to int cannot overflow. A refusal leaves the
    // outputs untouched and sends the callers to a full decode.
    if (w == 0 || h == 0 || w > kLargest || h > kLargest) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

std::shared_ptr<Texture> Texture::LoadEncoded(std::vector<uint8_t> bytes, std::string name) {
    int width = 0, height = 0;
    if (!ReadPngSize(bytes, width, height)) return LoadBytes(bytes, std::move(name));
    auto texture = std::make_shared<Texture>(0, 0);
    texture->m_name = std::move(name);
    // A size with no pixels is the waiting state: Width and Height can answer already, while the
    // empty rgba tells Decode that there is work left.
    texture->m_image.width = width;
    texture->m_image.height = height;
    texture->m_encoded = std::move(bytes);
    return texture;
}

std::shared_ptr<Texture> Texture::LoadDeferred(std::span<const uint8_t> header, EncodedReader read,
                                               std::string name) {
    int width = 0, height = 0;
    if (!read || !ReadPngSize(header, width, height)) {
        // Without a reader, `header` is all there is, so it is decoded as if it were the whole
        // picture.
        const std::vector<uint8_t> bytes = read ? read() : std::vector<uint8_t>(header.begin(), header.end());
        return LoadBytes(bytes, std::move(name));
    }
    auto texture = std::make_shared<Texture>(0, 0);
    texture->m_name = std::move(name);
    texture->m_image.width = width;
    texture->m_image.height = height;
    texture->m_reader = std::move(read);
    return texture;
}

// Does nothing when pixels are present or there is no source to make them from, so callers can run
// it before every access. Held bytes take precedence over the reader. It leaves m_revision alone,
// because decoding for a read is not a change to upload.
void Texture::Decode() const {
    if (!m_image.rgba.empty() || (m_encoded.empty() && !m_reader)) return;
    // A deferred texture reads its PNG for this decode only; the reader stays the one copy.
    const std::vector<uint8_t> fetched = m_encoded.empty() ? m_reader() : std::vector<uint8_t>{};
    const std::vector<uint8_t>& bytes = m_encoded.empty() ? fetched : m_encoded;
    std::string error;
    auto decoded = DecodeImage(bytes, &error);
    if (!decoded) {
        Log::Error("Texture.LoadImage: '" + m_name + "' is " + error + "; showing the placeholder");
        m_image = PlaceholderImage();
        m_placeholder = true;
        // Dropping the source makes the placeholder final: the same bad picture is not fetched,
        // decoded and logged again on later calls.
        m_encoded.clear();
        m_reader = nullptr;
    } else {
        m_image = std::move(*decoded);
    }
    if (m_format == TextureFormat::RGB24)
        for (size_t i = 3; i < m_image.rgba.size(); i += 4) m_image.rgba[i] = 255;
}

// Decode has to run before the source is cleared, or a waiting texture would lose its picture.
// Afterwards the CPU pixels are the original, and PrepareForDrawing no longer discards them after
// an upload.
void Texture::TakeOwnershipOfPixels() {
    Decode();
    m_encoded.clear();
    m_encoded.shrink_to_fit();
    m_reader = nullptr;
}

std::shared_ptr<Texture> Texture::Placeholder() {
    // Built on the first call and then shared by every caller, so a change made through one
    // pointer shows for all of them.
    static const std::shared_ptr<Texture> placeholder = [] {
        auto texture = FromImage(PlaceholderImage(), "placeholder");
        texture->m_placeholder = true;
        texture->SetFilter(FilterMode::Point);
        return texture;
    }();
    return placeholder;
}

bool Texture::LoadImage(std::span<const uint8_t> bytes) {
    std::string error;
    auto decoded = DecodeImage(bytes, &error);
    if (!decoded) {
        Log::Error("Texture.LoadImage: '" + m_name + "' is " + error + "; showing the placeholder");
        SetImage(PlaceholderImage());
        // Must follow SetImage, which clears the flag.
        m_placeholder = true;
        return false;
    }
    SetImage(std::move(*decoded));
    return true;
}

// Takes effect on an existing GPU copy at once, without Apply. If there is none yet,
// PrepareForDrawing sets the stored filter when it creates one.
void Texture::SetFilter(FilterMode filter) {
    m_filter = filter;
    if (m_gpu && m_gpu->Valid())
        SDL_SetTextureScaleMode(m_gpu->sdl, filter == FilterMode::Point ? SDL_ScaleModeNearest
                                                                        : SDL_ScaleModeLinear);
}

// ---- pixels ------------------------------------------------------------------------------------

Color32 Texture::GetPixel(int x, int y) const {
    Decode();
    // Returning here also protects the clamps: a width of 0 would give them the range 0 to -1,
    // which std::clamp does not allow.
    if (m_image.Empty()) return {};
    x = std::clamp(x, 0, m_image.width - 1);
    y = std::clamp(y, 0, m_image.height - 1);
    // Rows are stored from the top, so y is turned over: in a texture 4 high, y = 0 reads stored
    // row 3.
    return m_image.AtTop(x, m_image.height - 1 - y);
}

void Texture::SetPixel(int x, int y, Color32 color) {
    TakeOwnershipOfPixels();
    if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height) return;
    if (m_format == TextureFormat::RGB24) color.a = 255;
    m_image.SetAtTop(x, m_image.height - 1 - y, color);
}

std::vector<Color32> Texture::GetPixels32() const {
    Decode();
    std::vector<Color32> out;
    out.reserve(static_cast<size_t>(m_image.width) * m_image.height);
    for (int y = 0; y < m_image.height; ++y)
        for (int x = 0; x < m_image.width; ++x) out.push_back(m_image.AtTop(x, m_image.height - 1 - y));
    return out;
}

bool Texture::SetPixels32(std::span<const Color32> pixels) {
    TakeOwnershipOfPixels();
    // The count must match exactly, and it is checked before the first write, so a refused call
    // changes no pixel.
    if (pixels.size() != static_cast<size_t>(m_image.width) * m_image.height) {
        Log::Error("Texture.SetPixels32: '" + m_name + "' needs " +
                   std::to_string(m_image.width * m_image.height) + " pixels, got " +
                   std::to_string(pixels.size()));
        return false;
    }
    size_t i = 0;
    // Walks x fastest, from the bottom row up: at width 3, pixels[4] lands at x = 1, y = 1.
    for (int y = 0; y < m_image.height; ++y)
        for (int x = 0; x < m_image.width; ++x) SetPixel(x, y, pixels[i++]);
    return true;
}

// The old pixels are thrown away, so the source is dropped without decoding it. Unlike SetImage,
// this leaves the Apply to the caller.
void Texture::Reinitialize(int width, int height) {
    m_encoded.clear();
    m_reader = nullptr;
    m_image = Image(width, height);
    m_placeholder = false;
    ForceOpaque();
}

void Texture::ReadPixels(const RectI& rect, int destX, int destY, RenderTexture* source) {
    Renderer* renderer = Renderer::Current();
    if (!renderer) {
        Log::Error("Texture.ReadPixels: no renderer to read from");
        return;
    }
    const Image read = renderer->ReadPixels(rect, source);
    for (int row = 0; row < read.height; ++row) {
        // For 10 rows read to destY = 5, row 0 goes to y = 14 and row 9 to y = 5.
        const int y = destY + read.height - 1 - row;  // read is top row first
        // SetPixel ignores positions outside the texture, which does the clipping, and keeps RGB24
        // pixels opaque.
        for (int x = 0; x < read.width; ++x) SetPixel(destX + x, y, read.AtTop(x, row));
    }
}

// Replaces the whole state: source, pixels and placeholder flag. Callers that pass in the
// placeholder picture therefore set m_placeholder afterwards.
void Texture::SetImage(Image image) {
    m_encoded.clear();
    m_reader = nullptr;
    m_image = std::move(image);
    m_placeholder = false;
    ForceOpaque();
    Apply();
}

void Texture::ForceOpaque() {
    if (m_format != TextureFormat::RGB24) return;
    // Four bytes per pixel with alpha last, so this touches bytes 3, 7, 11 and so on.
    for (size_t i = 3; i < m_image.rgba.size(); i += 4) m_image.rgba[i] = 255;
}

// ---- encoding ----------------------------------------------------------------------------------

std::string Texture::EncodeToPNG() const {
    Decode();
    std::string error;
    auto bytes = EncodePng(m_image, &error);
    if (!bytes) Log::Error("Texture.EncodeToPNG: '" + m_name + "': " + error);
    return bytes.value_or(std::string());
}

std::string Texture::EncodeToJPG(int quality) const {
    Decode();
    std::string error;
    auto bytes = EncodeJpeg(m_image, quality, &error);
    if (!bytes) Log::Error("Texture.EncodeToJPG: '" + m_name + "': " + error);
    return bytes.value_or(std::string());
}

bool Texture::SavePNG(const std::filesystem::path& path) const {
    const std::string bytes = EncodeToPNG();
    // Empty bytes mean that encoding failed. No write is tried then, so a file already at the path
    // stays as it was.
    return !bytes.empty() && WriteFileAtomically(path, bytes);
}

bool Texture::SaveJPG(const std::filesystem::path& path, int quality) const {
    const std::string bytes = EncodeToJPG(quality);
    return !bytes.empty() && WriteFileAtomically(path, bytes);
}

// ---- GPU ---------------------------------------------------------------------------------------

detail::GpuTexture* Texture::PrepareForDrawing() const {
    detail::RendererBackend* backend = detail::CurrentBackend();
    if (!backend || m_image.Empty()) return nullptr;
    if (m_gpu && m_gpu->Valid() && m_gpu->uploadedRevision == m_revision && m_gpu->width == m_image.width &&
        m_gpu->height == m_image.height)
        return m_gpu.get();  // up to date: the pixels are not needed (and may be encoded only)
    Decode();
    if (!m_gpu) m_gpu = std::make_unique<detail::GpuTexture>();
    detail::GpuTexture& gpu = *m_gpu;
    // Only a missing copy or a new size needs a new GPU texture; changed pixels alone are uploaded
    // into the existing one.
    if (!gpu.Valid() || gpu.width != m_image.width || gpu.height != m_image.height) {
        const int limit = backend->maxTextureSize;
        std::string error;
        // A limit of 0 or less skips this test and leaves the verdict to Create.
        if (limit > 0 && (m_image.width > limit || m_image.height > limit)) {
            error = "larger than the renderer's " + std::to_string(limit) + " pixels";
        } else if (gpu.Create(*backend, m_image.width, m_image.height, SDL_TEXTUREACCESS_STATIC, error)) {
            SDL_SetTextureScaleMode(gpu.sdl, m_filter == FilterMode::Point ? SDL_ScaleModeNearest
                                                                           : SDL_ScaleModeLinear);
            // A success rearms the log, so a later failure is reported again.
            m_gpuFailureLogged = false;
        }
        if (!error.empty()) {
            // Drawing may retry this every frame; the flag keeps a lasting failure to one line.
            if (!m_gpuFailureLogged)
                Log::Error("Texture: '" + m_name + "' (" + std::to_string(m_image.width) + "x" +
                           std::to_string(m_image.height) + ") cannot be drawn: " + error +
                           "; showing the placeholder");
            m_gpuFailureLogged = true;
            return nullptr;
        }
    }
    if (gpu.uploadedRevision != m_revision) {
        // The last argument is the length of a row in bytes: 300 pixels take 1200.
        SDL_UpdateTexture(gpu.sdl, nullptr, m_image.rgba.data(), m_image.width * 4);
        gpu.uploadedRevision = m_revision;
        // A picture that can be decoded again (from its bytes or its reader) keeps only its
        // GPU copy.
        if (!m_encoded.empty() || m_reader) std::vector<uint8_t>().swap(m_image.rgba);
    }
    return &gpu;
}

}  // namespace qv
