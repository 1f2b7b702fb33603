#pragma once
// Image: RGBA pixels in memory, and the PNG/JPEG codec over SDL2_image.
//
// Rows are stored from the TOP row down (the order image files and SDL use); the Texture API
// above it speaks in bottom-left coordinates. The codec never throws: bad data gives an empty
// result and the reason in `error`.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace qv {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  ///< width * height * 4 bytes, top row first

    Image() = default;
    /// Transparent black pixels of the given size (sizes below 0 count as 0).
    Image(int w, int h);
    bool Empty() const { return width <= 0 || height <= 0; }
    /// Pixel at (x, y) counted from the TOP-left; no bounds check.
    Color32 AtTop(int x, int yFromTop) const;
    void SetAtTop(int x, int yFromTop, Color32 c);
};

/// Decodes PNG or JPEG bytes (anything SDL2_image reads). Nothing, with `error`, when it can't.
std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
/// Encodes as PNG with its alpha channel. Nothing, with `error`, when encoding fails.
std::optional<std::string> EncodePng(const Image& image, std::string* error = nullptr);
/// Encodes as JPEG; `quality` 1..100 (clamped). Alpha is dropped.
std::optional<std::string> EncodeJpeg(const Image& image, int quality, std::string* error = nullptr);

/// The picture shown where an image is missing or broken: a magenta and black checker board
/// of 8-pixel squares, impossible to mistake for real art.
Image PlaceholderImage(int size = 64);

}  // namespace qv
