/*
 * Checks the HTTP client's shared values and publishes them for the threads that make requests.
 * Text passes through FromJson, then Problem, then RSA key parsing, and only a set that passes
 * them all becomes an immutable ActiveNetSettings. The active set sits in a session slot guarded
 * by one process-wide mutex, and readers take a shared_ptr to it. Install throws on bad values,
 * while LoadFile logs and returns false.
 */
#include "sdk/NetSettings.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "framework/Session.h"

namespace Net {

namespace {

std::mutex& ActiveLock() {
  static std::mutex m;
  return m;
}
// The session's settings; read under ActiveLock() by the calling threads.
std::shared_ptr<const ActiveNetSettings>& ActiveSlot() {
  struct Slot {
    std::shared_ptr<const ActiveNetSettings> active;
  };
  return Orvane::Session::Current().Get<Slot>().active;
}

// Accepts 0x20 to 0x7E only. With this rule one character is one byte, so the size checks in
// Problem count both; an "é" in UTF-8 is the bytes 0xC3 0xA9 and fails.
bool IsPrintableAscii(const std::string& s) {
  for (unsigned char c : s) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Runs the cheap field checks before the key is parsed. On failure `problem` holds the reason and
// nothing is returned.
std::optional<ActiveNetSettings> Prepare(const NetSettings& settings, std::string& problem) {
  problem = settings.Problem();
  if (!problem.empty()) return std::nullopt;
  auto rsa = Encrypt::RsaPublicKey::FromXml(settings.rsaPublicKeyXml, problem);
  if (!rsa) return std::nullopt;
  return ActiveNetSettings{settings, *rsa};
}

}  // namespace

std::optional<NetSettings> NetSettings::FromJson(std::string_view text, std::string& problem) {
  // The last argument turns exceptions off; malformed text gives a discarded value, tested on the
  // next line.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    problem = "the settings are not a JSON object";
    return std::nullopt;
  }
  NetSettings out;
  // Pairs each JSON name with the member it fills. The loop stops at the first name that is
  // missing or not a string; other names in the object are ignored, and the contents are judged
  // later by Problem.
  for (auto [name, field] : {std::pair{"aesKey", &out.aesKey}, std::pair{"answerIv", &out.answerIv},
                             std::pair{"signKey", &out.signKey}, std::pair{"rsaPublicKeyXml", &out.rsaPublicKeyXml}}) {
    auto it = json.find(name);
    if (it == json.end() || !it->is_string()) {
      problem = std::string("\"") + name + "\" is missing or not a text";
      return std::nullopt;
    }
    *field = it->get<std::string>();
  }
  return out;
}

std::string NetSettings::Problem() const {
  // 16 bytes is the key length of AES-128, and also the AES block length that an IV must have.
  if (aesKey.size() != 16 || !IsPrintableAscii(aesKey)) return "\"aesKey\" must be 16 ASCII characters";
  if (answerIv.size() != 16 || !IsPrintableAscii(answerIv)) return "\"answerIv\" must be 16 ASCII characters";
  if (signKey.empty() || !IsPrintableAscii(signKey)) return "\"signKey\" must be a non-empty ASCII text";
  if (rsaPublicKeyXml.empty()) return "\"rsaPublicKeyXml\" is empty";
  return {};
}

void NetConfig::Install(const NetSettings& settings) {
  std::string problem;
  auto active = Prepare(settings, problem);
  if (!active) throw std::logic_error("NetConfig::Install: unusable HTTP client settings: " + problem);
  // All checking is done before the lock is taken, so readers wait only for the pointer swap, and
  // a refused set leaves the current one in place.
  std::lock_guard lock(ActiveLock());
  ActiveSlot() = std::make_shared<const ActiveNetSettings>(std::move(*active));
}

bool NetConfig::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log::Warning("NetClient: no settings file at " + file.string() + "; requests will fail until configured");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string problem;
  auto settings = NetSettings::FromJson(text.str(), problem);
  std::optional<ActiveNetSettings> active;
  if (settings) active = Prepare(*settings, problem);
  // Either step may have failed; `problem` carries the reason from whichever did.
  if (!active) {
    engine::Log::Error("NetClient: settings file " + file.string() + " not used: " + problem);
    return false;
  }
  std::lock_guard lock(ActiveLock());
  ActiveSlot() = std::make_shared<const ActiveNetSettings>(std::move(*active));
  return true;
}

std::shared_ptr<const ActiveNetSettings> NetConfig::Active() {
  std::lock_guard lock(ActiveLock());
  // Returns a copy of the pointer, so a caller keeps one consistent set even if Install, LoadFile
  // or Clear runs meanwhile.
  return ActiveSlot();
}

void NetConfig::Clear() {
  std::lock_guard lock(ActiveLock());
  ActiveSlot().reset();
}

}  // namespace Net
