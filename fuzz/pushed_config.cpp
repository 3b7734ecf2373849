// Pushed copies of the numeric configuration (SGameCoreAbManager): the A/B service sends
// Base64 of the copy's JSON, which is checked against the configuration in use, stored when
// taken, and read back from the store at the next start. Any text must end in a copy that
// is taken or refused, never in a crash; a copy that is taken has a usable shape.
//
// Input: the first byte chooses how the rest arrives: even, as the JSON text that the
// target encodes (so mutations reach the JSON reader); odd, as the pushed text itself
// (Base64 and UTF-8 checks). With bit 2 set the text is not pushed but found in the store,
// as a damaged or edited store has it, and only the start-up read runs.
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "framework/Base64.h"
#include "framework/SGameCoreAbManager.h"
#include "framework/SJsonMeta.h"
#include "framework/Session.h"
#include "game/GameCoreConfig.h"

namespace {

// The preference store's operations that version selection uses, in memory.
struct MemoryPrefs {
  std::map<std::string, std::string> strings;
  std::map<std::string, int> ints;
  std::string GetString(const std::string& key, const std::string& fallback) const {
    auto it = strings.find(key);
    return it == strings.end() ? fallback : it->second;
  }
  void SetString(const std::string& key, const std::string& value) { strings[key] = value; }
  int GetInt(const std::string& key, int fallback) const {
    auto it = ints.find(key);
    return it == ints.end() ? fallback : it->second;
  }
  void SetInt(const std::string& key, int value) { ints[key] = value; }
  void Save() {}
};

const GameCoreConfig& Builtin() {
  static const GameCoreConfig builtin = [] {
    std::ifstream in(BT_ASSETS_DIR "/config/game_core_config.json", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    Orvane::Session session;
    std::optional<GameCoreConfig> loaded = SJsonMeta::LoadData<GameCoreConfig>(text, "game_core_config");
    if (!loaded) fuzz::Fail("the shipped game_core_config does not load");
    return *loaded;
  }();
  return builtin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size == 0) return 0;
  const GameCoreConfig& builtin = Builtin();
  const std::string_view rest = fuzz::Text(data + 1, size - 1);
  const std::string pushed = (data[0] & 1) != 0 ? std::string(rest) : Orvane::Base64Encode(rest);

  Orvane::Session session;
  MemoryPrefs prefs;
  if ((data[0] & 2) != 0) {
    prefs.SetString(SGameCoreAbManager::kAbGameCoreData, pushed);
  } else {
    std::string origin;
    const GameCoreConfig taken = SGameCoreAbManager::UpdateAbGameCoreData(builtin, pushed, origin, prefs);
    SGameCoreAbManager::SaveGameCoreVersion(taken, prefs);
    if (!origin.empty() && taken.ShapeFault()) fuzz::Fail("a pushed copy with an unusable shape was taken");
  }

  // The next start: the stored copy against the built-in configuration.
  std::string stored;
  const GameCoreConfig restarted = SGameCoreAbManager::LoadFromAbGameCoreData(builtin, stored, prefs);
  if (!stored.empty() && restarted.ShapeFault()) fuzz::Fail("a stored copy with an unusable shape was used");
  return 0;
}
