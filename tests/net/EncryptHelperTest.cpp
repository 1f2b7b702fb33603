/*
 * Checks the digest, DES and Base64 helpers against fixed expected texts, then checks which inputs
 * they refuse and with which exception type. The text forms of DES take no IV argument and use the
 * one EncryptHelper holds, which is shared by the whole process. A test that changes it must
 * therefore put it back.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "net/EncryptHelper.h"

namespace qv {
namespace {

// RFC 1321 and FIPS 180-1 test vectors.
TEST(EncryptHelper, DigestsMatchPublishedVectors) {
    // The 56-byte input matters: with the 0x80 marker and the 8-byte length it needs 65 bytes, one
    // more than a 64-byte block, so the padding spills into a second block. The 80-byte input
    // fills more than one block by itself.
    const struct {
        const char* input;
        const char* md5;
        const char* sha1;
    } vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a", "50abf5706a150990a08b2c5ea40fa0e585554732"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(EncryptHelper::MD5Encrypt(v.input), v.md5) << v.input;
        EXPECT_EQ(EncryptHelper::SHA1Encrypt(v.input), v.sha1) << v.input;
        std::istringstream stream(v.input);
        EXPECT_EQ(EncryptHelper::MD5Encrypt(stream), v.md5);
        const std::string s(v.input);
        // The span only points into s, so s has to stay alive while it is used. The stream and
        // byte forms must give the same digests as the text form.
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
        EXPECT_EQ(EncryptHelper::SHA1Encrypt(bytes), v.sha1);
    }
    // A million 'a' through the stream form, read in chunks.
    std::istringstream million(std::string(1000000, 'a'));
    EXPECT_EQ(EncryptHelper::SHA1Encrypt(million), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(EncryptHelper, VerifyIgnoresCaseAndEncodingMatters) {
    EXPECT_TRUE(EncryptHelper::MD5Verify("abc", "900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_TRUE(EncryptHelper::SHA1Verify("abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"));
    EXPECT_FALSE(EncryptHelper::MD5Verify("abd", "900150983cd24fb0d6963f7d28e17f72"));
    // "abc" as UTF-16LE bytes 61 00 62 00 63 00.
    EXPECT_EQ(EncryptHelper::MD5Encrypt("abc", TextEncoding::Utf16LE), "ce1473cf80c6b3fda8e3dfc006adc315");
}

TEST(EncryptHelper, DesCbcWithPkcs7MatchesTheFipsExample) {
    // FIPS 81 CBC example (key 0123456789abcdef, IV 1234567890abcdef, "Now is the time for all ")
    // followed by one block of PKCS #7 padding; the same bytes other standard providers write.
    const crypto::DesBlock saved = EncryptHelper::IV();
    EncryptHelper::SetIV({0x12, 0x34, 0x56, 0x78, 0x90, 0xAB, 0xCD, 0xEF});
    // The 24 bytes of text fill three blocks exactly, so padding adds a whole fourth block: 32
    // bytes, or 44 Base64 characters.
    const std::string cipher = crypto::DesCbcEncrypt({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
                                                     EncryptHelper::IV(), "Now is the time for all ");
    EXPECT_EQ(crypto::Base64Encode(cipher), "5cfN3ocr8nxD6TQAjDicD2g3iEmafAX2YsFqJ+T88nc=");
    // Text keys: the UTF-8 of the first 8 characters.
    EXPECT_EQ(EncryptHelper::DesEncrypt("Quorvel \xe7\xa7\xaf\xe6\x9c\xa8 tower", "k3y!pass"),
              "ckaxqs18EXAkSL9VbRyrCowqs/CgOGUx");
    // Only "k3y!pass" is used of this longer key, hence the same cipher text as above. Both
    // results also depend on the IV set earlier in this test.
    EXPECT_EQ(EncryptHelper::DesEncrypt("Quorvel \xe7\xa7\xaf\xe6\x9c\xa8 tower", "k3y!pass and more"),
              "ckaxqs18EXAkSL9VbRyrCowqs/CgOGUx");
    // Without this, later DES calls in the same process would run with the example's IV. A failed
    // EXPECT does not leave the test, so the line is still reached.
    EncryptHelper::SetIV(saved);
}

TEST(EncryptHelper, DesRoundTripsAndRefusesBadInput) {
    // The lengths cover the padding cases: empty text becomes one block of padding, and "exactly8"
    // gains a full extra block.
    for (const char* text : {"", "a", "exactly8", "\xe4\xb8\xad\xe6\x96\x87 text of some length"}) {
        EXPECT_EQ(EncryptHelper::DesDecrypt(EncryptHelper::DesEncrypt(text, "secret12"), "secret12"), text);
    }
    EXPECT_THROW(EncryptHelper::DesEncrypt("x", "short"), std::invalid_argument);
    // Eight characters pass the length in characters, but a DES key needs exactly 8 bytes.
    EXPECT_THROW(EncryptHelper::DesEncrypt("x", "\xe4\xb8\xad" "2345678"), std::invalid_argument);  // 10 bytes
    EXPECT_THROW(EncryptHelper::DesDecrypt("not base64!", "secret12"), crypto::FormatError);
    // "QUJD" is valid Base64 for "ABC", so decoding succeeds and the refusal comes from the cipher
    // step, which needs whole 8-byte blocks.
    EXPECT_THROW(EncryptHelper::DesDecrypt("QUJD", "secret12"), crypto::CryptoError);  // 3 bytes
    const std::string cipher = EncryptHelper::DesEncrypt("a longer secret text", "secret12");
    // A wrong key shows through the padding: the last block no longer decrypts to a valid PKCS #7
    // ending.
    EXPECT_THROW(EncryptHelper::DesDecrypt(cipher, "wrongkey"), crypto::CryptoError);
    // With eight 0x01 bytes as key, DES encryption is its own inverse; such a key is refused.
    EXPECT_THROW(crypto::DesCbcEncrypt({1, 1, 1, 1, 1, 1, 1, 1}, EncryptHelper::IV(), "x"), crypto::CryptoError);
}

TEST(EncryptHelper, Base64) {
    EXPECT_EQ(crypto::Base64Encode(""), "");
    EXPECT_EQ(crypto::Base64Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(crypto::Base64Encode("fo"), "Zm8=");
    // Line breaks inside the text are skipped. Below, three characters without padding and padding
    // in the middle are both refused.
    EXPECT_EQ(crypto::Base64Decode("Zm9v\r\nYmE="), "fooba");
    EXPECT_THROW(crypto::Base64Decode("Zm8"), crypto::FormatError);
    EXPECT_THROW(crypto::Base64Decode("Zm==Zm8="), crypto::FormatError);
}

}  // namespace
}  // namespace qv
