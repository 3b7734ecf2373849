/*
 * Hashes the input with one OpenSSL call, then spells the digest out as hexadecimal text, throwing
 * if that call fails.
 */
#include "sdk/MD5Helper.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace Net::Encrypt {

std::string MD5Helper::CreateMD5(std::string_view input) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &size, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5Helper::CreateMD5: the crypto library refused MD5 (FIPS-only provider?)");
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    // High nibble first: 0x0A gives '0' then 'A', so leading zeros are kept.
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0x0F];
  }
  return out;
}

}  // namespace Net::Encrypt
