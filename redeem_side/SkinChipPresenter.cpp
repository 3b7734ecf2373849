/*
 * Holds the player's skin chips: units per skin in data->skinDatas, and one universal count for
 * layout 5. OnInit must run first, because it sets the data pointer that the methods on the record
 * work through and connects the redeem dialogs to the two spending methods. Questions combine that
 * record with the skin configuration and express progress on a scale where 10000 is a full bar.
 * The draw methods pick games, then a weighted skin, then an amount, and return entries without
 * adding chips; the AddRewardChipCount methods make a grant real. Changes to chips or cooldowns
 * mark the record dirty and then raise OnSkinChipCountChange.
 */
#include "redeem_side/SkinChipPresenter.h"

#include <algorithm>
#include <any>
#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/JsonDepth.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/Base64.h"
#include "framework/EngineAccess.h"
#include "framework/LanguageMgr.h"
#include "framework/RandomUtil.h"
#include "framework/Util.h"
#include "game/ConfigSection.h"
#include "game/CoreDataPresenter.h"
#include "redeem/RedeemDialogSeams.h"
#include "redeem/RunTextComp.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/SkinChipEventTrack.h"
#include "redeem_side/SkinChipPages.h"
#include "redeem_side/SkinRewardWidgets.h"
#include "redeem_side/SkinUtil.h"

namespace {

using Json = nlohmann::ordered_json;
using Meta = SkinChipConfig::SkinChipMeta;
constexpr const char* kNoSkinChipMessage = "SkinChipConfig配置错误，GameCoreConfig字符串里没有配置skinChip";

// Log form of a weight table: {10,0,5} becomes "[10,0,5]" and an empty list "[]".
std::string ListText(const std::vector<int>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ",";
    out += std::to_string(values[i]);
  }
  return out + "]";
}

std::string ListText(const std::vector<std::int64_t>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ",";
    out += std::to_string(values[i]);
  }
  return out + "]";
}

// The selected games come from the redeem presenter as plain enum values; anything outside 1 to 9
// counts as no choice made.
bool Chosen(RedeemGameType game) { return static_cast<int>(game) >= 1 && static_cast<int>(game) <= 9; }

// Adds `entry` to `list`, onto the entry of the same skin when there is one.
void Merge(std::vector<SkinChipRewardEntry>& list, const SkinChipRewardEntry& entry) {
  for (SkinChipRewardEntry& held : list) {
    if (held.gameType == entry.gameType && held.showEntry.skinChipId == entry.showEntry.skinChipId) {
      // The first entry keeps its place and its showEntry, and only the amount grows: draws of
      // 20000 and 30000 for one skin leave a single entry of 50000.
      held.rewardChipCount += entry.rewardChipCount;
      return;
    }
  }
  list.push_back(entry);
}

}  // namespace

// [SECTION] Configuration

const std::vector<Meta>* SkinChipConfig::Skins(RedeemGameType game) const {
  // Each list is a separate configuration field, so a new game needs its own case here; without
  // one its skins are treated as absent and the result is null.
  switch (game) {
    case RedeemGameType::ML: return &gameML;
    case RedeemGameType::FF: return &gameFF;
    case RedeemGameType::RB: return &gameRB;
    case RedeemGameType::LOL: return &gameLOL;
    case RedeemGameType::PM: return &gamePM;
    case RedeemGameType::BS: return &gameBS;
    case RedeemGameType::LM: return &gameLM;
    case RedeemGameType::CC: return &gameCC;
    case RedeemGameType::CD: return &gameCD;
    case RedeemGameType::Error: break;
  }
  return nullptr;
}

// Ids are 1-based positions in the game's list. Other methods pass a found meta's own id back in
// here, so the configured id of each skin has to equal its position, or a drawn reward would land
// on a different skin.
const Meta* SkinChipConfig::Skin(RedeemGameType game, int id) const {
  const std::vector<Meta>* skins = Skins(game);
  if (skins == nullptr) {
    engine::Log::Warning("SkinChip: game " + RedeemGameTypeName(game) + " has no skin list");
    return nullptr;
  }
  // The lower bound is tested first because a negative id cast to size_t would turn into a huge
  // number.
  if (id < 1 || static_cast<std::size_t>(id) > skins->size()) {
    engine::Log::Warning("SkinChip: skin " + std::to_string(id) + " of " + RedeemGameTypeName(game) +
                         " is outside its list of " + std::to_string(skins->size()) + " skins");
    return nullptr;
  }
  return &(*skins)[static_cast<std::size_t>(id - 1)];
}

std::optional<SkinChipConfig> SkinChipConfig::FromConfigText(std::string_view text, std::string& error) {
  // Depth is checked before parsing because the parser builds the whole tree, and deeply nested
  // text could exhaust the stack.
  if (engine::JsonNestsTooDeep(text)) {
    error = "arrays and objects nest too deep";
    return std::nullopt;
  }
  // With exceptions turned off, malformed text yields a discarded value, which the next test
  // reports together with a non-object root.
  const Json whole = Json::parse(text, nullptr, false);
  if (whole.is_discarded() || !whole.is_object()) {
    error = "the configuration text is not a JSON object";
    return std::nullopt;
  }
  const auto found = whole.find("skinChip");
  // An empty skinChip object is refused like a missing one, so a configuration without any
  // settings is not taken as valid.
  if (found == whole.end() || !found->is_object() || found->empty()) {
    error = kNoSkinChipMessage;
    return std::nullopt;
  }
  SkinChipConfig config;
  sjson::Read(*found, config, sjson::ReadContext{"game_core_config.skinChip", ""});
  return config;
}

// [SECTION] Life cycle

void SkinChipPresenter::OnInit() {
  // Both pointers have to be set before CheckUpgradeData, which writes through them.
  option = &Orvane::SDataManager::GetOption<SkinChipData>();
  data = &option->data;
  CheckUpgradeData();
  // The redeem dialogs and the marquee reach the chips through their seams; a stand-in a
  // test put there first stays.
  if (!RedeemDialogSeams::CostSkinChip.get()) {
    // The seams fetch the instance at call time instead of capturing this, so they hold no pointer
    // to the object that installed them.
    RedeemDialogSeams::CostSkinChip = [](RedeemGameType g, int id) { return Instance().CostSkinChip(g, id); };
  }
  if (!RedeemDialogSeams::CostSkinChipV5.get()) {
    RedeemDialogSeams::CostSkinChipV5 = [](RedeemGameType g) { return Instance().CostSkinChipV5(g); };
  }
  if (!RedeemDialogSeams::ShowSkinSuccess.get()) {
    RedeemDialogSeams::ShowSkinSuccess = [](RedeemGameType g) { SkinChipEventTrack::ShowSuccess(g); };
  }
  if (!RunTextComp::SkinNameSource.get()) {
    // Supplies the name of a random skin of a random listed game. Each missing piece
    // (configuration, games, skins) gives an empty string, so the random pick is not run on an
    // empty list.
    RunTextComp::SkinNameSource = [] {
      SkinChipPresenter& p = Instance();
      const SkinChipConfig* config = p.skinChipConfig();
      if (config == nullptr) return std::string();
      const std::vector<RedeemGameType> games = p.AllGameTypes();
      if (games.empty()) return std::string();
      const std::vector<Meta>* skins = config->Skins(Orvane::RandomUtil::ArrayRandom(games));
      if (skins == nullptr || skins->empty()) return std::string();
      return Orvane::LanguageMgr::GetLanguageText(Orvane::RandomUtil::ArrayRandom(*skins).name);
    };
  }
  SkinRewardWidgets::InstallSeams();
  // The skin pages fill the redeem entry's layout-1 row preload.
  SkinChipPages::Install();
}

// Moves a record stored as Base64 of JSON under the legacy preference key into the current data.
// It replaces the current record whole and does not merge the two. An empty key means there is
// nothing to move, which is also the state a successful move leaves behind.
void SkinChipPresenter::CheckUpgradeData() {
  if (!Orvane::EngineAccess::HasPrefs()) return;
  engine::Preferences& prefs = Orvane::EngineAccess::Prefs();
  const std::string old = prefs.GetString(kLegacyKey, "");
  if (old.empty()) return;
  // The old text is the player's record: the log says what became of it, never the text.
  LogDebug("游戏币模块，SkinChipData 数据转移开始");
  try {
    const std::optional<std::string> bytes = Orvane::Base64Decode(old);
    if (!bytes || !Orvane::IsValidUtf8(*bytes)) throw std::runtime_error("not Base64 of UTF-8");
    if (engine::JsonNestsTooDeep(*bytes)) throw std::runtime_error("nests too deep");
    const auto json = Json::parse(*bytes);
    if (!json.is_object()) throw std::runtime_error("not an object");
    // The fields are read into a local record first, so an exception halfway leaves the current
    // data untouched.
    SkinChipData adopted;
    Orvane::RecordFields<SkinChipData>::Of().Read(json, adopted);
    option->data = std::move(adopted);
    data = &option->data;
    MarkDirty();
    // The legacy text is cleared only after the new record is in place. A failure skips this line,
    // so the text stays for the next start, and a success keeps the old record from overwriting
    // newer progress later.
    prefs.SetString(kLegacyKey, "");
    LogDebug("游戏币模块，SkinChipData 数据转移成功");
  } catch (const std::exception&) {
    engine::Log::Warning(
        "SkinChipPresenter: the record of an older build does not read; it is tried again at the next start");
  }
}

// Ends the cooldowns and restores the daily video claims of the stored skins. The chips themselves
// carry over to the next day.
void SkinChipPresenter::OnNewDay() {
  for (auto& [key, skin] : data->skinDatas) {
    skin.rewardTime = 0;
    skin.dayVideoCount = 0;
  }
  MarkDirty();
  OnSkinChipCountChange();
}

// The methods here treat null as a configuration that cannot be used and fall back to 0, an empty
// list or no result, so a new caller needs the same check.
const SkinChipConfig* SkinChipPresenter::skinChipConfig() {
  return ConfigSection::Kept(_config, "skinChipConfig", kNoSkinChipMessage);
}

const SkinChipConfig* SkinChipPresenter::ReadConfigFrom(std::string_view text) {
  return ConfigSection::ReadFrom(_config, text, "skinChipConfig", kNoSkinChipMessage);
}

// [SECTION] Lookups

const std::vector<Meta>* SkinChipPresenter::GetSkinChipListMeta(RedeemGameType game) {
  const SkinChipConfig* config = skinChipConfig();
  if (config == nullptr) return nullptr;
  const std::vector<Meta>* skins = config->Skins(game);
  if (skins == nullptr) engine::Log::Error("gameType:null");
  return skins;
}

const Meta* SkinChipPresenter::GetSkinChipMeta(RedeemGameType game, int id) {
  const SkinChipConfig* config = skinChipConfig();
  return config == nullptr ? nullptr : config->Skin(game, id);
}

// This text is the key of the stored records. Changing its form, or the name of a game, would cut
// players off from the progress saved under the old key.
std::string SkinChipPresenter::SkinKey(RedeemGameType game, int id) {
  return RedeemGameTypeName(game) + "_" + std::to_string(id);
}

// Creates an empty record on first use and marks the data dirty, so even a question such as
// GetCurProgress can add one. It does not check that the skin is configured; callers that must not
// create stray records look up the meta first, as AddRewardChipCount does.
SkinData& SkinChipPresenter::GetCurRewardChipData(RedeemGameType game, int id) {
  const std::string key = SkinKey(game, id);
  auto found = data->skinDatas.find(key);
  if (found != data->skinDatas.end()) return found->second;
  SkinData& created = data->skinDatas[key];
  MarkDirty();
  return created;
}

// [SECTION] Questions

std::vector<RedeemGameType> SkinChipPresenter::AllGameTypes() { return XRedeemPresenter::Instance().GetGameList(); }

// Progress in hundredths of a percent, cut down to a whole number and not capped at 10000. With
// collectChip 30 a full bar is 300000 units, so 150000 units give 5000, and 299999 units give
// 9999. An unknown skin has progress 0.
std::int64_t SkinChipPresenter::GetCurProgress(RedeemGameType game, int id) {
  const Meta* meta = GetSkinChipMeta(game, id);
  if (meta == nullptr) return 0;
  const float size = meta->collectChip * 10000.0f;
  // A size of 0 has no progress: the configuration must keep collectChip positive.
  if (!(size > 0.0f)) return 0;
  const float cur = static_cast<float>(GetCurRewardChipData(game, id).curCount);
  return static_cast<std::int64_t>(cur / size * 10000.0f);
}

// Builds a snapshot for the pages: later grants do not change it, so a row has to ask again after
// a count change. For an unknown skin only the game and the id are filled in.
SkinChipShowEntry SkinChipPresenter::GetSkinChipShowEntry(RedeemGameType game, int id) {
  SkinChipShowEntry entry;
  entry.gameType = game;
  entry.skinChipId = id;
  const Meta* meta = GetSkinChipMeta(game, id);
  if (meta == nullptr) return entry;
  const SkinData& skin = GetCurRewardChipData(game, id);
  entry.name = meta->name;
  entry.info = meta->msg;
  entry.cardUrl = meta->card;
  entry.iconUrl = meta->icon;
  entry.logoUrl = meta->logo;
  entry.curCount = skin.curCount;
  entry.maxCount = meta->maxVal();
  // A fraction from 0 upwards, unlike GetCurProgress, which works on the scale of 10000.
  entry.progress = entry.maxCount > 0 ? static_cast<double>(entry.curCount) / static_cast<double>(entry.maxCount) : 0;
  entry.rewardTime = skin.rewardTime;
  entry.level = meta->level;
  // The limit is reached 1000 units before the skin is complete: with a maximum of 300000 it holds
  // from 299000.
  entry.isClaimLimit = entry.curCount >= entry.maxCount - 1000;
  entry.index = GetSkinChipLevelIndex(game, id);
  return entry;
}

int SkinChipPresenter::GetSkinChipLevelIndex(RedeemGameType game, int id) {
  const Meta* meta = GetSkinChipMeta(game, id);
  if (meta == nullptr) return 0;
  // The sort key places the first five skins behind the later ones. Id 1 becomes 10001 while id 6
  // stays 6, so seven skins are shown as 6, 7, 1, 2, 3, 4, 5.
  return meta->id + (id <= 5 ? 10000 : 0);
}

std::vector<SkinChipShowEntry> SkinChipPresenter::GetSkinChipShowList(RedeemGameType game) {
  std::vector<SkinChipShowEntry> list;
  const std::vector<Meta>* skins = GetSkinChipListMeta(game);
  if (skins == nullptr) return list;
  // The loop index is 0-based and skin ids start at 1, hence the added one.
  for (std::size_t i = 0; i < skins->size(); ++i) list.push_back(GetSkinChipShowEntry(game, static_cast<int>(i) + 1));
  std::stable_sort(list.begin(), list.end(),
                   [](const SkinChipShowEntry& a, const SkinChipShowEntry& b) { return a.index < b.index; });
  return list;
}

std::vector<std::vector<SkinChipShowEntry>> SkinChipPresenter::GetAllSkinChipShowList() {
  std::vector<std::vector<SkinChipShowEntry>> lists;
  // A game without skins still adds an empty list, so list i keeps matching game i of
  // AllGameTypes.
  for (RedeemGameType game : AllGameTypes()) lists.push_back(GetSkinChipShowList(game));
  return lists;
}

bool SkinChipPresenter::IsVideoLimit(RedeemGameType game, int id, bool log) {
  const SkinChipConfig* config = skinChipConfig();
  // Without a configuration the limit is 0, so every skin counts as used up and no video claim is
  // offered.
  const int limit = config != nullptr ? config->videoLimitCount : 0;
  const int count = GetCurRewardChipData(game, id).dayVideoCount;
  const bool result = count >= limit;
  if (log) {
    SkinUtil::LogTag({std::any(std::string("IsVideoLimit")), std::any("dayVideoCount:" + std::to_string(count)),
                      std::any("videoLimitCount:" + std::to_string(limit)),
                      std::any("结果:" + Orvane::CsText(result))});
  }
  return result;
}

bool SkinChipPresenter::HasSkinChipOut(RedeemGameType game, int id) {
  const Meta* meta = GetSkinChipMeta(game, id);
  if (meta == nullptr) return false;
  // Compares raw units with the maximum, the same amount that CostSkinChip subtracts, so a spend
  // that passes this test cannot push the count below zero.
  return GetCurRewardChipData(game, id).curCount >= meta->maxVal();
}

ResultCode SkinChipPresenter::CheckRedeemOk(RedeemGameType game, int id) {
  return GetCurProgress(game, id) < kComplete ? ResultCode::NotEnoughSkinChip : ResultCode::Ok;
}

// [SECTION] Changes

bool SkinChipPresenter::AddRewardChipCount(RedeemGameType game, int id, std::int64_t count, SkinFromId fromId) {
  // The check comes before the record lookup, which would otherwise create a record for a skin
  // that is not configured.
  if (GetSkinChipMeta(game, id) == nullptr) {
    engine::Log::Warning("SkinChip: no chips granted to the unknown skin " + SkinKey(game, id));
    return false;
  }
  SkinData& skin = GetCurRewardChipData(game, id);
  // The count is in stored units, not whole chips, unlike the parameter of AddRewardChipCountV5.
  skin.curCount += count;
  // Only a video claim from the skin shop starts the cooldown and uses up one of the daily claims;
  // other sources just add chips.
  if (fromId == SkinFromId::skinShop_video) {
    // rewardTime holds the moment the cooldown ends, not the moment of the claim.
    skin.rewardTime = Orvane::Util::localTimeStamp() + kVideoCooldown;
    skin.dayVideoCount += 1;
  }
  MarkDirty();
  OnSkinChipCountChange();
  // The tracker receives the total after the grant, not the amount granted.
  SkinChipEventTrack::OnSkinChipReward(skin.curCount, game, fromId, id);
  return true;
}

// Checks again by itself, so a caller that skipped CheckRedeemOk cannot overspend. Chips beyond
// the maximum stay: 320000 units of a 300000 skin leave 20000.
bool SkinChipPresenter::CostSkinChip(RedeemGameType game, int id) {
  if (!HasSkinChipOut(game, id)) {
    SkinUtil::LogTag({std::any(std::string("CostSkinChip Err")), std::any("GameType:" + RedeemGameTypeName(game)),
                      std::any(logTag()), std::any("skinChipId:" + std::to_string(id))});
    return false;
  }
  // The meta cannot be null here, because HasSkinChipOut returns false for a skin without one.
  GetCurRewardChipData(game, id).curCount -= GetSkinChipMeta(game, id)->maxVal();
  MarkDirty();
  OnSkinChipCountChange();
  return true;
}

void SkinChipPresenter::set_guideId(int value) {
  // An unchanged value returns early, so repeated calls do not mark the record dirty.
  if (data->guideId == value) return;
  data->guideId = value;
  MarkDirty();
}

void SkinChipPresenter::set_finishNewGuideReward(bool /*value*/) {
  data->finishGuideReward = true;
  MarkDirty();
}

// [SECTION] Switch

std::int64_t SkinChipPresenter::minSkinChipProgress() {
  std::int64_t least = kNoSkins;
  for (RedeemGameType game : AllGameTypes()) {
    const std::vector<Meta>* skins = GetSkinChipListMeta(game);
    if (skins == nullptr) continue;
    for (std::size_t i = 0; i < skins->size(); ++i) {
      least = std::min(least, GetCurProgress(game, static_cast<int>(i) + 1));
    }
  }
  return least;
}

// On the same scale as the progress values, so 9000 stands for 90 percent.
std::int64_t SkinChipPresenter::offRatio() {
  const SkinChipConfig* config = skinChipConfig();
  return config != nullptr ? config->offRatio : 0;
}

bool SkinChipPresenter::isSkinChipOff() {
  if (!CoreDataPresenter::GameAbData()->openMoney()) return true;
  // Because the lowest progress is compared, one skin below the ratio is enough to keep the switch
  // on.
  return minSkinChipProgress() >= offRatio();
}

// [SECTION] Layout 5

void SkinChipPresenter::set_curSkinChipNumAtom(std::int64_t value) {
  data->curSkinChipNum = value;
  MarkDirty();
}

// The configuration gives whole chips while the record holds units; this is the amount a layout 5
// redeem takes away.
std::int64_t SkinChipPresenter::skinChipTargetAtom() {
  const SkinChipConfig* config = skinChipConfig();
  return config != nullptr ? config->skinChipTarget * kUnitsPerChip : 0;
}

double SkinChipPresenter::CurProgressV5() {
  const std::int64_t target = skinChipTarget();
  // A target of 0 has no progress: the configuration must keep it positive.
  if (target <= 0) return 0;
  return static_cast<double>(curSkinChipNum()) * 10000.0 / static_cast<double>(target);
}

void SkinChipPresenter::set_IsCashOutV5(bool value) {
  if (data->cashOutV5 == value) return;
  data->cashOutV5 = value;
  MarkDirty();
}

bool SkinChipPresenter::isSkinChipOffV5() {
  if (!CoreDataPresenter::GameAbData()->openMoney()) return true;
  // Once a redeem was made in layout 5, the progress no longer turns the switch off; only the
  // openMoney test above still can.
  if (data->cashOutV5) return false;
  return CurProgressV5() >= static_cast<double>(offRatio());
}

bool SkinChipPresenter::HasSkinChipOutV5(RedeemGameType /*game*/) { return CurProgressV5() >= 10000.0; }

ResultCode SkinChipPresenter::CheckRedeemOkV5() {
  return CurProgressV5() < 10000.0 ? ResultCode::NotEnoughSkinChip : ResultCode::Ok;
}

// Spends universal chips, so the game is used only for the log. Progress is 0 when there is no
// positive target, which makes a missing configuration refuse the spend.
bool SkinChipPresenter::CostSkinChipV5(RedeemGameType game) {
  if (CurProgressV5() < 10000.0) {
    SkinUtil::LogTag({std::any(std::string("CostSkinChip Err")), std::any("GameType:" + RedeemGameTypeName(game)),
                      std::any(logTag())});
    return false;
  }
  data->curSkinChipNum -= skinChipTargetAtom();
  // Set together with the spend, because isSkinChipOffV5 reads it to tell that a redeem has taken
  // place.
  data->cashOutV5 = true;
  MarkDirty();
  OnSkinChipCountChange();
  return true;
}

void SkinChipPresenter::AddRewardChipCountV5(std::int64_t count) {
  // The count is in whole chips and is converted to units here; passing units would multiply them
  // a second time.
  data->curSkinChipNum += count * kUnitsPerChip;
  MarkDirty();
  SkinUtil::LogTag(
      {std::any("万能碎片奖励数量：" + std::to_string(count) + "  当前碎片总值：" + std::to_string(curSkinChipNum()))});
  OnSkinChipCountChange();
  SkinChipEventTrack::OnSkinChipRewardV5(data->curSkinChipNum);
}

std::int64_t SkinChipPresenter::RewardChipCountV5() {
  const SkinChipConfig* config = skinChipConfig();
  if (config == nullptr) return 0;
  const double progress = CurProgressV5();
  std::int64_t result = 0;
  for (const SkinChipConfig::CountItem& row : config->almightySkin) {
    // The last row whose threshold is reached wins, so the rows must be in ascending order of
    // progress. With rows 0 for 50 chips and 5000 for 20, progress 6000 gives 20. If no row is
    // reached the result is 0.
    if (static_cast<double>(row.progress) <= progress) result = row.num;
  }
  SkinUtil::LogTag({std::any("万能碎片进度：" + Orvane::CsText(progress) + "  碎片数量：" + std::to_string(result))});
  return result;
}

// [SECTION] Draws

int SkinChipPresenter::ConfigVersion() {
  try {
    return CoreDataPresenter::GameCoreConfig().version;
  } catch (const std::exception&) {
    // A core configuration that cannot be read counts as version 0, which sends the draws down the
    // branches for versions other than 103.
    return 0;
  }
}

int SkinChipPresenter::GetStepIndex(double progress) {
  const SkinChipConfig* config = skinChipConfig();
  if (config == nullptr || !config->stepList) return 0;
  const std::vector<std::int64_t>& steps = *config->stepList;
  // Searches from the end for the highest step reached: with steps 0, 3000 and 8000, progress 5000
  // gives index 1. Progress below the first step also gives index 0.
  for (std::size_t i = steps.size(); i-- > 0;) {
    if (static_cast<double>(steps[i]) <= progress) return static_cast<int>(i);
  }
  return 0;
}

// One weight per skin, picked from the skin's own table by how far the player has collected it, so
// the odds shift as progress grows.
std::vector<int> SkinChipPresenter::SkinWeights(RedeemGameType game) {
  std::vector<int> weights;
  const std::vector<Meta>* skins = GetSkinChipListMeta(game);
  if (skins == nullptr) return weights;
  for (std::size_t i = 0; i < skins->size(); ++i) {
    const int id = static_cast<int>(i) + 1;
    const std::int64_t progress = GetCurProgress(game, id);
    const int step = GetStepIndex(static_cast<double>(progress));
    const std::vector<int>& table = (*skins)[i].weights;
    int weight = 0;
    if (static_cast<std::size_t>(step) < table.size()) {
      weight = table[static_cast<std::size_t>(step)];
    } else {
      engine::Log::Warning("SkinChip: skin " + SkinKey(game, id) + " has " + std::to_string(table.size()) +
                           " weights, none for step " + std::to_string(step) + "; it is not drawn");
    }
    SkinUtil::LogTag({std::any(std::string("GetRandomSkinChipRoleMeta-Item")), std::any(SkinKey(game, id)),
                      std::any("progress:" + std::to_string(progress)), std::any("index:" + std::to_string(step))});
    // A skin without a weight for its step is entered as 0 and not left out, because callers use
    // an index into this list as an index into the skins.
    weights.push_back(weight);
  }
  return weights;
}

const Meta* SkinChipPresenter::GetRandomSkinChipRoleMeta(RedeemGameType game) {
  const std::vector<Meta>* skins = GetSkinChipListMeta(game);
  if (skins == nullptr) return nullptr;
  const std::vector<int> weights = SkinWeights(game);
  const int k = SkinUtil::GetRandomWeightIndex(weights, "GetRewardChipList");
  SkinUtil::LogTag({std::any(std::string("GetRandomSkinChipRoleMeta")), std::any("weights:" + ListText(weights)),
                    std::any("randomIndex:" + std::to_string(k))});
  // The weighted pick may give an index that fits no skin; null then means that this game has
  // nothing to draw, and callers skip it.
  if (k < 0 || static_cast<std::size_t>(k) >= skins->size()) {
    SkinUtil::LogTag({std::any(std::string("无随机权重"))});
    return nullptr;
  }
  return &(*skins)[static_cast<std::size_t>(k)];
}

const Meta* SkinChipPresenter::GetMaxWeightSkinMeta(RedeemGameType game) {
  const std::vector<Meta>* skins = GetSkinChipListMeta(game);
  if (skins == nullptr || skins->empty()) return nullptr;
  const std::vector<int> weights = SkinWeights(game);
  std::size_t best = 0;
  int bestWeight = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // The strict comparison keeps the earliest skin on a tie, and the first skin when no weight is
    // above 0.
    if (weights[i] > bestWeight) {
      bestWeight = weights[i];
      best = i;
    }
  }
  SkinUtil::LogTag({std::any(std::string("GetMaxWeightSkinMeta")), std::any("weights:" + ListText(weights)),
                    std::any("maxWeightIndex:" + std::to_string(best))});
  return &(*skins)[best];
}

// Draws the amount for one skin in stored units. A missing configuration or skin, or a drawn index
// without a count, gives no value, so no entry is made; an empty row table gives 0, which still
// makes an entry.
std::optional<std::int64_t> SkinChipPresenter::CalcRewardChipCount(RedeemGameType game, int id) {
  const SkinChipConfig* config = skinChipConfig();
  const Meta* meta = GetSkinChipMeta(game, id);
  if (config == nullptr || meta == nullptr) return std::nullopt;
  const std::int64_t p = GetCurProgress(game, id);
  if (config->config.empty()) return 0;
  const SkinChipConfig::CountWeightItem* row = &config->config.front();
  for (const SkinChipConfig::CountWeightItem& candidate : config->config) {
    // The last row at or below the progress is taken, so rows must ascend. Progress below every
    // threshold keeps the first row.
    if (candidate.progress <= static_cast<float>(p)) row = &candidate;
  }
  const int k = SkinUtil::GetRandomWeightIndex(row->weight, "CalcRewardChipCount");
  // A named empty list lets the reference below bind to either choice without a copy.
  const std::vector<std::int64_t> none;
  const std::vector<std::int64_t>& counts = config->rewardCountList ? *config->rewardCountList : none;
  if (k < 0 || static_cast<std::size_t>(k) >= counts.size()) {
    engine::Log::Warning("SkinChip: the count row of progress " + Orvane::CsText(row->progress) + " picks index " +
                         std::to_string(k) + " of " + std::to_string(counts.size()) + " counts; the draw of " +
                         SkinKey(game, id) + " gives nothing");
    return std::nullopt;
  }
  std::int64_t count = counts[static_cast<std::size_t>(k)];
  // Safe to dereference, since the meta found above came from this same list.
  const std::vector<Meta>& skins = *config->Skins(game);
  if (ConfigVersion() != 103) {
    // Early progress is doubled only for games with more than five skins: with skinChipDoubled at
    // 3000, a draw of 20000 at progress 2500 becomes 40000.
    if (p <= config->skinChipDoubled && skins.size() > 5) count *= 2;
  } else if (p == 0 && GetCalcEntry(game, id).cnt == 0) {
    // On version 103 the first draw of an untouched skin replaces the drawn count with 45 percent
    // of the maximum, about 135000 of 300000. The tally limits this to one draw per batch, since
    // the progress stays 0 until the chips are granted.
    count = static_cast<std::int64_t>(static_cast<float>(meta->maxVal()) * 0.45f);
  }
  SkinUtil::LogTag({std::any(std::string("CalcRewardChipCount")), std::any("weights=" + ListText(row->weight)),
                    std::any("CountList=" + ListText(counts)), std::any("randomIndex=" + std::to_string(k)),
                    std::any("Result Count=" + std::to_string(count))});
  return count;
}

// Tally of what the current batch has drawn for a skin, created at 0 on first use. Use the
// reference at once, because a later insertion may move the entries.
SkinChipPresenter::CalcEntry& SkinChipPresenter::GetCalcEntry(RedeemGameType game, int id) {
  for (CalcEntry& entry : _calcEntries) {
    if (entry.gameType == game && entry.skinChipId == id) return entry;
  }
  _calcEntries.push_back(CalcEntry{game, id, 0});
  return _calcEntries.back();
}

std::optional<SkinChipRewardEntry> SkinChipPresenter::GetSingleRewardChip(RedeemGameType game, int id) {
  const std::optional<std::int64_t> count = CalcRewardChipCount(game, id);
  if (!count) return std::nullopt;
  SkinChipRewardEntry entry;
  entry.gameType = game;
  entry.rewardChipCount = *count;
  entry.showEntry = GetSkinChipShowEntry(game, id);
  // Must follow CalcRewardChipCount, which tests for a tally of 0 to recognise the first draw of
  // the batch.
  GetCalcEntry(game, id).cnt += *count;
  return entry;
}

std::vector<RedeemGameType> SkinChipPresenter::BatchGames(int game) {
  // Layout 2 ignores the requested game and takes the player's choices plus random games.
  // Elsewhere -1 stands for all listed games, and another value is cast to the game directly.
  if (XRedeemPresenter::Instance().xRedeemVersion() == 2) return GetRandomRewardGamesV2();
  if (game == -1) return AllGameTypes();
  return {static_cast<RedeemGameType>(game)};
}

std::vector<SkinChipRewardEntry> SkinChipPresenter::GetRandomChipList(int game) {
  // The tally belongs to one batch; leftovers from an earlier one would hide the first draw of a
  // skin.
  ResetCalcEntries();
  SkinUtil::LogTag({std::any(std::string("===================== 随机皮肤列表 begin  ====================="))});
  std::vector<SkinChipRewardEntry> list;
  for (RedeemGameType g : BatchGames(game)) {
    const Meta* meta = GetRandomSkinChipRoleMeta(g);
    std::optional<SkinChipRewardEntry> entry;
    if (meta != nullptr) entry = GetSingleRewardChip(g, meta->id);
    SkinUtil::Log("RandomSkinChipRole",
                  {std::any("isRandomRoleOk:" + Orvane::CsText(meta != nullptr)),
                   std::any("随机结果Name:" + (meta != nullptr ? meta->name : std::string("null"))),
                   std::any("rewardChipCount:" + std::to_string(entry ? entry->rewardChipCount : 0))});
    if (entry) list.push_back(*entry);
  }
  SkinUtil::LogTag({std::any(std::string("===================== 随机皮肤列表 end  =====================\n"))});
  return list;
}

// Makes cnt draws per game and merges repeats, so a game may return fewer than cnt entries.
// needClear is false when the batch continues one already begun.
std::vector<SkinChipRewardEntry> SkinChipPresenter::GetMoreRandomChipList(int game, int cnt, bool needClear) {
  if (needClear) ResetCalcEntries();
  SkinUtil::LogTag({std::any(std::string("===================== 随机皮肤列表 begin  ====================="))});
  std::vector<SkinChipRewardEntry> list;
  for (RedeemGameType g : BatchGames(game)) {
    for (int i = 0; i < cnt; ++i) {
      const Meta* meta = GetRandomSkinChipRoleMeta(g);
      if (meta == nullptr) continue;
      const std::optional<SkinChipRewardEntry> entry = GetSingleRewardChip(g, meta->id);
      if (entry) Merge(list, *entry);
    }
  }
  SkinUtil::LogTag({std::any(std::string("===================== 随机皮肤列表 end  =====================\n"))});
  return list;
}

std::optional<SkinChipRewardEntry> SkinChipPresenter::NewbieEntry(RedeemGameType game) {
  const Meta* meta = GetMaxWeightSkinMeta(game);
  if (meta == nullptr) return std::nullopt;
  std::optional<SkinChipRewardEntry> entry = GetSingleRewardChip(game, meta->id);
  // The fixed newbie amount replaces the drawn one except on version 103. The tally keeps the
  // drawn amount, which does not matter here because only the 103 branch of CalcRewardChipCount
  // reads it.
  if (entry && ConfigVersion() != 103) entry->rewardChipCount = kNewbieCount;
  return entry;
}

std::vector<SkinChipRewardEntry> SkinChipPresenter::GetNewbieRewardList() {
  ResetCalcEntries();
  std::vector<SkinChipRewardEntry> list;
  for (RedeemGameType game : BatchGames(-1)) {
    if (std::optional<SkinChipRewardEntry> entry = NewbieEntry(game)) list.push_back(*entry);
  }
  return list;
}

std::vector<SkinChipRewardEntry> SkinChipPresenter::GetMoreNewbieRewardList(int cnt) {
  ResetCalcEntries();
  std::vector<SkinChipRewardEntry> newbie;
  for (RedeemGameType game : BatchGames(-1)) {
    if (std::optional<SkinChipRewardEntry> entry = NewbieEntry(game)) newbie.push_back(*entry);
  }
  // Every game's newbie skin joins one batch of ordinary draws (cnt - 1 per game).
  std::vector<SkinChipRewardEntry> list = GetMoreRandomChipList(-1, cnt - 1, false);
  for (const SkinChipRewardEntry& entry : newbie) Merge(list, entry);
  return list;
}

// Picks up to three games: the first choice, one of the second and third choices, and random games
// for the remaining places.
std::vector<RedeemGameType> SkinChipPresenter::GetRandomRewardGamesV2() {
  XRedeemPresenter& redeem = XRedeemPresenter::Instance();
  const RedeemGameType a = redeem.firstSelectGame();
  const RedeemGameType b = redeem.secondSelectGame();
  const RedeemGameType c = redeem.thirdSelectGame();
  std::vector<RedeemGameType> result;
  std::string text = "新版皮肤兑换";
  // The skin drawn here is thrown away; the call only tests that the game can give one. The batch
  // draws its own skin afterwards.
  if (Chosen(a) && GetRandomSkinChipRoleMeta(a) != nullptr) {
    result.push_back(a);
    text += "，首选游戏=" + RedeemGameTypeName(a);
  }
  std::vector<RedeemGameType> candidates;
  if (Chosen(b)) candidates.push_back(b);
  if (Chosen(c)) candidates.push_back(c);
  if (!candidates.empty()) {
    const std::size_t pick = candidates.size() == 1 ? 0 : static_cast<std::size_t>(Orvane::RandomUtil::FromTo(0, 1));
    const RedeemGameType taken = candidates[pick];
    // If the picked game has nothing to draw, the other choice is not tried; its place goes to a
    // random game below.
    if (GetRandomSkinChipRoleMeta(taken) != nullptr) {
      result.push_back(taken);
      text += "，次选游戏" + std::string(taken == b ? "1" : "2") + "=" + RedeemGameTypeName(taken);
    }
  }
  if (result.size() <= 2) {
    std::vector<RedeemGameType> others;
    for (RedeemGameType g : AllGameTypes()) {
      // All three choices are left out, including the one that was not picked, so a random place
      // cannot go to it.
      if (g != a && g != b && g != c && g != RedeemGameType::Error) others.push_back(g);
    }
    Orvane::RandomUtil::Shuffle(others);
    // At most two games have been added so far, so at least one place is open: two chosen games
    // leave 1, none leaves 3.
    const std::size_t need = 3 - result.size();
    std::size_t added = 0;
    while (added < need && !others.empty()) {
      const auto k = static_cast<std::size_t>(Orvane::RandomUtil::FromTo(0, static_cast<int>(others.size()) - 1));
      const RedeemGameType g = others[k];
      if (GetRandomSkinChipRoleMeta(g) != nullptr) {
        result.push_back(g);
        text += "，非选游戏=" + RedeemGameTypeName(g);
        ++added;
      }
      // Removed whether or not it could be drawn, which prevents repeats and makes the loop end
      // even when no game has a skin to give.
      others.erase(others.begin() + static_cast<std::ptrdiff_t>(k));
    }
    text += "，非选游戏列表=";
    for (RedeemGameType g : others) text += RedeemGameTypeName(g) + ",";
  }
  SkinUtil::Log("RandomSkinChipRole", {std::any("皮肤奖励随机游戏类型:" + text)});
  return result;
}

// [SECTION] Test operations

void SkinChipPresenter::test_AddRewardChipCount(RedeemGameType game, int id, std::int64_t val) {
  // A value of 0 means reset: the skin's whole record goes back to its defaults, cooldown and
  // daily count included. Other values are granted from a source that starts no cooldown.
  if (val != 0) {
    AddRewardChipCount(game, id, val, SkinFromId::game_fullAd);
    return;
  }
  SkinData& skin = GetCurRewardChipData(game, id);
  skin = SkinData{};
  MarkDirty();
  OnSkinChipCountChange();
}

void SkinChipPresenter::test_coolingTime(RedeemGameType game, int id, std::int64_t val) {
  SkinData& skin = GetCurRewardChipData(game, id);
  // Moves the end of the cooldown earlier by val and stops at 0, the value OnNewDay also uses for
  // no cooldown.
  skin.rewardTime = std::max<std::int64_t>(0, skin.rewardTime - val);
  MarkDirty();
  OnSkinChipCountChange();
}

void SkinChipPresenter::test_allCoolingTime(std::int64_t val) {
  for (auto& [key, skin] : data->skinDatas) skin.rewardTime = std::max<std::int64_t>(0, skin.rewardTime - val);
  MarkDirty();
  OnSkinChipCountChange();
}

// Clears chips, cooldowns and the layout 5 redeem mark; the guide state in the same record is
// kept.
void SkinChipPresenter::test_ClearData() {
  data->skinDatas.clear();
  data->curSkinChipNum = 0;
  data->cashOutV5 = false;
  MarkDirty();
  OnSkinChipCountChange();
}

void SkinChipPresenter::test_SetRewardChipProgressAll(double p) {
  if (XRedeemPresenter::Instance().xRedeemVersion() == 5) {
    // Cleared first, because the grant adds to the count and the result should be exactly the
    // share p of the target.
    data->curSkinChipNum = 0;
    // p is a fraction, so 0.5 of a 30 chip target grants 15. The target is turned back into whole
    // chips because AddRewardChipCountV5 expects those.
    AddRewardChipCountV5(static_cast<std::int64_t>(static_cast<double>(skinChipTargetAtom() / kUnitsPerChip) * p));
  } else {
    for (RedeemGameType game : AllGameTypes()) {
      const std::vector<Meta>* skins = GetSkinChipListMeta(game);
      if (skins == nullptr) continue;
      for (const Meta& meta : *skins) {
        GetCurRewardChipData(game, meta.id).curCount = 0;
        // Going through the normal grant notifies the pages and the tracker once for each skin, as
        // real rewards do.
        AddRewardChipCount(game, meta.id, static_cast<std::int64_t>(static_cast<double>(meta.maxVal()) * p),
                           SkinFromId::game_fullAd);
      }
    }
  }
  MarkDirty();
}
