#pragma once
// QrReader: reads QR codes back out of a picture with a real reader (libzbar), so the tests
// check what a phone's camera would see rather than what the encoder meant.

#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace qv::test {

/// The texts of every QR code found in `image` (any size and place), in the reader's order.
std::vector<std::string> ReadQrCodes(const Image& image);

}  // namespace qv::test
