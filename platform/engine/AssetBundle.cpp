/*
 * Opens and builds bundles of named texts. Loading reads the whole file into memory, decrypts it
 * if it starts with the magic, and parses the JSON into the map that lookups use. Both directions
 * share one cipher routine, but encryption takes its key as an argument while loading uses the
 * process-wide one, which must be set first. Load failures are logged and give null; encryption
 * failures throw.
 */
#include "engine/AssetBundle.h"

#include <openssl/evp.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "BTAB1";
constexpr size_t kIvSize = 16;

std::string& Key() {
  static std::string key;
  return key;
}

// Frees the context on every return path of Crypt.
struct CipherCtx {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

// Reads 16 bytes from both key and iv without checking their lengths, so callers must have done
// that.
std::optional<std::string> Crypt(bool encrypt, std::string_view input, std::string_view key, std::string_view iv) {
  CipherCtx c;
  if (!c.ctx) return std::nullopt;
  auto k = reinterpret_cast<const unsigned char*>(key.data());
  auto v = reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex(c.ctx, EVP_aes_128_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1) return std::nullopt;
  // Padding adds 1 to 16 bytes, so one spare block is enough: 30 bytes encrypt to 32, and 32 to
  // 48. The resize below trims the rest.
  std::string out(input.size() + kIvSize, '\0');
  int len = 0;
  int total = 0;
  auto dst = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(c.ctx, dst, &len, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1) {
    return std::nullopt;
  }
  total = len;
  // When decrypting, this checks the padding, which is how a wrong key usually shows. If the
  // padding happens to fit, the JSON parse in LoadFromFile has to reject the bytes.
  if (EVP_CipherFinal_ex(c.ctx, dst + total, &len) != 1) return std::nullopt;
  total += len;
  out.resize(static_cast<size_t>(total));
  return out;
}

}  // namespace

void AssetBundle::SetDecryptionKey(std::string_view key) {
  if (!key.empty() && key.size() != kKeySize) {
    Key().clear();
    Log::Error("AssetBundle::SetDecryptionKey: the asset key must be 16 bytes, got " + std::to_string(key.size()) +
               " (is the build setting BT_ASSET_KEY complete?)");
    return;
  }
  Key().assign(key);
}

bool AssetBundle::HasDecryptionKey() { return !Key().empty(); }

std::string AssetBundle::Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
  if (key.size() != kKeySize || iv.size() != kIvSize) {
    throw std::logic_error("AssetBundle::Encrypt: key and IV must be 16 bytes each");
  }
  auto cipher = Crypt(true, plain, key, iv);
  if (!cipher) throw std::runtime_error("AssetBundle::Encrypt: the cipher failed");
  return std::string(kMagic) + std::string(iv) + *cipher;
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("AssetBundle: cannot open " + file.string());
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string bytes = ss.str();
  // A file shorter than the magic simply compares unequal and is parsed as a plain bundle.
  if (bytes.compare(0, kMagic.size(), kMagic) == 0) {
    if (!HasDecryptionKey()) {
      Log::Error("AssetBundle: " + file.string() + " is encrypted and no decryption key is set");
      return nullptr;
    }
    // Needs 5 + 16 = 21 bytes; with fewer, the substr calls below could throw or yield a short IV.
    if (bytes.size() < kMagic.size() + kIvSize) {
      Log::Error("AssetBundle: " + file.string() + " is cut short");
      return nullptr;
    }
    std::string_view body(bytes);
    auto plain = Crypt(false, body.substr(kMagic.size() + kIvSize), Key(), body.substr(kMagic.size(), kIvSize));
    if (!plain) {
      Log::Error("AssetBundle: " + file.string() + " does not decrypt with the key set (wrong key or damaged file)");
      return nullptr;
    }
    // body still views the old bytes, so it must not be used after this move.
    bytes = std::move(*plain);
  }
  // With exceptions turned off, a syntax error comes back as a discarded value.
  auto json = nlohmann::json::parse(bytes, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Log::Error("AssetBundle: " + file.string() + " is not a bundle (expected a JSON object of named texts)");
    return nullptr;
  }
  auto bundle = std::make_unique<AssetBundle>();
  for (auto it = json.begin(); it != json.end(); ++it) {
    // One bad member doesn't fail the bundle: {"a": "x", "b": 3} loads "a" and skips "b" with a
    // warning.
    if (it->is_string()) {
      bundle->assets_[it.key()] = it->get<std::string>();
    } else {
      Log::Warning("AssetBundle: " + file.string() + ": asset \"" + it.key() + "\" is not a text; skipped");
    }
  }
  return bundle;
}

std::optional<std::string> AssetBundle::LoadAsset(std::string_view name) const {
  auto it = assets_.find(std::string(name));
  if (it == assets_.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
