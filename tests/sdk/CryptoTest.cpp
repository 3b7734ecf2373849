/*
 * Checks the AES, Base64 and MD5 helpers against known results, by round trips and with input they
 * have to refuse. Encrypt returns Base64 text and Decrypt takes it, so a test that looks at cipher
 * blocks decodes first. Keys and IVs are strings used byte for byte, 16 bytes each, and a shorter
 * one raises CryptoError.
 */
#include <gtest/gtest.h>

#include <set>

#include "sdk/AESHelper.h"
#include "sdk/MD5Helper.h"

using Encrypt::AESHelper;
using Encrypt::CryptoError;
using Net::Encrypt::MD5Helper;

namespace {

// Reads two digits per byte, so "7649" becomes the bytes 0x76 and 0x49; an odd digit at the end is
// dropped.
std::string Hex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

TEST(AESHelper, MatchesTheCbcReferenceVectorAndRoundTrips) {
  // The first block of the published AES-128-CBC example; PKCS7 adds one full block.
  std::string key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
  std::string iv = Hex("000102030405060708090a0b0c0d0e0f");
  std::string plain = Hex("6bc1bee22e409f96e93d7e117393172a");
  std::string cipher = AESHelper::FromBase64(AESHelper::Encrypt(plain, key, iv));
  ASSERT_EQ(cipher.size(), 32u);
  // Only the first block belongs to the reference vector; the second holds nothing but padding.
  EXPECT_EQ(cipher.substr(0, 16), Hex("7649abac8119b246cee98e9b12e9197d"));
  EXPECT_EQ(AESHelper::Decrypt(AESHelper::ToBase64(cipher), key, iv), plain);

  // The lengths cover the padding cases: 0 bytes give one full block of padding, 1 byte needs 15,
  // the eight characters take 24 bytes in UTF-8 and need 8, and 100 bytes fill up to 112.
  for (std::string text : {std::string(), std::string("x"), std::string("十六个字节的文本"), std::string(100, 'z')}) {
    EXPECT_EQ(AESHelper::Decrypt(AESHelper::Encrypt(text, "ABCDEFGHIJKLMNOP", "0123456789abcdef"),
                                 "ABCDEFGHIJKLMNOP", "0123456789abcdef"),
              text);
  }
}

TEST(AESHelper, RefusesWhatItCannotDecrypt) {
  std::string good = AESHelper::Encrypt("hello", "ABCDEFGHIJKLMNOP", "0123456789abcdef");
  // The key differs in its last letter only. Key, IV and text are fixed, so the outcome is the
  // same in each run.
  EXPECT_THROW(AESHelper::Decrypt(good, "ABCDEFGHIJKLMNOQ", "0123456789abcdef"), CryptoError);
  EXPECT_THROW(AESHelper::Decrypt(good, "short", "0123456789abcdef"), CryptoError);
  EXPECT_THROW(AESHelper::Encrypt("x", "ABCDEFGHIJKLMNOP", "short"), CryptoError);
  // Two keys without settings installed.
  EXPECT_THROW(AESHelper::Encrypt("x", "0123456789abcdef"), CryptoError);
}

TEST(AESHelper, Base64) {
  EXPECT_EQ(AESHelper::ToBase64(""), "");
  EXPECT_EQ(AESHelper::ToBase64("f"), "Zg==");
  EXPECT_EQ(AESHelper::ToBase64("foob"), "Zm9vYg==");
  EXPECT_EQ(AESHelper::FromBase64("Zm9vYmE="), "fooba");
  EXPECT_EQ(AESHelper::FromBase64("Zm9vYmFy"), "foobar");
  // Decoding is strict: a wrong length, data after the padding, too much padding, line breaks,
  // spaces and characters outside the alphabet are refused, not skipped.
  for (const char* bad : {"Zg=", "Zg=a", "Z===", "Zm9v\nYmFy", "Zm9v YmE=", "Zm9*"}) {
    EXPECT_THROW(AESHelper::FromBase64(bad), CryptoError) << bad;
  }
}

TEST(AESHelper, GeneratedIvsUseLettersAndDigitsAndDiffer) {
  std::set<std::string> seen;
  std::set<char> chars;
  for (int i = 0; i < 200; ++i) {
    std::string iv = AESHelper::GenerateIV(16);
    ASSERT_EQ(iv.size(), 16u);
    for (char c : iv) {
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << iv;
      chars.insert(c);
    }
    seen.insert(iv);
  }
  // With 62 to the power of 16 possible values, a repeat within 200 draws means a broken
  // generator, not bad luck.
  EXPECT_EQ(seen.size(), 200u);
  // 3200 draws over 62 characters reach every one of them.
  EXPECT_EQ(chars.size(), 62u);
  EXPECT_EQ(AESHelper::GenerateIV(0), "");
}

TEST(MD5Helper, UpperCaseHexOfTheBytes) {
  EXPECT_EQ(MD5Helper::CreateMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(MD5Helper::CreateMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  // Non-ASCII texts are hashed as UTF-8: two different ones never share a digest.
  EXPECT_NE(MD5Helper::CreateMD5("http://x/é.png"), MD5Helper::CreateMD5("http://x/è.png"));
  EXPECT_EQ(MD5Helper::CreateMD5("é"), "66DDCD97CFDEABB2F6FB8A999B4BC76F");
}

}  // namespace
