#pragma once

#include <string>
#include <string_view>

namespace Net::Encrypt {

class MD5Helper {
 public:
  // The MD5 digest of the input's bytes as 32 upper-case hexadecimal digits. Texts are
  // hashed as their UTF-8 bytes, so ASCII input gives the same digest as an ASCII encoding
  // would, and two different non-ASCII texts never collapse to one digest.
  static std::string CreateMD5(std::string_view input);
};

}  // namespace Net::Encrypt
