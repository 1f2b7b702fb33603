#pragma once
// QrEncoder: the platform's QR-code encoder (libqrencode). Text in, a square of modules out;
// drawing the modules into pixels is left to the caller. Thread-safe.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct QrSymbol {
    /// Modules per side (21 for version 1, 4 more per version).
    int size = 0;
    /// size * size flags, top row first: true where the module is dark.
    std::vector<bool> dark;

    bool DarkAt(int x, int yFromTop) const { return dark[static_cast<size_t>(yFromTop) * size + x]; }
};

/// The QR code of `text` as UTF-8 bytes, error correction level M, the smallest version that
/// holds it. Nothing, with the reason in `error`, for an empty text or one too long for a code.
std::optional<QrSymbol> EncodeQr(std::string_view text, std::string* error = nullptr);

}  // namespace qv
