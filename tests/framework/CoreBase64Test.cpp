/*
 * Checks that Base64 text survives a round trip and that damaged text is refused, not decoded in
 * part.
 */
#include "framework/CoreBase64.h"

#include <gtest/gtest.h>

namespace {

TEST(CoreBase64, RoundTripsEveryTailLength) {
  const std::string texts[] = {"", "f", "fo", "foo", "foob", "fooba", "foobar", std::string("\0\xff\x80", 3),
                               "数值配置"};
  const std::string encoded[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy"};
  // Runs over the shorter array: the last two texts, raw bytes and UTF-8, have no expected
  // encoding and are checked by the round trip alone.
  for (size_t i = 0; i < std::size(encoded); ++i) EXPECT_EQ(CoreBase64::Encode(texts[i]), encoded[i]);
  for (const auto& t : texts) EXPECT_EQ(CoreBase64::Decode(CoreBase64::Encode(t)), t);
}

TEST(CoreBase64, RejectsDamagedText) {
  // "Zh==" and "Zm9=" have the right length and padding but leave non-zero bits after the last
  // whole byte.
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zh==", "Zm9=", "=Zm9", "Zg==Zg==", "Zm 9v"}) {
    EXPECT_FALSE(CoreBase64::Decode(bad)) << bad;
  }
}

}  // namespace
