#include "framework/XXTEA.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

using Orvane::XXTEA;

namespace {

TEST(XXTEA, MatchesThePublishedCipherAndRoundTrips) {
  // The example that the common implementations of the cipher publish.
  EXPECT_EQ(XXTEA::EncryptToBase64String("Hello World! 你好，中国！", "1234567890"),
            "QncB1C0rHQoZ1eRiPM4dsZtRi9pNrp7sqvX76cFXvrrIHXL6");
  EXPECT_EQ(XXTEA::DecryptBase64StringToString("QncB1C0rHQoZ1eRiPM4dsZtRi9pNrp7sqvX76cFXvrrIHXL6", "1234567890"),
            "Hello World! 你好，中国！");

  // Every length around the word size, and keys shorter than, equal to and longer than 16.
  for (const char* key : {"k", "0123456789abcdef", "0123456789abcdef-ignored"}) {
    for (size_t n = 1; n <= 9; ++n) {
      std::string text(n, 'a');
      text.back() = static_cast<char>('0' + n);
      XXTEA::Bytes cipher = XXTEA::Encrypt(text, key);
      EXPECT_EQ(cipher.size(), ((n + 3) / 4 + 1) * 4) << n;
      EXPECT_EQ(XXTEA::DecryptToString(cipher, key), text) << key << " " << n;
    }
  }
  // Only the first 16 key bytes count; a short key is padded with zeros.
  EXPECT_EQ(XXTEA::Encrypt("abc", "0123456789abcdef"), XXTEA::Encrypt("abc", "0123456789abcdefXYZ"));
  EXPECT_EQ(XXTEA::Encrypt("abc", "k"), XXTEA::Encrypt("abc", XXTEA::Bytes{'k', 0, 0}));
}

TEST(XXTEA, RefusesWhatIsNotItsCipherText) {
  EXPECT_TRUE(XXTEA::Encrypt("", "key").empty());
  EXPECT_EQ(XXTEA::Decrypt(XXTEA::Bytes{}, "key"), XXTEA::Bytes{});
  XXTEA::Bytes cipher = XXTEA::Encrypt("some secret text", "key");
  // The wrong key leaves a stored length that does not fit the data.
  EXPECT_EQ(XXTEA::Decrypt(cipher, "other key"), std::nullopt);
  engine::LogCapture log;
  EXPECT_EQ(XXTEA::DecryptBase64String("not base64!", "key"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not Base64"));
}

}  // namespace
