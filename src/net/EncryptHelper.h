#pragma once
// EncryptHelper: hexadecimal MD5 and SHA-1 digests with verification, and DES-CBC (PKCS #7) of
// text to Base64 and back. Errors are not caught here: a short or oversized key throws
// std::invalid_argument, text that is not Base64 crypto::FormatError, a wrong key or damaged
// cipher text crypto::CryptoError.

#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>

#include "platform/crypto/Crypto.h"

namespace qv {

/// How text becomes bytes before hashing.
enum class TextEncoding { Utf8, Utf16LE };

class EncryptHelper {
public:
    /// The initialisation vector of both DES directions; text encrypted with another value
    /// cannot be read back.
    static const crypto::DesBlock& IV();
    static void SetIV(const crypto::DesBlock& iv);

    static std::string MD5Encrypt(std::string_view input, TextEncoding encoding = TextEncoding::Utf8);
    static std::string MD5Encrypt(std::span<const std::uint8_t> input);
    static std::string MD5Encrypt(std::istream& input);
    static bool MD5Verify(std::string_view input, std::string_view hash, TextEncoding encoding = TextEncoding::Utf8);
    static bool MD5Verify(std::span<const std::uint8_t> input, std::string_view hash);
    static bool MD5Verify(std::istream& input, std::string_view hash);

    static std::string SHA1Encrypt(std::string_view input, TextEncoding encoding = TextEncoding::Utf8);
    static std::string SHA1Encrypt(std::span<const std::uint8_t> input);
    static std::string SHA1Encrypt(std::istream& input);
    static bool SHA1Verify(std::string_view input, std::string_view hash, TextEncoding encoding = TextEncoding::Utf8);
    static bool SHA1Verify(std::span<const std::uint8_t> input, std::string_view hash);
    static bool SHA1Verify(std::istream& input, std::string_view hash);

    /// Base64 of the DES encryption of the text's UTF-8 bytes; the key is the UTF-8 of the key
    /// text's first 8 characters, which must be 8 bytes.
    static std::string DesEncrypt(std::string_view inputString, std::string_view encryptKey);
    static std::string DesDecrypt(std::string_view inputString, std::string_view decryptKey);

    /// Lower-case hexadecimal, two digits per byte.
    static std::string ToHex(std::string_view bytes);
};

}  // namespace qv
