#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace Net::Encrypt {

// An RSA public key read from the XML key-value form (<RSAKeyValue> with base64 <Modulus>
// and <Exponent>), the form in which the service hands out its key.
class RsaPublicKey {
 public:
  // Nothing when the text holds no usable key; `problem` then says why.
  static std::optional<RsaPublicKey> FromXml(std::string_view xml, std::string& problem);

  // Encrypts with PKCS#1 v1.5 padding, the padding the service decrypts with. Throws
  // Encrypt::CryptoError when the input is too long for the modulus.
  std::string EncryptPkcs1(std::string_view bytes) const;
  int bits() const;

 private:
  explicit RsaPublicKey(EVP_PKEY* key);
  std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace Net::Encrypt
