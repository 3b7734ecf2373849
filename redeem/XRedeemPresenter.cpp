/*
 * Turns the stored redeem record, the redeem configuration, the A/B values and the live balances
 * into game lists, item rows, result codes and orders. OnInit points `data` at the saved record
 * and has to run before the members that read or write through it; setters change that record and
 * call MarkDirty, and some also emit an event. The layout version is settled at its first read
 * after the main scene is entered, is then stored, and decides which games are listed. A redeem
 * passes Check and OrderPreconditions, then spends, then writes its order and emits OnCashOutOk.
 * Gold and diamond balances are compared in atoms, 10000 to one configured unit.
 */
#include "redeem/XRedeemPresenter.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/Base64.h"
#include "framework/CsText.h"
#include "framework/EngineAccess.h"
#include "framework/RandomUtil.h"
#include "framework/SPlayer.h"
#include "framework/Util.h"
#include "game/CoreDataPresenter.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem/XRedeemUserName.h"
#include "sdk/Sdk.h"

namespace {

using Item = RedeemConfig::ItemMeta;

// Writes the games as numbers for the log: values 2 and 5 give "[2,5]", an empty list gives "[]".
std::string Text(const std::vector<RedeemGameType>& games) {
  std::string out = "[";
  for (size_t i = 0; i < games.size(); ++i) {
    if (i > 0) out += ",";
    out += std::to_string(static_cast<int>(games[i]));
  }
  return out + "]";
}

bool Contains(const std::vector<RedeemGameType>& games, RedeemGameType game) {
  return std::find(games.begin(), games.end(), game) != games.end();
}

// The comma-separated game values of an A/B text: values 1 to 9 (1 to 6 when `narrow`), in
// order, each once; a part that is not a number counts as 0.
std::vector<RedeemGameType> ParseGames(const std::string& text, bool narrow) {
  std::vector<RedeemGameType> games;
  size_t start = 0;
  // The test is <= so that an empty text and the part after a last comma are still visited; start
  // then becomes size + 1 and ends the loop. "3,3,x,7" gives 3 and 7, or only 3 when `narrow`.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string part = text.substr(start, comma - start);
    int value = 0;
    try {
      size_t used = 0;
      value = std::stoi(part, &used);
      // stoi stops at the first character it cannot use, so "5a" would count as 5; comparing the
      // used length with the part's length turns it into 0 instead.
      if (used != part.size()) value = 0;
    } catch (const std::exception&) {
      // stoi throws on an empty part, on text without a leading number and on a value too large
      // for int.
      value = 0;
    }
    const int highest = narrow ? 6 : 9;
    const auto game = static_cast<RedeemGameType>(value);
    if (value >= 1 && value <= highest && !Contains(games, game)) games.push_back(game);
    start = comma + 1;
  }
  return games;
}

// curCount / target as shown: a target of 0 has nothing left to collect.
double Progress(std::int64_t cur, std::int64_t target) {
  // This guard also keeps the division below from dividing by zero. The result is not capped: 300
  // of 200 gives 1.5.
  if (target <= 0) return 1.0;
  return static_cast<double>(cur) / static_cast<double>(target);
}

}  // namespace

// [SECTION] Life cycle

void XRedeemPresenter::OnInit() {
  // The order matters: `data` has to be set before the old record is adopted, and the slots are
  // tested after that, so an adopted record is repaired as well.
  option = &Orvane::SDataManager::GetOption<XRedeemData>();
  data = &option->data;
  AdoptLegacyRecord();
  if (data->selectGameList.size() != 3) {
    engine::Log::Warning("XRedeemPresenter: the stored game slots hold " + std::to_string(data->selectGameList.size()) +
                         " entries, not 3; the missing slots are empty");
    // Pads with empty slots, or cuts a longer list to its first three. SetFirstSelectGame and
    // SubmitSelection index slots 0 to 2 without a test and depend on this size.
    data->selectGameList.resize(3, 0);
    MarkDirty();
  }
  // The levels read the chosen main game through the seam in game/, from this one record. A
  // source set before the start (a test's stand-in for the choice) is left in place.
  if (!FirstSelectGameSource.get()) FirstSelectGameSource = [this] { return firstSelectGame(); };
}

// Replaces the whole current record with the one kept under the old preferences key, if there is
// one. Without preferences, or with an empty text, nothing changes.
void XRedeemPresenter::AdoptLegacyRecord() {
  if (!Orvane::EngineAccess::HasPrefs()) return;
  engine::Preferences& prefs = Orvane::EngineAccess::Prefs();
  const std::string old = prefs.GetString(kLegacyKey, "");
  if (old.empty()) return;
  // The old text carries account names: the log says only what became of it.
  try {
    const std::optional<std::string> bytes = Orvane::Base64Decode(old);
    if (!bytes || !Orvane::IsValidUtf8(*bytes)) throw std::runtime_error("not Base64 of UTF-8");
    const auto json = nlohmann::ordered_json::parse(*bytes);
    // Read into a separate record first, so a field that throws halfway leaves the current record
    // as it was.
    XRedeemData adopted;
    Orvane::RecordFields<XRedeemData>::Of().Read(json, adopted);
    option->data = std::move(adopted);
    data = &option->data;
    MarkDirty();
    // Cleared only after the record has been taken over. An empty text is what the early return
    // above tests, so a success is not repeated at the next start, while a failure leaves the text
    // for another try.
    prefs.SetString(kLegacyKey, "");
    LogDebug("游戏币模块，RedeemData 数据转移成功");
  } catch (const std::exception&) {
    engine::Log::Warning(
        "XRedeemPresenter: the record of an older build does not read; it is tried again at the next start");
  }
}

// Polls both balances and emits one event when either differs from the last seen value, even if
// both changed. Nothing is compared before the main scene is entered.
void XRedeemPresenter::Update(float /*dt*/) {
  if (!_enterMainScene) return;
  const std::int64_t diamond = XRedeemRewardUtil::diamondAtom();
  const std::int64_t gold = XRedeemRewardUtil::goldAtom();
  if (diamond == _lastDiamondAtom && gold == _lastGoldAtom) return;
  // Stored before the event goes out, so a balance that a listener changes still counts as a
  // difference at the next call.
  _lastDiamondAtom = diamond;
  _lastGoldAtom = gold;
  listener.EmitEvent(EventType::OnRewardValueUpdate);
}

// [SECTION] Version

int XRedeemPresenter::xRedeemVersion() {
  // A call that comes too early gets 1 for the moment, but nothing is stored, so a later call
  // still makes the real decision.
  if (!_enterMainScene) {
    engine::Log::Error(kVersionTooEarly);
    return 1;
  }
  if (data->version != 0) return data->version;
  int version = XRedeemAbUtil::defaultRedeemVersion;
  // If either test holds, the default version is used and the A/B value is not read at all.
  if (HasSelectGame() || data->isReceiveGuideVal) {
    LogDebug("游戏币版本，升级用户，默认游戏币版本=V" + std::to_string(version));
  } else {
    const int ab = XRedeemAbUtil::abVersion();
    const RedeemConfig* config = redeemConfig();
    const bool supported =
        std::find(std::begin(supportVersions), std::end(supportVersions), ab) != std::end(supportVersions);
    // The A/B version counts only when it is a supported one and the loaded configuration was made
    // for it. An A/B value of 3 with a configuration of redeemVersion 2 ends at the default.
    if (supported && config != nullptr && config->redeemVersion == ab) {
      version = ab;
    } else {
      LogDebug("游戏币版本，首次进入，获取ab错误, abVersion=" + std::to_string(ab),
               "使用默认版本V" + std::to_string(XRedeemAbUtil::defaultRedeemVersion));
    }
    LogDebug("游戏币版本，首次进入，确定游戏币版本=V" + std::to_string(version));
  }
  // The fallback is stored too, so once a nonzero version is written, later changes of the A/B
  // value or the configuration no longer move it.
  data->version = version;
  MarkDirty();
  return version;
}

// Writes the version without testing it against the supported ones. Storing 0 makes the next read
// in the main scene decide anew.
void XRedeemPresenter::set_xRedeemVersion(int value) {
  data->version = value;
  MarkDirty();
}

// [SECTION] Games

int XRedeemPresenter::selectGameCount() const {
  // Only values above 0 count as chosen, so slots holding 0 or -1 are both empty here.
  return static_cast<int>(
      std::count_if(data->selectGameList.begin(), data->selectGameList.end(), [](int v) { return v > 0; }));
}

bool XRedeemPresenter::HasSelectGame(RedeemGameType game) const {
  const int value = static_cast<int>(game);
  return std::find(data->selectGameList.begin(), data->selectGameList.end(), value) != data->selectGameList.end();
}

// Replaces the main game, held in slot 1, even if that slot is already filled, and leaves slots 0
// and 2 alone. The event comes last so that listeners read the new slot and selectTimes.
ResultCode XRedeemPresenter::SetFirstSelectGame(RedeemGameType game) {
  if (game == RedeemGameType::Error) return ResultCode::Error;
  data->selectGameList[1] = static_cast<int>(game);
  GetUserInfo(game).selectTimes += 1;
  MarkDirty();
  listener.EmitEvent(EventType::OnMainGameChanged);
  return ResultCode::Ok;
}

// Fills the slots in the order 1, 0, 2, so picking A, B and C gives {B, A, C}. The slot follows
// from how many are filled, which relies on this same order having been used before. Only the
// first pick raises selectTimes, and no event is emitted.
ResultCode XRedeemPresenter::SubmitSelection(RedeemGameType game) {
  std::vector<int>& slots = data->selectGameList;
  switch (selectGameCount()) {
    case 0:
      slots[1] = static_cast<int>(game);
      GetUserInfo(game).selectTimes += 1;
      break;
    case 1: slots[0] = static_cast<int>(game); break;
    case 2: slots[2] = static_cast<int>(game); break;
    // With all three slots filled, a further pick changes nothing and still reports Ok.
    default: return ResultCode::Ok;
  }
  MarkDirty();
  return ResultCode::Ok;
}

// Empties only the slots; the stored version and the selectTimes of the games stay.
void XRedeemPresenter::ClearSelectGameData_Test() {
  data->selectGameList = {0, 0, 0};
  MarkDirty();
}

// The configured games in the order of gameList, without any platform filter; empty without a
// configuration.
std::vector<RedeemGameType> XRedeemPresenter::AllRedeemGameTypesConfig() {
  std::vector<RedeemGameType> games;
  const RedeemConfig* config = redeemConfig();
  if (config == nullptr) return games;
  for (const auto& entry : config->gameList) games.push_back(static_cast<RedeemGameType>(entry.second.id));
  return games;
}

std::vector<RedeemGameType> XRedeemPresenter::AllRedeemGameTypes() {
  const int version = xRedeemVersion();
  // These layouts accept only game values 1 to 6, so "1,2,8" offers three games in version 2 but
  // counts as two here and falls back to the default text.
  const bool narrow = version == 3 || version == 5 || version == 6;
  const std::string abText = XRedeemAbUtil::chooseGameAbStr();
  std::vector<RedeemGameType> games = ParseGames(abText, narrow);
  // Fewer than three usable games makes the whole A/B text void; its valid entries are not merged
  // with the defaults. "1,2,2" holds two games after duplicates are dropped, so the defaults
  // replace it.
  if (games.size() < 3) {
    games = narrow ? ParseGames(XRedeemAbUtil::defaultChooseStrV3, true) : AllRedeemGameTypesConfig();
    if (Orvane::Util::IsLog) {
      Orvane::Util::LogDebugValues("chooseGames", "AllRedeemGameTypes, AB配置错误abStr=" + abText +
                                                      " , 使用默认游戏配置信息 => gameList=" + Text(games));
    }
  } else if (Orvane::Util::IsLog) {
    Orvane::Util::LogDebugValues(
        "chooseGames", "AllRedeemGameTypes, AB配置下发成功 => gameList=" + Text(games) + " , abList:" + abText);
  }
  // Removed after the count was tested, so on iOS fewer than three games can remain. Callers must
  // not index the first three blindly.
  if (Orvane::Util::IsIOS() && Contains(games, RedeemGameType::BS)) {
    Orvane::Util::LogDebugValues("chooseGames", std::string("AllRedeemGameTypes IOS平台，移除BS"));
    games.erase(std::find(games.begin(), games.end(), RedeemGameType::BS));
  }
  return games;
}

// Offered games 4, 2, 7, 5 give 7, 2, 4. GetGameList reverses this again to fill its slots in
// offered order. Empty when no game is offered.
std::vector<RedeemGameType> XRedeemPresenter::DefaultGameType() {
  const std::vector<RedeemGameType> all = AllRedeemGameTypes();
  std::vector<RedeemGameType> order;
  // The third, second and first offered games; with fewer on offer, those there are.
  for (size_t i = std::min<size_t>(all.size(), 3); i > 0; --i) order.push_back(all[i - 1]);
  if (Orvane::Util::IsLog) {
    Orvane::Util::LogDebugValues("chooseGames", std::string("DefaultGameType 这是新用户 => "),
                                 "默认游戏列表:" + Text(order));
  }
  return order;
}

std::vector<RedeemGameType> XRedeemPresenter::GetGameList() {
  const int version = xRedeemVersion();
  // These versions show a single game: the main one, or FF as long as none is chosen.
  if (version == 3 || version == 6) {
    const RedeemGameType main = firstSelectGame();
    const int value = static_cast<int>(main);
    return {value == 0 || value == -1 ? RedeemGameType::FF : main};
  }
  // Version 2 lists every offered game whatever the slots hold; the chosen ones are moved to the
  // front later, through sortIndex.
  if (version == 2) {
    std::vector<RedeemGameType> all = AllRedeemGameTypes();
    if (Orvane::Util::IsIOS()) std::erase(all, RedeemGameType::BS);
    return all;
  }
  // The other versions show the three slots. Empty ones are filled in this copy only, so a
  // suggested game never enters the stored record here.
  std::vector<RedeemGameType> shown;
  for (int v : data->selectGameList) shown.push_back(static_cast<RedeemGameType>(v));
  for (auto& slot : shown) {
    // Only 0 is filled. A slot of -1 passes through and is dropped by GetGameShowList.
    if (static_cast<int>(slot) != 0) continue;
    // The fill order, computed anew for every empty slot: entries 0, 1, 2 of the offered
    // games, the first not yet shown, else entry 2.
    std::vector<RedeemGameType> fill = DefaultGameType();
    std::reverse(fill.begin(), fill.end());
    if (fill.empty()) {
      engine::Log::Warning("XRedeemPresenter: no game is offered; an empty game slot stays empty");
      continue;
    }
    auto unheld = std::find_if(fill.begin(), fill.end(), [&](RedeemGameType g) { return !Contains(shown, g); });
    // Writing through the reference changes `shown`, so later slots see earlier fills. Slots {0,
    // 4, 0} with 4, 2, 7 on offer become {2, 4, 7}: 4 is already shown, so 2 goes first and 7
    // last.
    slot = unheld != fill.end() ? *unheld : fill.back();
  }
  if (Orvane::Util::IsLog) {
    auto write = [](const std::vector<RedeemGameType>& games) {
      std::string out;
      for (RedeemGameType g : games) out += RedeemGameTypeName(g) + "= " + std::to_string(static_cast<int>(g)) + ",";
      return out;
    };
    std::vector<RedeemGameType> stored;
    for (int v : data->selectGameList) stored.push_back(static_cast<RedeemGameType>(v));
    Orvane::Util::LogDebugValues("GetGameList", "SetSelectList:" + write(stored), "showList:" + write(shown));
  }
  return shown;
}

// Builds a row even for a game the configuration does not know, so callers get an entry in every
// case.
GameShowEntry XRedeemPresenter::GetGameShowEntry(RedeemGameType game) {
  GameShowEntry entry;
  const int value = static_cast<int>(game);
  entry.gameType = game;
  entry.sortIndex = value;
  const RedeemConfig* config = redeemConfig();
  const RedeemConfig::GameMeta* meta = config != nullptr ? config->Game(value) : nullptr;
  if (meta != nullptr) {
    entry.id = meta->id;
    entry.gameName = meta->gameName;
    entry.style = meta->style;
  } else {
    // Shown by its value alone: no name, no style.
    entry.id = value;
    engine::Log::Warning("XRedeemPresenter: game " + std::to_string(value) + " has no gameList entry");
  }
  // The offsets put the chosen games ahead of the rest in the order main, second, third. Values 7,
  // 4 and 2 in these roles sort as -993, -896 and -798, while unchosen games keep their own
  // positive value.
  if (xRedeemVersion() == 2) {
    if (game == firstSelectGame())
      entry.sortIndex -= 1000;
    else if (game == secondSelectGame())
      entry.sortIndex -= 900;
    else if (game == thirdSelectGame())
      entry.sortIndex -= 800;
  }
  return entry;
}

std::vector<GameShowEntry> XRedeemPresenter::GetGameShowList() {
  std::vector<GameShowEntry> rows;
  for (RedeemGameType game : GetGameList()) {
    const int value = static_cast<int>(game);
    // Empty slots that GetGameList could not fill would otherwise become rows without a name.
    if (value == -1 || value == 0) continue;
    rows.push_back(GetGameShowEntry(game));
  }
  // Only version 2 sorts by sortIndex; elsewhere the slot order is the order on screen and has to
  // stay.
  if (xRedeemVersion() == 2) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const GameShowEntry& a, const GameShowEntry& b) { return a.sortIndex < b.sortIndex; });
  }
  return rows;
}

// Lists the games on offer in their offered order, whether or not they are already chosen. In
// version 2 the rows carry the shifted sortIndex, but it is not applied here.
std::vector<GameShowEntry> XRedeemPresenter::GetSelectableGames() {
  std::vector<GameShowEntry> rows;
  for (RedeemGameType game : AllRedeemGameTypes()) rows.push_back(GetGameShowEntry(game));
  return rows;
}

// The key is the game's number as text. A game without an entry gets a default one on the spot, so
// even a read can add to the record. MarkDirty is left to the caller that changes something.
UserInfo& XRedeemPresenter::GetUserInfo(RedeemGameType game) {
  return data->userInfos[std::to_string(static_cast<int>(game))];
}

// An empty name leaves the stored one in place, so a name cannot be cleared through here.
void XRedeemPresenter::SetUserName(RedeemGameType game, const std::string& name) {
  if (name.empty()) return;
  // Bounded here too, so no caller can grow the record or an order's name past the inputs' cap.
  GetUserInfo(game).userName = XRedeemUserName::Cap(name);
  MarkDirty();
}

// Looks the entry up instead of calling GetUserInfo, so asking about an unknown game gives 0 and
// adds nothing to the record.
int XRedeemPresenter::GetGameSelectTimes(RedeemGameType game) const {
  auto found = data->userInfos.find(std::to_string(static_cast<int>(game)));
  return found == data->userInfos.end() ? 0 : found->second.selectTimes;
}

void XRedeemPresenter::set_guideId(int value) {
  // An unchanged value returns early and does not mark the record for saving.
  if (data->guideId == value) return;
  data->guideId = value;
  MarkDirty();
}

void XRedeemPresenter::set_isReceiveGuideVal(bool value) {
  if (data->isReceiveGuideVal == value) return;
  data->isReceiveGuideVal = value;
  MarkDirty();
}

void XRedeemPresenter::set_firstEnterRedeem(bool value) {
  data->firstEnterRedeem = value;
  MarkDirty();
  LogDebug("游戏币，首次进入钻石兑换页面时");
}

void XRedeemPresenter::set_DoubleGuideEnd(bool value) {
  data->DoubleGuideEnd = value;
  MarkDirty();
}

void XRedeemPresenter::set_DoubleTrack(bool value) {
  data->DoubleTrack = value;
  MarkDirty();
}

// Takes the target of the first task item in redeemList. kNoTarget stands for both a missing
// configuration and a list without such an item. The two V5 methods below do the same on
// redeemListV5.
std::int64_t XRedeemPresenter::TaskTargetConfig() {
  const RedeemConfig* config = redeemConfig();
  const Item* item = config != nullptr ? RedeemConfig::FirstOfKind(config->redeemList, GameOutType::Task) : nullptr;
  return item != nullptr ? item->collectTarget : kNoTarget;
}

std::int64_t XRedeemPresenter::TaskTargetConfigV5() {
  const RedeemConfig* config = redeemConfig();
  const Item* item = config != nullptr ? RedeemConfig::FirstOfKind(config->redeemListV5, GameOutType::Task) : nullptr;
  return item != nullptr ? item->collectTarget : kNoTarget;
}

std::int64_t XRedeemPresenter::KeyTargetConfigV5() {
  const RedeemConfig* config = redeemConfig();
  const Item* item = config != nullptr ? RedeemConfig::FirstOfKind(config->redeemListV5, GameOutType::Key) : nullptr;
  return item != nullptr ? item->collectTarget : kNoTarget;
}

// Needs the general switch as well as the task switch. GetRedeemShowListV5 uses this test, while
// GetRedeemShowList looks at the task switch alone.
bool XRedeemPresenter::openTask() {
  return CoreDataPresenter::GameAbData()->openMoney() && XRedeemAbUtil::openTaskRedeem();
}

bool XRedeemPresenter::openKey() {
  return CoreDataPresenter::GameAbData()->openMoney() && XRedeemAbUtil::openKeyRedeem();
}

// [SECTION] Items

std::int64_t RedeemShowEntry::GetRewardValWithGameID(RedeemGameType game) const {
  const RedeemConfig* config = XRedeemPresenter::redeemConfig();
  if (config == nullptr || !config->scales) {
    engine::Log::Warning("XRedeemPresenter: the configuration has no scales; rewards show unscaled");
    return rewardVal;
  }
  const int value = static_cast<int>(game);
  const std::vector<double>& scales = *config->scales;
  // Game value 1 uses scales[0], value 2 scales[1], and so on. A game outside the list keeps the
  // unscaled reward.
  if (value < 1 || static_cast<size_t>(value) > scales.size()) return rewardVal;
  // The cast cuts off the fraction, and the small addition rescues products that land just below a
  // whole number: 0.29 * 100 is 28.999999999999996 in a double and would give 28 instead of 29.
  return static_cast<std::int64_t>(scales[static_cast<size_t>(value - 1)] * static_cast<double>(rewardVal) + 0.0001);
}

const Item* XRedeemPresenter::GetRedeemItem(int redeemId) {
  const RedeemConfig* config = redeemConfig();
  return config != nullptr ? config->Item(redeemId) : nullptr;
}

const Item* XRedeemPresenter::GetRedeemItemV5(int redeemId) {
  const RedeemConfig* config = redeemConfig();
  return config != nullptr ? config->ItemV5(redeemId) : nullptr;
}

int XRedeemPresenter::TaskTarget() { return XRedeemHelper::configAdapter().TaskTarget(); }
std::int64_t XRedeemPresenter::TaskTargetCurrentVal() {
  return XRedeemHelper::configAdapter().TaskTargetCurrentValue();
}

// Builds the row from the item and the balances at this moment; it does not follow later changes,
// so screens need a new row after a change. With `v5` the second target is not filled in.
RedeemShowEntry XRedeemPresenter::MakeRow(const Item& item, bool v5) {
  RedeemShowEntry row;
  row.index = item.index;
  row.redeemId = item.id;
  row.outType = item.kind();
  row.collectTarget = item.collectTarget;
  row.rewardVal = item.rewardVal;
  if (!v5) {
    row.collectTarget2 = item.collectTarget2;
    row.target2 = item.collectTarget2;
  }
  // Gold and diamond rows count in atoms: a collectTarget of 5 becomes 50000, so a balance of
  // 25000 shows 0.5. Task and key rows count in plain units.
  switch (row.outType) {
    case GameOutType::Gold:
      row.curCount = XRedeemRewardUtil::goldAtom();
      row.target = item.collectTarget * 10000;
      row.curStr = XRedeemRewardUtil::ToGoldAtomString(row.curCount);
      row.targetStr = XRedeemRewardUtil::ToGoldAtomString(row.target);
      break;
    case GameOutType::Diamond:
    case GameOutType::Double:
      // Layout 5 reads no balances for a Double item and sets only its plain target; Check refuses
      // that kind there.
      if (v5 && row.outType == GameOutType::Double) {
        row.target = item.collectTarget;
        break;
      }
      row.curCount = XRedeemRewardUtil::diamondAtom();
      row.target = item.collectTarget * 10000;
      row.curStr = XRedeemRewardUtil::ToDiamondAtomString(row.curCount);
      row.targetStr = XRedeemRewardUtil::ToDiamondAtomString(row.target);
      // The first pair of fields holds the diamonds and the second the gold, each with its own
      // progress. Both have to be reached before Check gives Ok.
      if (row.outType == GameOutType::Double) {
        row.curCount2 = XRedeemRewardUtil::goldAtom();
        row.target2 = item.collectTarget2 * 10000;
        row.curStr2 = XRedeemRewardUtil::ToGoldAtomString(row.curCount2);
        row.targetStr2 = XRedeemRewardUtil::ToGoldAtomString(row.target2);
        row.progress2 = Progress(row.curCount2, row.target2);
      }
      break;
    case GameOutType::Task:
      row.curCount = TaskTargetCurrentVal();
      // The task target comes from the configuration adapter, not from the item's collectTarget.
      // Check uses the same two calls, so row and result agree.
      row.target = TaskTarget();
      row.curStr = std::to_string(row.curCount);
      row.targetStr = std::to_string(row.target);
      break;
    case GameOutType::Key:
      if (v5) {
        row.curCount = curKeyCount();
        row.target = KeyTarget();
        row.curStr = std::to_string(row.curCount);
        row.targetStr = std::to_string(row.target);
        break;
      }
      row.target = item.collectTarget;
      break;
    case GameOutType::Skin:
    default: row.target = item.collectTarget; break;
  }
  if (row.target <= 0) {
    engine::Log::Warning("XRedeemPresenter: item " + std::to_string(item.id) +
                         " has a target of 0; it shows as reached");
  }
  // Covers the first amount only; a Double row has its gold share in progress2.
  row.progress = Progress(row.curCount, row.target);
  return row;
}

std::optional<RedeemShowEntry> XRedeemPresenter::GetRedeemShowEntry(int redeemId) {
  const Item* item = GetRedeemItem(redeemId);
  if (item == nullptr) {
    engine::Log::Warning("XRedeemPresenter: no redeem item " + std::to_string(redeemId));
    return std::nullopt;
  }
  return MakeRow(*item, false);
}

std::optional<RedeemShowEntry> XRedeemPresenter::GetRedeemShowEntryV5(int redeemId) {
  const Item* item = GetRedeemItemV5(redeemId);
  if (item == nullptr) {
    engine::Log::Warning("XRedeemPresenter: no layout-5 redeem item " + std::to_string(redeemId));
    return std::nullopt;
  }
  return MakeRow(*item, true);
}

std::vector<RedeemShowEntry> XRedeemPresenter::GetRedeemShowList() {
  std::vector<RedeemShowEntry> rows;
  const RedeemConfig* config = redeemConfig();
  if (config == nullptr) return rows;
  // Both switches are read once before the loop, so one list is built under one state. An item
  // whose switch is off is left out, not shown as locked.
  const bool task = XRedeemAbUtil::openTaskRedeem();
  const bool dual = XRedeemAbUtil::openDoubleRedeem();
  for (const auto& [key, item] : config->redeemList) {
    if (item.kind() == GameOutType::Task && !task) continue;
    if (item.kind() == GameOutType::Double && !dual) continue;
    rows.push_back(MakeRow(item, false));
  }
  // Stable, so items with the same index keep their order from redeemList.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const RedeemShowEntry& a, const RedeemShowEntry& b) { return a.index < b.index; });
  return rows;
}

std::vector<RedeemShowEntry> XRedeemPresenter::GetRedeemShowListV5() {
  std::vector<RedeemShowEntry> rows;
  const RedeemConfig* config = redeemConfig();
  if (config == nullptr) return rows;
  // Here tasks and keys also need the general switch, through openTask and openKey. Double items
  // are not filtered out in this list.
  const bool task = openTask();
  const bool key = openKey();
  for (const auto& [k, item] : config->redeemListV5) {
    if (item.kind() == GameOutType::Task && !task) continue;
    if (item.kind() == GameOutType::Key && !key) continue;
    rows.push_back(MakeRow(item, true));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const RedeemShowEntry& a, const RedeemShowEntry& b) { return a.index < b.index; });
  return rows;
}

// Tells whether an item could be redeemed now and changes nothing. The network is tested first, so
// an unknown item gives NetworkError when offline and Error otherwise.
ResultCode XRedeemPresenter::Check(const Item* item, bool v5) {
  const std::function<bool()>& network = IsNetworkOk.get();
  // A source set in IsNetworkOk takes the place of the SDK's answer; the SDK is asked only while
  // none is set.
  if (!(network ? network() : sdk::Sdk::IsNetworkOk())) return ResultCode::NetworkError;
  if (item == nullptr) return ResultCode::Error;
  // Configured units to atoms: a collectTarget of 5 needs 50000. Only the currency kinds use it.
  const std::int64_t need = item->collectTarget * 10000;
  switch (item->kind()) {
    case GameOutType::Gold:
      return XRedeemRewardUtil::HasRewardAtom(GameOutType::Gold, need) ? ResultCode::Ok : ResultCode::NotEnough;
    case GameOutType::Diamond:
      return XRedeemRewardUtil::HasRewardAtom(GameOutType::Diamond, need) ? ResultCode::Ok : ResultCode::NotEnough;
    case GameOutType::Task:
      return TaskTargetCurrentVal() < TaskTarget() ? ResultCode::TargetNotReached : ResultCode::Ok;
    case GameOutType::Key:
      if (!v5) return ResultCode::Error;
      return curKeyCount() < KeyTarget() ? ResultCode::TargetNotReached : ResultCode::Ok;
    // Both balances suffice: Ok. Only the diamonds: FirstEnough. Only the gold: Error. Neither:
    // NotEnough.
    case GameOutType::Double: {
      if (v5) return ResultCode::Error;
      const bool d = XRedeemRewardUtil::HasRewardAtom(GameOutType::Diamond, need);
      const bool g = XRedeemRewardUtil::HasRewardAtom(GameOutType::Gold, item->collectTarget2 * 10000);
      if (d && g) return ResultCode::Ok;
      if (d) return ResultCode::FirstEnough;
      return g ? ResultCode::Error : ResultCode::NotEnough;
    }
    case GameOutType::Skin: break;
  }
  return ResultCode::Error;
}

ResultCode XRedeemPresenter::AllowDoRedeem(int redeemId) { return Check(GetRedeemItem(redeemId), false); }
ResultCode XRedeemPresenter::AllowDoRedeemV5(int redeemId) { return Check(GetRedeemItemV5(redeemId), true); }

// Repeats the two conditions under which CreateOrder returns false, the clock and the item, since
// Redeem spends first and does not look at that return value.
ResultCode XRedeemPresenter::OrderPreconditions(const Item* item) const {
  // Checked before anything is spent: an order that could not be written would take the
  // currency and leave no record.
  if (Orvane::SPlayer::curTime == 0) {
    engine::Log::Warning("XRedeemPresenter: the clock has no time yet; the redeem is refused");
    return ResultCode::Error;
  }
  return item != nullptr ? ResultCode::Ok : ResultCode::Error;
}

ResultCode XRedeemPresenter::Redeem(int redeemId, RedeemGameType game, const std::string& inputVal, bool v5) {
  const Item* item = v5 ? GetRedeemItemV5(redeemId) : GetRedeemItem(redeemId);
  // Check turns a null item into a code other than Ok, so `item` can be used without a test
  // further down.
  const ResultCode allowed = Check(item, v5);
  if (allowed != ResultCode::Ok) return allowed;
  if (ResultCode pre = OrderPreconditions(item); pre != ResultCode::Ok) return pre;
  const std::int64_t first = item->collectTarget * 10000;
  const std::int64_t second = item->collectTarget2 * 10000;
  // Every amount is tested before any is spent, so a spend never stops halfway; a zero
  // amount costs nothing and is not spent.
  auto spend = [](GameOutType kind, std::int64_t atoms) {
    return atoms <= 0 || XRedeemRewardUtil::CostRewardAtom(kind, atoms);
  };
  switch (item->kind()) {
    case GameOutType::Gold:
    case GameOutType::Diamond:
      if (!XRedeemRewardUtil::HasRewardAtom(item->kind(), first)) return ResultCode::NotEnough;
      if (!spend(item->kind(), first)) return ResultCode::NotEnough;
      break;
    case GameOutType::Double:
      if (v5) return ResultCode::Error;
      if (!XRedeemRewardUtil::HasRewardAtom(GameOutType::Diamond, first) ||
          !XRedeemRewardUtil::HasRewardAtom(GameOutType::Gold, second)) {
        return ResultCode::NotEnough;
      }
      if (!spend(GameOutType::Diamond, first) || !spend(GameOutType::Gold, second)) return ResultCode::NotEnough;
      break;
    // Tasks and keys are only compared with their targets; redeeming does not lower either
    // counter.
    case GameOutType::Task:
      if (TaskTargetCurrentVal() < TaskTarget()) return ResultCode::TargetNotReached;
      break;
    case GameOutType::Key:
      if (!v5) return ResultCode::Error;
      if (curKeyCount() < KeyTarget()) return ResultCode::TargetNotReached;
      break;
    case GameOutType::Skin:
    default: return ResultCode::Error;
  }
  // The order is written before the event, so a listener that reads the records already finds it.
  CreateOrder(game, redeemId, inputVal, v5);
  listener.EmitEvent(EventType::OnCashOutOk);
  return ResultCode::Ok;
}

ResultCode XRedeemPresenter::DoRedeem(int redeemId, RedeemGameType game, const std::string& inputVal) {
  return Redeem(redeemId, game, inputVal, false);
}

ResultCode XRedeemPresenter::DoRedeemV5(int redeemId, RedeemGameType game, const std::string& inputVal) {
  return Redeem(redeemId, game, inputVal, true);
}

// Writes the order only; testing and spending are the caller's part. Returns false and stores
// nothing without a clock time or a known item.
bool XRedeemPresenter::CreateOrder(RedeemGameType game, int redeemId, const std::string& msg, bool v5) {
  const std::int64_t now = Orvane::SPlayer::curTime;
  if (now == 0) return false;
  const Item* item = v5 ? GetRedeemItemV5(redeemId) : GetRedeemItem(redeemId);
  if (item == nullptr) return false;
  const std::string code = RedeemGameTypeName(game);
  const std::string base = code + "_" + std::to_string(redeemId) + "_" + std::to_string(now);
  // A second order of the same game and item within one second keeps its own record: the
  // key takes a counter, and only then.
  std::string key = base;
  // Code X, item 3 at second 1000 gives X_3_1000, then X_3_1000_1, then X_3_1000_2. Without the
  // counter the later order would overwrite the earlier one.
  for (int n = 1; data->cashOutRecords.contains(key); ++n) key = base + "_" + std::to_string(n);
  RedeemRecordData record;
  record.orderKey = key;
  // Without the time, so every order of the same game and item shares this second key.
  record.orderKey2 = code + "_" + std::to_string(redeemId);
  record.redeemId = redeemId;
  record.createTime = now;
  // Reward, kind and target are copied, so an order keeps its terms when the configuration changes
  // later. The target stays in configured units, not atoms.
  record.rewardVal = item->rewardVal;
  record.collectType = item->outType;
  record.collectTarget = item->collectTarget;
  record.centerText = msg;
  // Drawn once and stored with the order, so later reads find the same value.
  record.queueRatio = Orvane::RandomUtil::value();
  record.gameType = static_cast<int>(game);
  data->cashOutRecords[key] = std::move(record);
  MarkDirty();
  return true;
}

// Records an order without Check and without spending anything, unlike DoRedeem.
bool XRedeemPresenter::DoCreatOrder(RedeemGameType game, int redeemId, const std::string& msg) {
  return CreateOrder(game, redeemId, msg, false);
}

bool XRedeemPresenter::DoCreatOrderV5(RedeemGameType game, int redeemId, const std::string& msg) {
  return CreateOrder(game, redeemId, msg, true);
}

// Looks through the orders of all games and items. The V5 variant below also needs the item's id
// to match.
bool XRedeemPresenter::HasRedeemOut(GameOutType outType) const {
  return std::any_of(data->cashOutRecords.begin(), data->cashOutRecords.end(),
                     [&](const auto& entry) { return entry.second.collectType == static_cast<int>(outType); });
}

bool XRedeemPresenter::HasRedeemOutV5(GameOutType outType, int redeemId) const {
  return std::any_of(data->cashOutRecords.begin(), data->cashOutRecords.end(), [&](const auto& entry) {
    return entry.second.collectType == static_cast<int>(outType) && entry.second.redeemId == redeemId;
  });
}

// [SECTION] Daily gift, keys and grades

void XRedeemPresenter::set_hasGetDailyDiamond(bool value) {
  // Saves and notifies even when the value is unchanged, unlike the setters that return early.
  data->hasGetDailyDiamond = value;
  MarkDirty();
  LogDebug(std::string("游戏币，每日钻石领取状态更新，hasGetDailyDiamond=") + (value ? "True" : "False"));
  listener.EmitEvent(EventType::OnDailyDiamondChanged);
}

// Only works out kind and amount. It neither pays the gift nor marks it as taken, so that stays
// with the caller.
XRedeemPresenter::DailyDiamondReward XRedeemPresenter::GetDailyRewardDiamondV3() {
  DailyDiamondReward gift;
  LogDebug(std::string("游戏币V3, -----每日钻石奖励数值-----start-----, ") + (data->isReceiveGuideVal ? "不是" : "是") +
           "首次领取");
  const RedeemConfig* config = redeemConfig();
  if (config == nullptr) {
    engine::Log::Warning("XRedeemPresenter: no redeem configuration; the daily gift is 0");
    gift.reward = 0;
    return gift;
  }
  XRedeemConfigAdapterBase& adapter = XRedeemHelper::configAdapter();
  const double progress = adapter.diamondProgress();
  // Diamonds are given only below the limit; from the limit on, the gift turns into gold.
  if (progress < static_cast<double>(config->dailyDiamondLimit)) {
    gift.type = GameOutType::Diamond;
    double coef = 0;
    // The first gift is the fixed dailyDiamond1, without the coefficient. A configured 0 switches
    // that off and the first gift is computed like the later ones.
    if (!data->isReceiveGuideVal && config->dailyDiamond1 != 0) {
      gift.reward = static_cast<double>(config->dailyDiamond1);
    } else {
      coef = adapter.diamondRewardCoef();
      // Worked out in whole atoms: a coefficient of 0.5 with dailyDiamond2 at 3 gives 15000. The
      // reward presenter may then adjust the amount.
      const auto atoms = static_cast<std::int64_t>(coef * static_cast<double>(config->dailyDiamond2) * 10000);
      const std::int64_t cut = Reward::RewardPresenter::Instance().UpdateAtomValueForKeepPoint(atoms);
      // Back from atoms to units: 15000 gives 1.500001. The extra is far below one atom, 0.0001,
      // and keeps a later cut to atoms from losing one to rounding.
      gift.reward = static_cast<double>(cut) * 0.0001 + 0.000001;
    }
    if (Orvane::Util::IsLog) {
      LogDebug("游戏币V3每日礼盒，当前钻石万分比=" + Orvane::CsText(progress) +
               "，每日钻石限制=" + std::to_string(config->dailyDiamondLimit) + "，奖励类型=Diamond");
      LogDebug("游戏币V3每日礼盒，奖励类型=Diamond，d1=" + std::to_string(config->dailyDiamond1) +
               ", d2=" + std::to_string(config->dailyDiamond2) + ", 钻石奖励系数=" + Orvane::CsText(coef) +
               ", 结果=" + Orvane::CsText(gift.reward));
    }
  } else {
    gift.type = GameOutType::Gold;
    const double coef = adapter.goldRewardCoef();
    const auto gold = static_cast<std::int64_t>(coef * static_cast<double>(config->dailyDiamondGold));
    // The cast drops the fraction, so a coefficient of 0.3 with a base of 2 would give 0; the gift
    // is raised to at least 1.
    gift.reward = static_cast<double>(std::max<std::int64_t>(gold, 1));
    if (Orvane::Util::IsLog) {
      LogDebug("游戏币V3每日礼盒，当前钻石万分比=" + Orvane::CsText(progress) +
               "，每日钻石限制=" + std::to_string(config->dailyDiamondLimit) + "，奖励类型=Gold");
      LogDebug("游戏币V3每日礼盒，奖励类型=Gold，每日礼盒金币补偿基础奖励=" + std::to_string(config->dailyDiamondGold) +
               ", 金币奖励系数=" + Orvane::CsText(coef) + ", 结果=" + Orvane::CsText(gift.reward));
    }
  }
  LogDebug("游戏币V3, -----每日钻石奖励数值-----end-----");
  return gift;
}

// Stores the count as given, with no cap at the target and no event.
void XRedeemPresenter::set_curKeyCount(std::int64_t value) {
  data->curKeyCount = value;
  MarkDirty();
}

int XRedeemPresenter::KeyTarget() { return XRedeemHelper::configAdapter().KeyTarget(); }

// Progress in ten-thousandths: 3 keys of 8 give 3750, and more keys than the target go above
// 10000. A target of 0 gives 0 here, while a key row with that target shows as reached.
std::int64_t XRedeemPresenter::GetKeyProgress() {
  const int target = KeyTarget();
  if (target == 0) return 0;
  // Multiplied before dividing, since integer division of 3 by 8 would give 0.
  return curKeyCount() * 10000 / target;
}

void XRedeemPresenter::AddKeyV5(std::int64_t value) {
  // With the key switch off the keys are dropped: neither counted nor tracked. The general switch
  // that openKey adds is not asked.
  if (!XRedeemAbUtil::openKeyRedeem()) return;
  set_curKeyCount(curKeyCount() + value);
  // Sent after the change, so tracking gets the new total and not the added amount.
  RedeemEventTrack::OnGetKeyV5(curKeyCount());
}

std::int64_t XRedeemPresenter::GetKeyRatio() {
  const std::int64_t progress = GetKeyProgress();
  std::int64_t ratio = 0;
  if (const RedeemConfig* config = redeemConfig()) {
    for (const auto& row : config->keys) {
      // No break: the last row at or below the progress wins, so the rows have to be in rising
      // order. With rows 0 to ratio 80 and 5000 to ratio 40, a progress of 3750 gives 80. If no
      // row fits, the ratio stays 0.
      if (static_cast<double>(row.progress) <= static_cast<double>(progress)) ratio = row.ratio;
    }
  }
  if (Orvane::Util::IsLog) {
    Orvane::Util::LogDebugValues("XRedeem",
                                 "钥匙进度：" + std::to_string(progress) + "  概率：" + std::to_string(ratio));
  }
  return ratio;
}

void XRedeemPresenter::test_SetKeyProgressAll(double progress) {
  // `progress` is a share of the target, not ten-thousandths: 0.5 with a target of 8 sets 4 keys,
  // and fractions are cut off.
  set_curKeyCount(static_cast<std::int64_t>(KeyTarget() * progress));
  listener.EmitEvent(EventType::OnResetGrad);
}

void XRedeemPresenter::test_ClearKeyData() {
  set_curKeyCount(0);
  listener.EmitEvent(EventType::OnResetGrad);
}

void XRedeemPresenter::set_selectGrad_gold(int value) {
  if (data->selectGrad_gold == value) return;
  data->selectGrad_gold = value;
  MarkDirty();
}

void XRedeemPresenter::set_selectGrad_diamond(int value) {
  if (data->selectGrad_diamond == value) return;
  data->selectGrad_diamond = value;
  MarkDirty();
}

// Gives the stored grade only if it is a valid position among `count` grades, else -1. Kinds other
// than gold and diamond have no grade.
int XRedeemPresenter::SelectedGrade(GameOutType kind, std::size_t count) const {
  const int stored = kind == GameOutType::Gold      ? data->selectGrad_gold
                     : kind == GameOutType::Diamond ? data->selectGrad_diamond
                                                    : -1;
  // Has to come before the cast below, which would turn -1 into a huge unsigned number.
  if (stored < 0) return -1;
  if (static_cast<std::size_t>(stored) >= count) {
    engine::Log::Warning("XRedeemPresenter: the stored grade " + std::to_string(stored) + " lies past the " +
                         std::to_string(count) + " grades; none is chosen");
    // The stored value is left as it is, so it applies again when a list with enough grades is
    // passed.
    return -1;
  }
  return stored;
}

// Clears the orders of every layout, since they share one record list, and sets both grades to -1,
// meaning none. Keys and game slots stay.
void XRedeemPresenter::test_ClearDataV5() {
  data->cashOutRecords.clear();
  data->selectGrad_gold = -1;
  data->selectGrad_diamond = -1;
  MarkDirty();
  listener.EmitEvent(EventType::OnResetGrad);
}

// Only the gold and diamond items, in the order of redeemListV5; unlike GetRedeemShowListV5 it
// does not sort by index.
std::vector<RedeemShowEntry> XRedeemPresenter::GetRecordShowListV5() {
  std::vector<RedeemShowEntry> rows;
  const RedeemConfig* config = redeemConfig();
  if (config == nullptr) return rows;
  for (const auto& [key, item] : config->redeemListV5) {
    if (item.kind() == GameOutType::Gold || item.kind() == GameOutType::Diamond) rows.push_back(MakeRow(item, true));
  }
  return rows;
}

std::string XRedeemPresenter::RandomIDV5() {
  const RedeemConfig* config = redeemConfig();
  if (config == nullptr || config->idV5.empty()) {
    engine::Log::Warning("XRedeemPresenter: idV5 is empty; the ticker shows no player id");
    return "";
  }
  const int count = static_cast<int>(config->idV5.size());
  // The drawn number is used as an index without a further test, so it has to stay below `count`.
  return config->idV5[static_cast<size_t>(Orvane::RandomUtil::Range(0, count))];
}

// Picks the time text for a gold or diamond item from a comma-separated A/B text, by the last
// digit of its id. An unknown item or another kind gives an empty text.
std::string XRedeemPresenter::GetRedeemTimeStrV5(int redeemId) {
  const Item* item = GetRedeemItemV5(redeemId);
  if (item == nullptr) return "";
  if (item->kind() != GameOutType::Gold && item->kind() != GameOutType::Diamond) return "";
  const std::string days =
      item->kind() == GameOutType::Gold ? XRedeemAbUtil::coin_show_day() : XRedeemAbUtil::diamond_show_day();
  if (days.empty()) return item->timeStr;
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t comma = days.find(',', start);
    // Parts are kept as they are, untrimmed and even when empty, so that positions still match the
    // digits. The exit follows the push so that the part after the last comma is included.
    parts.push_back(days.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // With "1,3,7", id 503 takes the third part, "7". Ids 504 and 500 find no part and fall back to
  // the item's own timeStr.
  const int d = redeemId % 10;
  if (d >= 1 && static_cast<size_t>(d) <= parts.size()) return parts[static_cast<size_t>(d - 1)];
  return item->timeStr;
}
