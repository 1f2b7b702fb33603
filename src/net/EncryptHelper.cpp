/*
 * Turns text, byte spans and streams into hexadecimal MD5 or SHA-1 digests, and checks a digest by
 * computing it again and comparing. Text passes through Encode first and spans through View, and
 * each digest ends in ToHex. For DES, KeyFrom checks the key, then encryption goes from cipher to
 * Base64 and decryption takes the same steps backwards. Both directions read the shared s_IV at
 * the moment of the call.
 */
#include "net/EncryptHelper.h"

#include <stdexcept>

#include "net/json/Utf16.h"

namespace qv {
namespace {

// Shared by the whole process and replaceable through SetIV, so a change affects each later DES
// call. IV() returns a reference, so a caller that keeps it sees the new value too.
crypto::DesBlock s_IV{0x12, 0x34, 0x56, 0x78, 0x90, 0xAB, 0xCD, 0xEF};

std::string Encode(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) return std::string(text);
    std::string bytes;
    // UTF-16 goes out low byte first: "A" becomes 41 00, and a character outside the basic plane
    // takes two units, so four bytes.
    for (const char16_t unit : utf16::FromUtf8(text)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string_view View(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Folds only ASCII letters, which is enough for hexadecimal: a digest given in capitals still
// matches the lower case that ToHex writes.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

crypto::DesBlock KeyFrom(std::string_view keyText, const char* parameter) {
    const std::u16string units = utf16::FromUtf8(keyText);
    if (units.size() < 8)
        throw std::invalid_argument(std::string("EncryptHelper: the key needs at least 8 characters (") + parameter + ")");
    // Eight UTF-16 units give eight UTF-8 bytes only if all are ASCII; one "é" among them makes
    // nine and is refused. Text after the eighth unit is ignored, so keys that differ only there
    // are equal.
    const std::string bytes = utf16::ToUtf8(std::u16string_view(units).substr(0, 8));
    if (bytes.size() != 8)
        throw std::invalid_argument(std::string("Specified key is not a valid size for this algorithm. (") + parameter + ")");
    crypto::DesBlock key;
    for (std::size_t i = 0; i < 8; ++i) key[i] = static_cast<std::uint8_t>(bytes[i]);
    return key;
}

}  // namespace

const crypto::DesBlock& EncryptHelper::IV() { return s_IV; }
void EncryptHelper::SetIV(const crypto::DesBlock& iv) { s_IV = iv; }

std::string EncryptHelper::ToHex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // The unsigned type keeps the index from going negative for bytes of 0x80 and up; 0xAB gives
    // 10, then 11, hence "ab".
    for (const unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 0xF];
    }
    return hex;
}

std::string EncryptHelper::MD5Encrypt(std::string_view input, TextEncoding encoding) {
    return ToHex(crypto::Md5(Encode(input, encoding)));
}
std::string EncryptHelper::MD5Encrypt(std::span<const std::uint8_t> input) { return ToHex(crypto::Md5(View(input))); }
std::string EncryptHelper::MD5Encrypt(std::istream& input) { return ToHex(crypto::Md5(input)); }
bool EncryptHelper::MD5Verify(std::string_view input, std::string_view hash, TextEncoding encoding) {
    return SameIgnoringCase(MD5Encrypt(input, encoding), hash);
}
bool EncryptHelper::MD5Verify(std::span<const std::uint8_t> input, std::string_view hash) {
    return SameIgnoringCase(MD5Encrypt(input), hash);
}
bool EncryptHelper::MD5Verify(std::istream& input, std::string_view hash) {
    return SameIgnoringCase(MD5Encrypt(input), hash);
}

std::string EncryptHelper::SHA1Encrypt(std::string_view input, TextEncoding encoding) {
    return ToHex(crypto::Sha1(Encode(input, encoding)));
}
std::string EncryptHelper::SHA1Encrypt(std::span<const std::uint8_t> input) { return ToHex(crypto::Sha1(View(input))); }
std::string EncryptHelper::SHA1Encrypt(std::istream& input) { return ToHex(crypto::Sha1(input)); }
bool EncryptHelper::SHA1Verify(std::string_view input, std::string_view hash, TextEncoding encoding) {
    return SameIgnoringCase(SHA1Encrypt(input, encoding), hash);
}
bool EncryptHelper::SHA1Verify(std::span<const std::uint8_t> input, std::string_view hash) {
    return SameIgnoringCase(SHA1Encrypt(input), hash);
}
bool EncryptHelper::SHA1Verify(std::istream& input, std::string_view hash) {
    return SameIgnoringCase(SHA1Encrypt(input), hash);
}

std::string EncryptHelper::DesEncrypt(std::string_view inputString, std::string_view encryptKey) {
    return crypto::Base64Encode(crypto::DesCbcEncrypt(KeyFrom(encryptKey, "encryptKey"), s_IV, inputString));
}

std::string EncryptHelper::DesDecrypt(std::string_view inputString, std::string_view decryptKey) {
    // The key is checked before the Base64 text is decoded, so a bad key is reported first.
    const crypto::DesBlock key = KeyFrom(decryptKey, "decryptKey");
    const std::string plain = crypto::DesCbcDecrypt(key, s_IV, crypto::Base64Decode(inputString));
    return utf16::ToUtf8(utf16::FromUtf8(plain));  // bytes that are not UTF-8 read as U+FFFD
}

}  // namespace qv
