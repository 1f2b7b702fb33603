#pragma once
// Rewrites a PNG so the game decodes it quickly: the same pixels, colour type and depth, every
// row stored unfiltered. Undoing the row filters (Paeth above all) is most of a PNG's decode
// time; unfiltered rows decode in well under half of it for a few percent more bytes, and the
// pictures are read once, at start-up or when a screen first shows them.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qv::png {

/// The picture in `encoded` as unfiltered PNG bytes; nothing when libpng cannot read it or it is
/// not 8-bit grey, grey+alpha, RGB or RGBA (the forms the generators write).
std::optional<std::vector<uint8_t>> Unfiltered(std::span<const uint8_t> encoded);

}  // namespace qv::png
