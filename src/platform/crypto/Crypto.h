#pragma once
// Digests, DES and Base64 for the game, on Nettle. Bytes in, bytes out; the game's text helpers
// (hexadecimal digests, keys from text) sit above this in net/.

#include <array>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv::crypto {

/// A refused cipher operation: a weak key, a damaged or wrongly padded cipher text.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Text that is not Base64.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using DesBlock = std::array<std::uint8_t, 8>;

std::string Md5(std::string_view bytes);
std::string Md5(std::istream& stream);
std::string Sha1(std::string_view bytes);
std::string Sha1(std::istream& stream);

/// DES in CBC mode with PKCS #7 padding. A weak key throws CryptoError; decryption of a text
/// whose length is not whole blocks or whose padding is wrong throws CryptoError.
std::string DesCbcEncrypt(const DesBlock& key, const DesBlock& iv, std::string_view plain);
std::string DesCbcDecrypt(const DesBlock& key, const DesBlock& iv, std::string_view cipher);

/// Standard Base64 with '=' padding. Decoding skips white space and throws FormatError on
/// anything else that is not Base64, or on missing padding.
std::string Base64Encode(std::string_view bytes);
std::string Base64Decode(std::string_view text);

}  // namespace qv::crypto
