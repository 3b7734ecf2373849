/*
 * Turns the "redeems" object of the configuration text into a RedeemConfig and answers the A/B
 * switches. FromConfigText rejects unusable text first, then reads the scalars and plain lists
 * through a field table and the keyed members entry by entry, so that their text order survives.
 * XRedeemAbUtil keeps one record per session, while its switches ask the SDK on each call. Two of
 * the switches take their fallback from the presenter's configured targets, narrowed to int.
 */
#include "redeem/RedeemConfig.h"

#include <exception>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/JsonDepth.h"
#include "engine/Log.h"
#include "framework/Session.h"
#include "game/ConfigSection.h"
#include "game/CoreDataPresenter.h"
#include "redeem/XRedeemPresenter.h"
#include "sdk/SdkAb.h"

namespace {

using Json = nlohmann::ordered_json;
// Goes into each ReadContext together with the member's path, so a message can tell where in the
// configuration a value stands.
constexpr std::string_view kSource = "game_core_config.redeems";

// The scalar members of "redeems"; the maps and lists are read below in text order.
struct Scalars {
  int redeemVersion = 0;
  std::int64_t guideReward = 0;
  std::int64_t dailyDiamond1 = 0;
  std::int64_t dailyDiamond2 = 0;
  std::int64_t dailyDiamondLimit = 0;
  std::int64_t dailyDiamondGold = 0;
  std::int64_t guideRewardRatio = 0;
  std::optional<std::vector<double>> scales;
  std::vector<std::string> idV5;
  std::vector<RedeemConfig::CountItem> keys;
  // A new scalar needs an entry here, a field above and a copy in FromConfigText; if either of the
  // last steps is missed, the record silently keeps its initial value.
  static auto JsonFields() {
    return std::make_tuple(SJsonField("redeemVersion", &Scalars::redeemVersion, 0, 1000),
                           SJsonField("guideReward", &Scalars::guideReward, 0, 1e9),
                           SJsonField("dailyDiamond1", &Scalars::dailyDiamond1, 0, 1e9),
                           SJsonField("dailyDiamond2", &Scalars::dailyDiamond2, 0, 1e9),
                           SJsonField("dailyDiamondLimit", &Scalars::dailyDiamondLimit, 0, 1e6),
                           SJsonField("dailyDiamondGold", &Scalars::dailyDiamondGold, 0, 1e9),
                           SJsonField("guideRewardRatio", &Scalars::guideRewardRatio, 0, 1e9),
                           SJsonField("scales", &Scalars::scales), SJsonField("idV5", &Scalars::idV5),
                           SJsonField("keys", &Scalars::keys));
  }
};

// A map member, in text order; a member that is not an object leaves the map empty (logged).
template <class Row>
std::vector<std::pair<std::string, Row>> ReadMap(const Json& redeems, const char* name) {
  std::vector<std::pair<std::string, Row>> rows;
  const Json* member = sjson::FindMember(redeems, name);
  // A missing or null member is an ordinary empty map and is not logged; only a value of the wrong
  // type is.
  if (member == nullptr || member->is_null()) return rows;
  if (!member->is_object()) {
    sjson::Mismatch(sjson::ReadContext{kSource, name}, "an object", *member);
    return rows;
  }
  // ordered_json iterates in text order, whereas the default json type would sort the keys as text
  // and put "10" before "2".
  for (auto it = member->begin(); it != member->end(); ++it) {
    // A fresh row for each entry keeps one entry's values from carrying over into the next when a
    // field is absent.
    Row row{};
    sjson::Read(it.value(), row, sjson::ReadContext{kSource, std::string(name) + "." + it.key()});
    rows.emplace_back(it.key(), std::move(row));
  }
  return rows;
}

// Clamps instead of casting, because a plain cast would wrap: 3000000000 gives 2147483647 here
// rather than -1294967296.
int Narrow(std::int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

std::string GameOutTypeName(GameOutType type) {
  // There is no default case, so a compiler can warn when a new kind lacks a name. Numbers outside
  // the kinds can arrive, since kind() casts the configured outType unchecked; 7, for example,
  // ends at the empty string below.
  switch (type) {
    case GameOutType::Gold: return "Gold";
    case GameOutType::Diamond: return "Diamond";
    case GameOutType::Task: return "Task";
    case GameOutType::Skin: return "Skin";
    case GameOutType::Key: return "Key";
    case GameOutType::Double: return "Double";
  }
  return "";
}

RedeemGameType ToRedeemGameType(int value) {
  // The range is tested before the cast, so 0 and 10 both give Error and only 1 to 9 become games.
  return value >= 1 && value <= 9 ? static_cast<RedeemGameType>(value) : RedeemGameType::Error;
}

const RedeemConfig::ItemMeta* RedeemConfig::Find(const ItemMap& items, int id) {
  // The match is on the map key's text, not on the item's own `id` field: id 7 finds "7" but not
  // "07". The result points into the map and lasts only as long as the map is unchanged.
  const std::string key = std::to_string(id);
  for (const auto& [k, item] : items) {
    if (k == key) return &item;
  }
  return nullptr;
}

const RedeemConfig::ItemMeta* RedeemConfig::FirstOfKind(const ItemMap& items, GameOutType kind) {
  // The order is that of the configuration text; the items' `index` plays no part.
  for (const auto& entry : items) {
    if (entry.second.kind() == kind) return &entry.second;
  }
  return nullptr;
}

const RedeemConfig::GameMeta* RedeemConfig::Game(int value) const {
  // As in Find, the key decides and not GameMeta::id.
  const std::string key = std::to_string(value);
  for (const auto& [k, game] : gameList) {
    if (k == key) return &game;
  }
  return nullptr;
}

std::optional<RedeemConfig> RedeemConfig::FromConfigText(std::string_view text, std::string& error) {
  // The nesting is checked on the raw text, before a tree is built from it.
  if (engine::JsonNestsTooDeep(text)) {
    error = "arrays and objects nest too deep";
    return std::nullopt;
  }
  // With false as the third argument, malformed text gives a discarded value instead of an
  // exception, and the next test catches it.
  const Json whole = Json::parse(text, nullptr, false);
  if (whole.is_discarded() || !whole.is_object()) {
    error = "the configuration text is not a JSON object";
    return std::nullopt;
  }
  const auto found = whole.find("redeems");
  if (found == whole.end() || !found->is_object()) {
    error = XRedeemAbUtil::kNoRedeemsMessage;
    return std::nullopt;
  }
  const Json& redeems = *found;
  Scalars scalars;
  sjson::Read(redeems, scalars, sjson::ReadContext{kSource, ""});
  RedeemConfig config;
  config.redeemVersion = scalars.redeemVersion;
  config.guideReward = scalars.guideReward;
  config.dailyDiamond1 = scalars.dailyDiamond1;
  config.dailyDiamond2 = scalars.dailyDiamond2;
  config.dailyDiamondLimit = scalars.dailyDiamondLimit;
  config.dailyDiamondGold = scalars.dailyDiamondGold;
  config.guideRewardRatio = scalars.guideRewardRatio;
  config.scales = std::move(scalars.scales);
  config.idV5 = std::move(scalars.idV5);
  config.keys = std::move(scalars.keys);
  config.redeemList = ReadMap<ItemMeta>(redeems, "redeemList");
  config.redeemListV5 = ReadMap<ItemMeta>(redeems, "redeemListV5");
  config.gameList = ReadMap<GameMeta>(redeems, "gameList");
  // These entries are bare numbers rather than objects. Unlike in ReadMap, a member of the wrong
  // type is passed over without a log entry.
  if (const Json* cards = sjson::FindMember(redeems, "guideRewardV5"); cards != nullptr && cards->is_object()) {
    for (auto it = cards->begin(); it != cards->end(); ++it) {
      std::int64_t share = 0;
      sjson::ReadBounded(it.value(), share, 0, 10000, sjson::ReadContext{kSource, "guideRewardV5." + it.key()});
      config.guideRewardV5.emplace_back(it.key(), share);
    }
  }
  return config;
}

// [SECTION] XRedeemAbUtil

XRedeemAbUtil& XRedeemAbUtil::instance() { return Orvane::Session::Current().Get<XRedeemAbUtil>(); }

const RedeemConfig* XRedeemAbUtil::redeemConfig() {
  return ConfigSection::Kept(_redeemConfig, "redeemConfig", kNoRedeemsMessage);
}

const RedeemConfig* XRedeemAbUtil::ReadFrom(std::string_view text) {
  // Works on the same optional as redeemConfig(), so both share one record and Forget() clears it
  // for both.
  return ConfigSection::ReadFrom(_redeemConfig, text, "redeemConfig", kNoRedeemsMessage);
}

int XRedeemAbUtil::abTargetLv() {
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  // Layout 5 has its own configured level target; the chosen one is only the fallback for the
  // switch.
  const std::int64_t config = p.xRedeemVersion() == 5 ? p.TaskTargetConfigV5() : p.TaskTargetConfig();
  return sdk::SdkAb::GetFunAb<int32_t>(AbGroup, "targt_level", Narrow(config));
}

// Only the value 1 turns these three switches on. The fallback is 2, so each stays off when the
// SDK has no value for it.
bool XRedeemAbUtil::openTaskRedeem() { return sdk::SdkAb::GetFunAb<int32_t>(AbGroup, "show_add_redeem", 2) == 1; }
bool XRedeemAbUtil::openKeyRedeem() { return sdk::SdkAb::GetFunAb<int32_t>(AbGroup, "open_key", 2) == 1; }
bool XRedeemAbUtil::openDoubleRedeem() { return sdk::SdkAb::GetFunAb<int32_t>(AbGroup, "dual_currency", 2) == 1; }

int XRedeemAbUtil::collectKeyAbV5() {
  // The configured key target is 64 bits wide and the switch 32, hence the clamp on the fallback.
  return sdk::SdkAb::GetFunAb<int32_t>(AbGroup, "collect_key",
                                       Narrow(XRedeemPresenter::Instance().KeyTargetConfigV5()));
}

std::string XRedeemAbUtil::chooseGameAbStr() {
  const int version = XRedeemPresenter::Instance().xRedeemVersion();
  // Layouts 3, 5 and 6 share a switch whose fallback offers six games in its own order; the other
  // layouts fall back to all nine.
  if (version == 3 || version == 5 || version == 6) return chooseGameAbStrV3();
  return sdk::SdkAb::GetFunAb<std::string>(AbGroup, "choose_games", "1,2,3,4,5,6,7,8,9");
}

std::string XRedeemAbUtil::chooseGameAbStrV3() {
  return sdk::SdkAb::GetFunAb<std::string>(AbGroup, "choose_games_v3", defaultChooseStrV3);
}

std::string XRedeemAbUtil::diamond_show_day() {
  // The days are returned as comma-separated text, "3,6,9" by default, and splitting them is left
  // to the caller.
  return sdk::SdkAb::GetFunAb<std::string>(AbGroup, "diamond_show_day", defaultDiamond_show_day);
}

std::string XRedeemAbUtil::coin_show_day() {
  return sdk::SdkAb::GetFunAb<std::string>(AbGroup, "coin_show_day", defaultCoin_show_day);
}

int XRedeemAbUtil::abVersion() {
  // The fallback is the constant 6; the record's own redeemVersion is not consulted here.
  return sdk::SdkAb::GetFunAb<int32_t>(AbGroup, "change_pages_version", defaultRedeemVersion);
}
