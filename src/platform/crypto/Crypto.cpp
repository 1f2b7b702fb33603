/*
 * Wraps Nettle's hash, DES and Base64 routines as functions that take raw bytes and return them in
 * a std::string. The digest functions share one template, bound to different Nettle functions.
 * Both cipher functions build a key schedule and chain on a copy of the caller's vector, so no
 * state passes between calls. Refused input ends in an exception.
 */
#include "platform/crypto/Crypto.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>

#include <vector>

namespace qv::crypto {
namespace {

const std::uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

template <class Ctx, void (*Init)(Ctx*), void (*Update)(Ctx*, size_t, const uint8_t*),
          void (*Digest)(Ctx*, size_t, uint8_t*), size_t Size>
struct Hash {
    static std::string Of(std::string_view bytes) {
        Ctx ctx;
        Init(&ctx);
        Update(&ctx, bytes.size(), Bytes(bytes));
        return Finish(ctx);
    }
    static std::string Of(std::istream& stream) {
        Ctx ctx;
        Init(&ctx);
        char chunk[16384];
        // The last read usually comes up short and fails, yet gcount still holds its bytes. A
        // stream of 20000 bytes gives 16384, then 3616, then a read of 0 that ends the loop.
        while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0)
            Update(&ctx, static_cast<size_t>(stream.gcount()), reinterpret_cast<const uint8_t*>(chunk));
        return Finish(ctx);
    }
    static std::string Finish(Ctx& ctx) {
        std::string out(Size, '\0');
        Digest(&ctx, Size, reinterpret_cast<uint8_t*>(out.data()));
        return out;
    }
};

using Md5Hash = Hash<md5_ctx, md5_init, md5_update, md5_digest, MD5_DIGEST_SIZE>;
using Sha1Hash = Hash<sha1_ctx, sha1_init, sha1_update, sha1_digest, SHA1_DIGEST_SIZE>;

des_ctx KeyOf(const DesBlock& key) {
    des_ctx ctx;
    // Nettle returns 0 for a weak key. Both directions call this first, so the key is refused
    // before the data is looked at.
    if (!des_set_key(&ctx, key.data())) throw CryptoError("Specified key is a known weak key for 'DES' and cannot be used.");
    return ctx;
}

// Nettle's CBC code calls the cipher through a pointer taking const void*. These adapters match
// that type, where a cast des_encrypt would be called through the wrong one.
void EncryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DecryptBlocks(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

}  // namespace

std::string Md5(std::string_view bytes) { return Md5Hash::Of(bytes); }
std::string Md5(std::istream& stream) { return Md5Hash::Of(stream); }
std::string Sha1(std::string_view bytes) { return Sha1Hash::Of(bytes); }
std::string Sha1(std::istream& stream) { return Sha1Hash::Of(stream); }

std::string DesCbcEncrypt(const DesBlock& key, const DesBlock& iv, std::string_view plain) {
    const des_ctx ctx = KeyOf(key);
    // 13 bytes leave 5 over, so 3 bytes of value 3 are added and 16 are encrypted.
    const size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;  // 1..8, a whole block when aligned
    std::string padded(plain);
    padded.append(pad, static_cast<char>(pad));
    std::string out(padded.size(), '\0');
    // cbc_encrypt overwrites the vector with the last cipher block, so it gets a copy.
    DesBlock chain = iv;
    cbc_encrypt(&ctx, EncryptBlocks, DES_BLOCK_SIZE, chain.data(), padded.size(),
                reinterpret_cast<uint8_t*>(out.data()), Bytes(padded));
    return out;
}

std::string DesCbcDecrypt(const DesBlock& key, const DesBlock& iv, std::string_view cipher) {
    const des_ctx ctx = KeyOf(key);
    // Encryption always adds padding, so even empty plain text gives 8 bytes. The check on empty
    // also keeps out.back() below defined.
    if (cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0)
        throw CryptoError("Length of the data to decrypt is invalid.");
    std::string out(cipher.size(), '\0');
    DesBlock chain = iv;
    cbc_decrypt(&ctx, DecryptBlocks, DES_BLOCK_SIZE, chain.data(), cipher.size(),
                reinterpret_cast<uint8_t*>(out.data()), Bytes(cipher));
    const auto pad = static_cast<unsigned char>(out.back());
    bool valid = pad >= 1 && pad <= DES_BLOCK_SIZE;
    // A final 3 needs three 3s at the end. The range check comes first and keeps the index inside
    // the last block.
    for (size_t i = 0; valid && i < pad; ++i) valid = static_cast<unsigned char>(out[out.size() - 1 - i]) == pad;
    if (!valid) throw CryptoError("Padding is invalid and cannot be removed.");
    out.resize(out.size() - pad);
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), Bytes(bytes));
    return out;
}

std::string Base64Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
    // Counted without white space: "QUI=" passes and decodes to "AB", while "QUI" is refused for
    // its missing padding.
    if (compact.size() % 4 != 0)
        throw FormatError("The input is not a valid Base-64 string as it contains a non-base 64 character, more than "
                          "two padding characters, or an illegal character among the padding characters.");
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    // The extra byte keeps the buffer non-empty for empty text.
    std::vector<uint8_t> out(BASE64_DECODE_LENGTH(compact.size()) + 1);
    size_t length = out.size();
    if (!base64_decode_update(&ctx, &length, out.data(), compact.size(), compact.data()) || !base64_decode_final(&ctx))
        throw FormatError("The input is not a valid Base-64 string as it contains a non-base 64 character, more than "
                          "two padding characters, or an illegal character among the padding characters.");
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}

}  // namespace qv::crypto
