/*
 * Turns text into a black-on-white pixel picture and wraps it in a texture. Encode gets the symbol
 * from the encoder, picks the largest whole module size that fits and paints the dark modules over
 * a light ground. An empty vector is its sign of failure, which ShowCode passes on as null.
 */
#include "share/QRcodeHelper.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/render/Texture.h"
#include "platform/sdk/QrEncoder.h"

namespace qv::QRcodeHelper {

namespace {
/// Light modules a reader needs around the code.
constexpr int kQuietZone = 4;
/// Smaller modules are too fine for a phone's camera to read off a printed or shown card.
constexpr int kMinPixelsPerModule = 2;
constexpr Color32 kDark{0, 0, 0, 255};
constexpr Color32 kLight{255, 255, 255, 255};
}  // namespace

std::vector<Color32> Encode(const std::string& textForEncoding, int width, int height) {
    std::string error;
    const auto symbol = EncodeQr(textForEncoding, &error);
    if (!symbol) {
        Log::Warning("QRcodeHelper.Encode: no code for \"" + textForEncoding + "\": " + error);
        return {};
    }
    const int modules = symbol->size + 2 * kQuietZone;
    // The smaller side decides. A symbol of 25 modules is 33 with its margins, so 190 pixels give
    // 5 per module. A zero or negative side gives less than the minimum and ends below, before the
    // buffer is sized.
    const int pixelsPerModule = std::min(width, height) / modules;
    if (pixelsPerModule < kMinPixelsPerModule) {
        Log::Warning("QRcodeHelper.Encode: a code of " + std::to_string(modules) + " modules does not fit in " +
                     std::to_string(width) + "x" + std::to_string(height) + " pixels");
        return {};
    }
    std::vector<Color32> pixels(static_cast<size_t>(width) * height, kLight);
    const int side = symbol->size * pixelsPerModule;
    // The pixels left over surround the code: 25 modules at 5 pixels make 125, so (190 - 125) / 2
    // = 32 stay free on the left, more than the 20 the quiet zone needs.
    const int left = (width - side) / 2, top = (height - side) / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (symbol->DarkAt(x / pixelsPerModule, y / pixelsPerModule)) {
                const int row = height - 1 - (top + y);  // bottom row first
                pixels[static_cast<size_t>(row) * width + left + x] = kDark;
            }
    return pixels;
}

std::shared_ptr<Texture> ShowCode(const std::string& url_Code) {
    if (url_Code.empty()) return nullptr;
    const auto pixels = Encode(url_Code, kCodeSide, kCodeSide);
    if (pixels.empty()) return nullptr;
    auto texture = Texture::Create(kCodeSide, kCodeSide, TextureFormat::RGB24);
    texture->SetName("qrcode");
    // Sharp module edges when the card scales the picture.
    texture->SetFilter(FilterMode::Point);
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

}  // namespace qv::QRcodeHelper
