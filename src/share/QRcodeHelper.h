#pragma once
// QRcodeHelper: QR code pictures for the share card, through the platform's QR encoder.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderTypes.h"

namespace qv {
class Texture;
}

namespace qv::QRcodeHelper {

/// Side of the pictures ShowCode makes, in pixels.
inline constexpr int kCodeSide = 190;

/// `width` x `height` colours, bottom row first (as Texture::SetPixels32 takes them): the code
/// of `textForEncoding` in black on white, with the quiet zone of 4 modules a reader needs,
/// each module a whole number of pixels (at least 2), centred. Empty (logged) when the text cannot be
/// encoded or the code does not fit.
std::vector<Color32> Encode(const std::string& textForEncoding, int width, int height);

/// A kCodeSide x kCodeSide texture of the code of `url_Code`; null for an empty text or one
/// that cannot be encoded.
std::shared_ptr<Texture> ShowCode(const std::string& url_Code);

}  // namespace qv::QRcodeHelper
