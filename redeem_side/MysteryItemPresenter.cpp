/*
 * Keeps which mystery items the player holds per game, draws random new ones and decides when the
 * feature's button appears. The helper parses and caches the configuration; the presenter combines
 * it with the stored record, so most queries give empty or zero results without a configuration. A
 * draw goes through CalculateRandomProps, which only picks an id, and then AddGameTypeIndex, which
 * checks and stores it, tracks it and raises OnReward. One item per game is set aside for good, so
 * no collection is ever completed through these calls. Helper Init must have run before the button
 * can first show.
 */
#include "redeem_side/MysteryItemPresenter.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <exception>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/JsonDepth.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/EngineAccess.h"
#include "framework/RandomUtil.h"
#include "framework/Util.h"
#include "game/BottomView.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "game/MainScene.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/RedeemInitMgr.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/MysteryItemDialog.h"
#include "redeem_side/ScrapePresenter.h"
#include "redeem_side/SkinUtil.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kTag = "MysteryItem";

void LogTag(const Orvane::Args& values) { SkinUtil::Log(kTag, values); }

// The configuration and the set-aside ids are keyed by the game's number, such as "3", while the
// held items are keyed by the game's name. Mixing the two finds nothing.
std::string GameKey(RedeemGameType game) { return std::to_string(static_cast<int>(game)); }

bool NamedGame(int value) { return value >= 1 && value <= 9; }

std::string IdsText(const std::vector<int>& ids) {
  std::string out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) out += ",";
    out += std::to_string(ids[i]);
  }
  return out;
}

// Only the scalar setting is read through this struct; the per-game entries are walked by hand in
// FromConfigText because their keys need checking.
struct TopFields {
  int mysteryRandomCount = MysteryItemConfig::kDefaultRandomCount;
  static auto JsonFields() {
    return std::make_tuple(SJsonField("mysteryRandomCount", &TopFields::mysteryRandomCount, 0, 1e6));
  }
};

}  // namespace

// [SECTION] Configuration

const MysteryItemConfig::RedeemEntry* MysteryItemConfig::Entry(RedeemGameType game) const {
  // The pointer refers into this configuration's map and lives no longer than it does.
  auto it = config.find(GameKey(game));
  return it == config.end() ? nullptr : &it->second;
}

// Returns nothing, with `error` set, when the text as a whole is unusable. A single bad game key
// only costs that entry.
std::optional<MysteryItemConfig> MysteryItemConfig::FromConfigText(std::string_view text, std::string& error) {
  // The nesting is measured on the raw text, before the parser builds a document from it.
  if (engine::JsonNestsTooDeep(text)) {
    error = "arrays and objects nest too deep";
    return std::nullopt;
  }
  // Exceptions are switched off for the parse, so malformed text comes back as a discarded value
  // and is tested on the next line.
  const Json whole = Json::parse(text, nullptr, false);
  if (whole.is_discarded() || !whole.is_object()) {
    error = "the configuration text is not a JSON object";
    return std::nullopt;
  }
  const auto found = whole.find("mysteryConfig");
  if (found == whole.end() || !found->is_object() || found->empty()) {
    // An absent, empty or non-object section shares this one error text, which
    // MysteryItemHelper::Config compares against to tell a feature that is off from a broken
    // configuration.
    error = kMissing;
    return std::nullopt;
  }
  const sjson::ReadContext ctx{"game_core_config.mysteryConfig", ""};
  TopFields top;
  sjson::Read(*found, top, ctx);
  MysteryItemConfig out;
  out.mysteryRandomCount = top.mysteryRandomCount;
  const auto entries = found->find("config");
  // A section without `config` is still accepted, silently, and yields a configuration with no
  // games.
  if (entries != found->end() && entries->is_object()) {
    for (auto it = entries->begin(); it != entries->end(); ++it) {
      int game = 0;
      const std::string& key = it.key();
      const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), game);
      // The whole key has to be a number from 1 to 9: "7" passes, "7a" stops before the end of the
      // key and "12" is out of range.
      if (ec != std::errc() || end != key.data() + key.size() || !NamedGame(game)) {
        engine::Log::Warning("game_core_config.mysteryConfig.config: the key \"" + key +
                             "\" is not a game's number; the entry is left out");
        continue;
      }
      RedeemEntry entry;
      sjson::Read(it.value(), entry, sjson::ReadContext{ctx.source, "config." + key});
      // The key decides the game: the collection, its pictures and its scale follow it.
      entry.id = game;
      entry.type = game;
      // InitGameType uses this name as the key of the stored collection and HasGameType looks it
      // up through RedeemGameTypeName, so both must come from the same function.
      entry.name = RedeemGameTypeName(static_cast<RedeemGameType>(game));
      out.config[key] = std::move(entry);
    }
  } else if (entries != found->end()) {
    engine::Log::Warning("game_core_config.mysteryConfig.config: not an object; no game has mystery items");
  }
  return out;
}

// [SECTION] Presenter

void MysteryItemPresenter::OnInit() {
  option = &Orvane::SDataManager::GetOption<MysteryData>();
  data = &option->data;
  // Runs before the hooks below are given out, so what they read is already cleaned up.
  Sanitize();
  // The scratch cards' mystery cells draw and pay through this collection (a stand-in a test
  // gave first stays).
  if (!ScrapePresenter::MysterySource.get().drawId) {
    ScrapeMysterySource source;
    // The callbacks fetch the presenter when called instead of capturing this instance.
    source.hasGameType = [](RedeemGameType g) { return Instance().HasGameType(g); };
    source.ownedCount = [](RedeemGameType g) { return Instance().collectMysteryCount(g); };
    source.noRepeatLimit = [] { return Instance().mysteryRandomCount(); };
    source.drawId = [](RedeemGameType g) { return Instance().CalculateRandomProps(g); };
    source.addItem = [](RedeemGameType g, int id) { Instance().AddGameTypeIndex(g, id); };
    source.iconUrl = [](RedeemGameType g, int id) { return MysteryItemHelper::GetRewardUrl(g, id); };
    ScrapePresenter::MysterySource = std::move(source);
  }
  // A stand-in entry a test gave before start-up keeps its place.
  if (BottomView::Feature(ButtonType::Myster) != nullptr) return;
  BottomFeature button;
  button.isOpen = [] { return MysteryItemHelper::ButtonShown(); };
  button.open = [] { MysteryItemHelper::OpenMystery(); };
  button.onListChange = [](const void* owner, std::function<void()> cb) {
    // The button depends on both events. The callback is copied for the first registration and
    // moved only into the second, since the other way round would register an emptied function.
    Instance().listener.OnButtonChange(owner, cb);
    Instance().listener.OnCountChange(owner, std::move(cb));
  };
  button.removeListeners = [](const void* owner) { Instance().listener.RemoveGone(owner); };
  BottomView::ProvideFeature(ButtonType::Myster, std::move(button));
}

// Item counts are taken as list sizes, so a repeated or impossible id would inflate the progress.
// The first occurrence is kept and the order is preserved: 3, 0, 3, 5 becomes 3, 5.
void MysteryItemPresenter::Sanitize() {
  bool changed = false;
  for (auto& [name, ids] : data->mystery) {
    std::set<int> seen;
    std::vector<int> kept;
    for (int id : ids) {
      if (id < 1 || id > MysteryData::kMaxItemId || !seen.insert(id).second) continue;
      kept.push_back(id);
    }
    // Ids are only ever dropped, never changed, so comparing sizes is enough to detect a
    // difference.
    if (kept.size() != ids.size()) {
      changed = true;
      ids = std::move(kept);
    }
  }
  if (changed) {
    engine::Log::Warning(std::string(MysteryData::kStoreName) + ": held ids outside 1.." +
                         std::to_string(MysteryData::kMaxItemId) + " or held twice were dropped");
    MarkDirty();
  }
}

const MysteryItemConfig* MysteryItemPresenter::Config() const { return MysteryItemHelper::Config(); }

RedeemGameType MysteryItemPresenter::mainGame() const { return FirstSelectGame(); }

int MysteryItemPresenter::mysteryRandomCount() const { return MysteryItemHelper::mysteryRandomCount(); }

void MysteryItemPresenter::InitGameType() {
  // Runs only for an empty record. A game configured later gets its collection from
  // GetGameTypeData instead.
  if (!data->mystery.empty()) return;
  const MysteryItemConfig* config = Config();
  if (config == nullptr) return;
  // Indexing the map is what creates the empty collection; an empty one already makes HasGameType
  // true.
  for (const auto& [key, entry] : config->config) data->mystery[entry.name];
  MarkDirty();
}

bool MysteryItemPresenter::HasGameType(RedeemGameType game) const {
  return data->mystery.count(RedeemGameTypeName(game)) > 0;
}

// Hands back a copy, and can write as well: the first request for a configured game creates its
// empty collection and marks the record dirty. HasGameType and collectMysteryCount are the lookups
// that create nothing.
std::vector<int> MysteryItemPresenter::GetGameTypeData(RedeemGameType game) {
  const std::string name = RedeemGameTypeName(game);
  auto it = data->mystery.find(name);
  if (it != data->mystery.end()) return it->second;
  const MysteryItemConfig* config = Config();
  // Only a configured game gets a collection.
  if (config == nullptr || config->Entry(game) == nullptr) return {};
  data->mystery[name];
  MarkDirty();
  return {};
}

int MysteryItemPresenter::collectMysteryCount(RedeemGameType game) const {
  auto it = data->mystery.find(RedeemGameTypeName(game));
  return it == data->mystery.end() ? 0 : static_cast<int>(it->second.size());
}

bool MysteryItemPresenter::HasGameTypeIndex(RedeemGameType game, int id) {
  const std::vector<int> ids = GetGameTypeData(game);
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Sums over the configured games only, so items held for a game that left the configuration do not
// count.
double MysteryItemPresenter::mysteryCurCount() const {
  const MysteryItemConfig* config = Config();
  if (config == nullptr) return 0;
  double sum = 0;
  for (const auto& [key, entry] : config->config) sum += collectMysteryCount(static_cast<RedeemGameType>(entry.id));
  return sum;
}

double MysteryItemPresenter::mysteryTargetCount() const {
  const MysteryItemConfig* config = Config();
  if (config == nullptr) return 0;
  double sum = 0;
  for (const auto& [key, entry] : config->config) sum += entry.collectTarget;
  return sum;
}

double MysteryItemPresenter::mysteryAllPercent() const {
  const double target = mysteryTargetCount();
  // The result is in ten-thousandths, not per cent: 6 of 24 items gives 2500.
  return target > 0 ? mysteryCurCount() / target * 10000 : 0;
}

MysteryRedeemShowEntry MysteryItemPresenter::GetRedeemShowEntry(RedeemGameType game) {
  MysteryRedeemShowEntry out;
  out.gameType = game;
  const MysteryItemConfig* config = Config();
  const MysteryItemConfig::RedeemEntry* entry = config != nullptr ? config->Entry(game) : nullptr;
  // For a game without an entry only gameType is filled in; the rest keeps its defaults.
  if (entry == nullptr) return out;
  out.index = entry->id;
  out.collectTarget = entry->collectTarget;
  double scale = 1;
  const int g = static_cast<int>(game);
  if (const RedeemConfig* redeem = XRedeemPresenter::redeemConfig(); redeem != nullptr && redeem->scales) {
    const std::vector<double>& scales = *redeem->scales;
    // Scales are stored by position, so game 1 uses element 0. A game past the end of the list
    // keeps a scale of 1.
    if (g >= 1 && g <= static_cast<int>(scales.size())) scale = scales[static_cast<std::size_t>(g - 1)];
  }
  const double scaled = scale * entry->rewardVal;
  // A scale the redeem configuration bounds; the guard keeps a bad one from an undefined cast.
  out.rewardVal = scaled >= 0 && scaled < 2e9 ? static_cast<int>(scaled) : 0;
  out.curCount = static_cast<long>(GetGameTypeData(game).size());
  out.target = entry->collectTarget;
  out.progress = entry->collectTarget > 0 ? static_cast<double>(out.curCount) / entry->collectTarget : 0;
  return out;
}

// Picks an item id for the game, or -1 when nothing can be drawn. It does not add the item, but it
// may store the set-aside id on the first draw.
int MysteryItemPresenter::CalculateRandomProps(RedeemGameType game) {
  LogTag({std::any(std::string("CalculateRandomProps ================= 开始 =================="))});
  // Tested before GetRedeemShowEntry, which would otherwise create the collection and make this
  // test pass.
  if (!HasGameType(game)) return -1;
  const MysteryRedeemShowEntry view = GetRedeemShowEntry(game);
  const int target = view.collectTarget;
  // Ids run from 1 to target and the last is never set aside: fewer than two items leave
  // nothing to set aside and nothing to draw.
  if (target <= 1) {
    LogTag({std::any(std::string("collectTarget:") + std::to_string(target)), std::any(RedeemGameTypeName(game)),
            std::any(std::string("nothing to draw"))});
    return -1;
  }
  const std::vector<int> held = GetGameTypeData(game);
  const std::string key = GameKey(game);
  auto noRandom = data->noRandomGameId.find(key);
  if (noRandom == data->noRandomGameId.end()) {
    // The upper bound is exclusive, so a target of 5 sets aside one of 1 to 4. The choice is
    // stored, which keeps the same item out of reach in later draws.
    noRandom = data->noRandomGameId.emplace(key, Orvane::RandomUtil::Range(1, target)).first;
    MarkDirty();
    LogTag({std::any(std::string("设置不可获得的道具:") + std::to_string(noRandom->second)),
            std::any(RedeemGameTypeName(game))});
  }
  const int never = noRandom->second;
  const int limit = mysteryRandomCount();
  // Until the player holds `limit` items a draw gives only new ones; from then on held items can
  // come up again. With a target of 5, item 2 set aside and 1 and 4 held, a limit of 3 leaves 3
  // and 5, while a limit of 2 leaves 1, 3, 4 and 5.
  const bool repeats = static_cast<int>(held.size()) >= limit;
  std::vector<int> candidates;
  for (int id = 1; id <= target; ++id) {
    if (id == never) continue;
    if (!repeats && std::find(held.begin(), held.end(), id) != held.end()) continue;
    candidates.push_back(id);
  }
  // Happens when repeats are not yet allowed but everything else is held: target 3, item 2 set
  // aside, 1 and 3 held, limit 5.
  if (candidates.empty()) {
    LogTag({std::any(std::string("noRandomId:") + std::to_string(never)), std::any(RedeemGameTypeName(game)),
            std::any(std::string("no candidate"))});
    return -1;
  }
  const int index = Orvane::RandomUtil::Range(0, static_cast<int>(candidates.size()));
  const int id = candidates[static_cast<std::size_t>(index)];
  LogTag({std::any(std::string("noRandomId:") + std::to_string(never)), std::any(RedeemGameTypeName(game)),
          std::any(std::string("canRepeat:") + (repeats ? "true" : "false")),
          std::any(std::string("mysteryRandomCount:") + std::to_string(limit)),
          std::any(std::string("list:") + IdsText(candidates)), std::any(std::string("index:") + std::to_string(index)),
          std::any(std::string("id:") + std::to_string(id)),
          std::any(std::string("CalculateRandomProps ================= 结束 =================="))});
  return id;
}

// True only when a new item was stored. OnReward is raised in that case alone.
bool MysteryItemPresenter::AddGameTypeIndex(RedeemGameType game, int id) {
  const MysteryItemConfig* config = Config();
  const MysteryItemConfig::RedeemEntry* entry = config != nullptr ? config->Entry(game) : nullptr;
  if (entry == nullptr || !HasGameType(game)) {
    LogTag({std::any(std::string("AddGameTypeIndex: no collection for ")), std::any(RedeemGameTypeName(game))});
    return false;
  }
  // This also turns away the -1 of a failed draw, so callers can pass a draw's result straight in.
  if (id < 1 || id > entry->collectTarget) {
    LogTag(
        {std::any(std::string("AddGameTypeIndex: no item ") + std::to_string(id)), std::any(RedeemGameTypeName(game))});
    return false;
  }
  // HasGameType was checked above, so this lookup finds an existing list and does not create one.
  std::vector<int>& ids = data->mystery[RedeemGameTypeName(game)];
  // The collection stays one short for good: never the item set aside, never the last one.
  const auto never = data->noRandomGameId.find(GameKey(game));
  // With a target of 5 the list stops at 4. The test comes before the one for duplicates, so a
  // repeat drawn into a list of that size ends here and is not tracked.
  if ((never != data->noRandomGameId.end() && never->second == id) ||
      static_cast<int>(ids.size()) >= entry->collectTarget - 1) {
    LogTag({std::any(std::string("AddGameTypeIndex: the set is kept one short, not adding ") + std::to_string(id)),
            std::any(RedeemGameTypeName(game))});
    return false;
  }
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
    LogTag({std::any(std::string("神秘物品 => 无法再继续增加道具,本地已经保存"))});
    // A repeat below that size changes nothing in the record but is still tracked as an item
    // received.
    MysteryItemEventTrack::GetMysteriousItem(game, id);
    return false;
  }
  ids.push_back(id);
  // Tracking and listeners come after the store because both read the counts back and should see
  // the new item.
  MarkDirty();
  MysteryItemEventTrack::GetMysteriousItem(game, id);
  listener.EmitEvent(EventType::OnReward);
  return true;
}

void MysteryItemPresenter::test_ClearAllData() {
  data->mystery.clear();
  // The set-aside ids go too, so the next draw for a game chooses a new one.
  data->noRandomGameId.clear();
  MarkDirty();
  // With the collections gone HasGameType is false. An open collection page reacts by asking for
  // its entry, which creates an empty collection again for a configured game.
  listener.EmitEvent(EventType::OnCountChange);
}

void MysteryItemPresenter::test_AddRandomPropsID() {
  const RedeemGameType game = mainGame();
  const int id = CalculateRandomProps(game);
  AddGameTypeIndex(game, id);
  LogTag({std::any("游戏:" + RedeemGameTypeName(game) + " , 中奖Index:" + std::to_string(id) +
                   " ,路径:" + MysteryItemHelper::GetRewardUrl(game, id))});
}

// [SECTION] Helper

void MysteryItemHelper::Init(ui::Object* button) {
  // The setup happens once; later calls return here and leave the first button in place.
  if (_hasInit) return;
  _hasInit = true;
  SetIsOpenMysteritem(true);
  // The open flag and the collections are what ButtonShown tests, so both are set before UpdateUi
  // tells the listeners to ask again.
  MysteryItemPresenter::Instance().InitGameType();
  if (button == nullptr && MainScene::Instance.get() != nullptr) {
    if (BottomView* bar = MainScene::Instance->bottomView.get()) button = bar->btn_Myster.get();
  }
  _button = ui::Ref<ui::Object>(button);
  // The bar rebuilds its list on A/B updates and main-game changes itself; the button's
  // own conditions are told through OnButtonChange.
  UpdateUi();
}

ui::Object* MysteryItemHelper::mysteryBtn() { return _button->get(); }

// Only a successful parse is kept. After a failure the next call reads the text again, and the
// message is logged again. The returned pointer refers into the cache, so it must not be held
// across ReadConfigFrom.
const MysteryItemConfig* MysteryItemHelper::Config() {
  std::optional<MysteryItemConfig>& kept = _config.get();
  if (kept) return &*kept;
  std::string error;
  // An exception while fetching or reading the text is turned into an error message, so callers
  // only have to handle null.
  try {
    kept = MysteryItemConfig::FromConfigText(CoreDataPresenter::GameCoreConfigOriginData(), error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (kept) return &*kept;
  if (error == MysteryItemConfig::kMissing) {
    // A configuration without mystery items is a valid one: the feature is then off.
    Orvane::Util::LogDebug(kTag, Orvane::Args{std::any(error)});
  } else {
    engine::Log::Error("MysteryItemConfig配置错误，parse error:" + error);
  }
  return nullptr;
}

const MysteryItemConfig* MysteryItemHelper::ReadConfigFrom(std::string_view text) {
  std::string error;
  // Replaces the cache even when the text is rejected. The cache is then empty, and the next
  // Config call goes back to the game's own configuration.
  _config = MysteryItemConfig::FromConfigText(text, error);
  return _config->has_value() ? &**_config : nullptr;
}

int MysteryItemHelper::mysteryRandomCount() {
  const MysteryItemConfig* config = Config();
  return config != nullptr ? config->mysteryRandomCount : MysteryItemConfig::kDefaultRandomCount;
}

bool MysteryItemHelper::openMystery() {
  const auto ab = CoreDataPresenter::GameAbData();
  // The A/B data may not be there yet, so it is tested first. The configuration comes last, which
  // avoids parsing it when an earlier condition already rules the feature out.
  return ab != nullptr && ab->openMoney() && XRedeemPresenter::Instance().xRedeemVersion() == 6 && Config() != nullptr;
}

bool MysteryItemHelper::IsOpenMysteritem() {
  return Orvane::EngineAccess::HasPrefs() && Orvane::EngineAccess::Prefs().HasKey(kOpenKey);
}

void MysteryItemHelper::SetIsOpenMysteritem(bool value) {
  if (!Orvane::EngineAccess::HasPrefs()) return;
  Orvane::EngineAccess::Prefs().SetString(kOpenKey, value ? "true" : "false");
}

bool MysteryItemHelper::ButtonShown() {
  MysteryItemPresenter& p = MysteryItemPresenter::Instance();
  // HasGameType only looks, so asking whether to show the button never creates a collection.
  return IsOpenMysteritem() && p.HasGameType(p.mainGame());
}

void MysteryItemHelper::UpdateUi() {
  MysteryItemPresenter::Instance().listener.EmitEvent(MysteryItemPresenter::EventType::OnButtonChange);
}

void MysteryItemHelper::OpenMystery() {
  // Returns before the tracking call, so a tap during the guide is not reported as a click.
  if (!RedeemInitMgr::isFinishAllGuide()) return;
  MysteryItemEventTrack::Track_ClickMystery();
  MysteryItemDialog::OpenDialogWith(MysteryItemPresenter::Instance().mainGame());
}

std::string MysteryItemHelper::GetRewardUrl(RedeemGameType game, int id) {
  // Item 3 gives a name ending in "_bq_3"; the second picture of the same item ends in "_jy_3".
  // Tiles, scratch cards and the test log rely on this naming, so package pictures have to follow
  // it.
  return std::string("ui://") + kPkg + "/" + RedeemGameTypeName(game) + "_bq_" + std::to_string(id);
}

std::string MysteryItemHelper::GetRewardJYUrl(RedeemGameType game, int id) {
  return std::string("ui://") + kPkg + "/" + RedeemGameTypeName(game) + "_jy_" + std::to_string(id);
}

// [SECTION] Tracking

void MysteryItemEventTrack::GetMysteriousItem(RedeemGameType game, int id) {
  (void)id;
  // This is the total over all configured games, not the count of `game`, which is sent
  // separately.
  const double count = MysteryItemPresenter::Instance().mysteryCurCount();
  // The whole-number cast makes the text "7" where the double would print decimals.
  RedeemEventTrack::Track512("get_mystery", std::to_string(static_cast<long long>(count)), RedeemGameTypeName(game));
}

void MysteryItemEventTrack::Track_ClickMystery() { RedeemEventTrack::Track512("c_index", std::string("13")); }
