// Stored records (SDataManager, as the game reads its records back from the preference
// store at start): Base64 of the record's UTF-8 JSON. Whatever a damaged or edited store
// holds, the record loads, or is kept aside and starts fresh; and what is loaded writes out
// a text that reads back to the same record.
//
// Input: the first byte chooses the record (low bits) and how the rest arrives: with bit 7
// clear, as the record's JSON text, which the target encodes (so mutations reach the JSON
// reader and the field checks); with bit 7 set, as the stored text itself.
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "economy/RewardPresenter.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "framework/Base64.h"
#include "framework/SDataManager.h"
#include "framework/Session.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/PendingLevelReward.h"
#include "sdk/AdData.h"

namespace {

template <class T>
void LoadAndRoundTrip(engine::Preferences& prefs, const std::string& stored) {
  prefs.SetString(Orvane::SDataManager::KeyPrefix() + T::kStoreName, stored);
  Orvane::SDataOption<T>& option = Orvane::SDataManager::GetOption<T>();
  const std::string written = option.ToJsonText();
  const auto json = nlohmann::ordered_json::parse(written, nullptr, false);
  if (json.is_discarded() || !json.is_object()) fuzz::Fail("a loaded record writes a text that is not a JSON object");
  option.Fill(json);
  if (option.ToJsonText() != written) fuzz::Fail("a loaded record does not read back to itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size == 0) return 0;
  const std::string_view rest = fuzz::Text(data + 1, size - 1);
  const std::string stored = (data[0] & 0x80) != 0 ? std::string(rest) : Orvane::Base64Encode(rest);

  Orvane::Session session;
  engine::Engine engine;  // preferences in memory
  engine::Preferences& prefs = engine.Prefs();
  switch (data[0] % 5) {
    case 0: LoadAndRoundTrip<GameData>(prefs, stored); break;
    case 1: LoadAndRoundTrip<LevelPresenterData>(prefs, stored); break;
    case 2: LoadAndRoundTrip<PendingLevelReward>(prefs, stored); break;
    case 3: LoadAndRoundTrip<Reward::RewardData>(prefs, stored); break;
    default: LoadAndRoundTrip<Ad::Bean::AdData>(prefs, stored); break;
  }
  return 0;
}
