/*
 * Builds an OpenSSL public key from XML text and encrypts short inputs with it. FromXml cuts out
 * the two base64 elements, decodes them to big numbers and has OpenSSL assemble the key; each
 * failure there ends in a message in `problem` rather than an exception. EncryptPkcs1 throws
 * CryptoError instead. The finished key is held by shared_ptr, so copies of an RsaPublicKey share
 * it.
 */
#include "sdk/RsaPublicKey.h"

#include <openssl/bn.h>
#include <cctype>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include "sdk/AESHelper.h"

namespace Net::Encrypt {

namespace {

// The text between <tag> and </tag>, trimmed of white space; nothing when absent.
std::optional<std::string> Element(std::string_view xml, std::string_view tag) {
  // A plain text search, not an XML parser: the tag must appear exactly as "<Modulus>", without
  // attributes or inner spaces.
  std::string open = "<", close = "</";
  open.append(tag).append(">");
  close.append(tag).append(">");
  size_t a = xml.find(open);
  if (a == std::string_view::npos) return std::nullopt;
  a += open.size();
  // Searching from behind the opening tag keeps b at or after a, so the length below cannot wrap
  // around.
  size_t b = xml.find(close, a);
  if (b == std::string_view::npos) return std::nullopt;
  std::string_view inner = xml.substr(a, b - a);
  while (!inner.empty() && std::isspace(static_cast<unsigned char>(inner.front()))) inner.remove_prefix(1);
  while (!inner.empty() && std::isspace(static_cast<unsigned char>(inner.back()))) inner.remove_suffix(1);
  return std::string(inner);
}

struct BnFree {
  void operator()(BIGNUM* b) const { BN_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// Reads the bytes as a big-endian number: the common exponent "AQAB" decodes to 01 00 01, which is
// 65537.
Bn ToBn(const std::string& bytes) {
  return Bn(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), nullptr));
}

}  // namespace

// Takes ownership of the key; the last copy to go frees it.
RsaPublicKey::RsaPublicKey(EVP_PKEY* key) : key_(key, &EVP_PKEY_free) {}

std::optional<RsaPublicKey> RsaPublicKey::FromXml(std::string_view xml, std::string& problem) {
  auto modulus = Element(xml, "Modulus");
  auto exponent = Element(xml, "Exponent");
  if (!modulus || !exponent) {
    problem = "the RSA key text has no <Modulus> or no <Exponent>";
    return std::nullopt;
  }
  std::string n, e;
  try {
    n = ::Encrypt::AESHelper::FromBase64(*modulus);
    e = ::Encrypt::AESHelper::FromBase64(*exponent);
  } catch (const ::Encrypt::CryptoError&) {
    problem = "the RSA key's modulus or exponent is not base64";
    return std::nullopt;
  }
  if (n.empty() || e.empty()) {
    problem = "the RSA key's modulus or exponent is empty";
    return std::nullopt;
  }
  Bn bnN = ToBn(n), bnE = ToBn(e);
  // The raw pointers start as null so that the clean-up below can run whichever step fails.
  OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
  OSSL_PARAM* params = nullptr;
  EVP_PKEY_CTX* ctx = nullptr;
  EVP_PKEY* key = nullptr;
  // The chain stops at the first failure, and later pointers then stay null. The big numbers must
  // live until OSSL_PARAM_BLD_to_param has run, which the enclosing scope ensures.
  bool ok = bld && bnN && bnE && OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, bnN.get()) == 1 &&
            OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, bnE.get()) == 1 &&
            (params = OSSL_PARAM_BLD_to_param(bld)) != nullptr &&
            (ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr)) != nullptr &&
            EVP_PKEY_fromdata_init(ctx) == 1 && EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_PUBLIC_KEY, params) == 1;
  // These OpenSSL free functions accept null, so one clean-up path serves success and failure.
  EVP_PKEY_CTX_free(ctx);
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(bld);
  if (!ok || key == nullptr) {
    EVP_PKEY_free(key);
    problem = "the crypto library refused the RSA key";
    return std::nullopt;
  }
  return RsaPublicKey(key);
}

std::string RsaPublicKey::EncryptPkcs1(std::string_view bytes) const {
  // Each call makes its own context, so no encryption state is left in the key between calls.
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key_.get(), nullptr),
                                                                  &EVP_PKEY_CTX_free);
  // The first EVP_PKEY_encrypt call has no output buffer and only reports the largest size needed.
  // For a 2048-bit key that is 256 bytes, and since this padding takes at least 11, the input may
  // have at most 245.
  size_t size = 0;
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
      EVP_PKEY_encrypt(ctx.get(), nullptr, &size, in, bytes.size()) != 1) {
    throw ::Encrypt::CryptoError("RsaPublicKey: encryption set-up failed");
  }
  std::string out(size, '\0');
  if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &size, in, bytes.size()) != 1) {
    throw ::Encrypt::CryptoError("RsaPublicKey: the input is too long for the key");
  }
  // The second call sets size to the bytes really written, which may be fewer than the first one
  // reported.
  out.resize(size);
  return out;
}

int RsaPublicKey::bits() const { return EVP_PKEY_get_bits(key_.get()); }

}  // namespace Net::Encrypt
