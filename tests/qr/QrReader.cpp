/*
 * Converts a picture to grey and has libzbar search it for QR codes, collecting the decoded bytes
 * as strings. An empty picture, a failed scan and a picture without codes give the same empty
 * result.
 */
#include "qr/QrReader.h"

#include <zbar.h>

#include <memory>

using namespace zbar;  // in C++ the C interface lives in namespace zbar

namespace qv::test {

std::vector<std::string> ReadQrCodes(const Image& image) {
    if (image.Empty()) return {};
    // The reader wants 8-bit grey, one byte a pixel, top row first.
    std::vector<unsigned char> grey(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < grey.size(); ++i) {
        const uint8_t* p = &image.rgba[i * 4];
        // The weights add up to 1000, so white stays 255 and the result fits a byte.
        grey[i] = static_cast<unsigned char>((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000);
    }
    std::unique_ptr<zbar_image_scanner_t, decltype(&zbar_image_scanner_destroy)> scanner(zbar_image_scanner_create(),
                                                                                         &zbar_image_scanner_destroy);
    // Switches off all symbol types first, so that a barcode-like pattern is not reported beside
    // the QR codes.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    std::unique_ptr<zbar_image_t, decltype(&zbar_image_destroy)> picture(zbar_image_create(), &zbar_image_destroy);
    zbar_image_set_format(picture.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(picture.get(), static_cast<unsigned>(image.width), static_cast<unsigned>(image.height));
    // Without a cleanup handler the buffer stays ours: `grey` must outlive `picture`, which its
    // earlier declaration ensures.
    zbar_image_set_data(picture.get(), grey.data(), grey.size(), nullptr);
    std::vector<std::string> texts;
    // Negative means failure, zero means nothing found.
    if (zbar_scan_image(scanner.get(), picture.get()) <= 0) return texts;
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(picture.get()); symbol; symbol = zbar_symbol_next(symbol))
        texts.emplace_back(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
    return texts;
}

}  // namespace qv::test
