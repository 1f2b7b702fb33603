#include "platform/sdk/QrEncoder.h"

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace qv {

std::optional<QrSymbol> EncodeQr(std::string_view text, std::string* error) {
    if (text.empty()) {
        if (error) *error = "the text is empty";
        return std::nullopt;
    }
    std::unique_ptr<QRinput, decltype(&QRinput_free)> input(QRinput_new2(0, QR_ECLEVEL_M), &QRinput_free);
    // ECI 26 tells readers the bytes are UTF-8; without it many read them as Shift JIS.
    constexpr unsigned kUtf8Eci = 26;
    const bool filled = input && QRinput_appendECIheader(input.get(), kUtf8Eci) == 0 &&
                        QRinput_append(input.get(), QR_MODE_8, static_cast<int>(text.size()),
                                       reinterpret_cast<const unsigned char*>(text.data())) == 0;
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(filled ? QRcode_encodeInput(input.get()) : nullptr,
                                                          &QRcode_free);
    if (!code) {
        if (error) *error = std::string("the encoder refused the text: ") + std::strerror(errno);
        return std::nullopt;
    }
    QrSymbol symbol;
    symbol.size = code->width;
    symbol.dark.resize(static_cast<size_t>(code->width) * code->width);
    // Bit 0 of each module byte is its colour (1 = dark); the other bits say what the module is.
    for (size_t i = 0; i < symbol.dark.size(); ++i) symbol.dark[i] = (code->data[i] & 1) != 0;
    return symbol;
}

}  // namespace qv
