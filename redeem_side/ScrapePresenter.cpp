/*
 * Builds a nine-cell card for a key or a started cooldown, and later pays it. DoScrape settles a
 * waiting card, has MakeCard build the new one from the configuration and the collect progress,
 * and only then spends. SetReadyReward marks the card payable; Reward pays it and clears the mark.
 * Keys, cooldown and card share one ScrapeData record, whose changes are followed by MarkDirty.
 * The one-second timer lives only in memory, so CheckTime has to run after a start to resume a
 * stored cooldown.
 */
#include "redeem_side/ScrapePresenter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "economy/CalcPresenter.h"
#include "economy/RewardPresenter.h"
#include "engine/JsonDepth.h"
#include "framework/SPlayer.h"
#include "game/BottomView.h"
#include "game/ConfigSection.h"
#include "game/LevelPresenter.h"
#include "game/MainScene.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/ScrapeHelper.h"
#include "redeem_side/SkinUtil.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kTag = "Scrape";
constexpr const char* kNoScrapesMessage = "ScrapeConfig 未包含刮卡相关，GameCoreConfig字符串里没有配置scrapes";

void Log(const Orvane::Args& values) { SkinUtil::Log(kTag, values); }

RedeemGameType MainGame() { return XRedeemPresenter::Instance().firstSelectGame(); }

}  // namespace

const char* ScrapeTypeName(ScrapeType type) {
  switch (type) {
    case ScrapeType::Empty: return "Empty";
    case ScrapeType::Gold: return "Gold";
    case ScrapeType::Diamond: return "Diamond";
    case ScrapeType::Mystery: return "Mystery";
    case ScrapeType::Count: return "Count";
  }
  return "Empty";
}

// [SECTION] Configuration

const ScrapeBasicConfig* ScrapeConfig::Basic(ScrapeType type) const {
  for (const ScrapeBasicConfig& row : basicConfig) {
    if (row.type == static_cast<int>(type)) return &row;
  }
  return nullptr;
}

// The scan never stops early, so the last match in list order wins and the rows need ascending
// progress. With rows at 100, 500 and 1000, a progress of 700 gives the 500 row and a progress of
// 50 gives nullptr.
const ScrapeProgress* ScrapeConfig::RowFor(const std::vector<ScrapeProgress>& list, double progress) {
  const ScrapeProgress* found = nullptr;
  for (const ScrapeProgress& row : list) {
    if (static_cast<double>(row.progress) <= progress) found = &row;
  }
  return found;
}

std::optional<ScrapeConfig> ScrapeConfig::FromConfigText(std::string_view text, std::string& error) {
  if (engine::JsonNestsTooDeep(text)) {
    error = "arrays and objects nest too deep";
    return std::nullopt;
  }
  const Json whole = Json::parse(text, nullptr, false);
  if (whole.is_discarded() || !whole.is_object()) {
    error = "the configuration text is not a JSON object";
    return std::nullopt;
  }
  const auto found = whole.find("scrapes");
  if (found == whole.end() || !found->is_object() || found->empty()) {
    error = kNoScrapesMessage;
    return std::nullopt;
  }
  ScrapeConfig config;
  sjson::Read(*found, config, sjson::ReadContext{"game_core_config.scrapes", ""});
  // Indexed by type, with slot 0 unused. The range test below has to come before the count, since
  // a type of 4 or more would index past the array.
  std::array<int, 4> rows{};
  for (const ScrapeBasicConfig& row : config.basicConfig) {
    if (row.type < 1 || row.type > 3) {
      error = "basicConfig has a row of type " + std::to_string(row.type) + "; only 1, 2 and 3 are kinds";
      return std::nullopt;
    }
    ++rows[static_cast<std::size_t>(row.type)];
  }
  for (int type = 1; type <= 3; ++type) {
    if (rows[static_cast<std::size_t>(type)] != 1) {
      error = "basicConfig needs exactly one row of type " + std::to_string(type) + ", it has " +
              std::to_string(rows[static_cast<std::size_t>(type)]);
      return std::nullopt;
    }
  }
  for (const ScrapeProgress& row : config.diamondList) {
    if (row.lowerLimit > row.upperLimit) {
      error = "diamondList row of progress " + std::to_string(row.progress) + " has lowerLimit " +
              std::to_string(row.lowerLimit) + " above upperLimit " + std::to_string(row.upperLimit);
      return std::nullopt;
    }
  }
  return config;
}

const ScrapeConfig* ScrapePresenter::Config() {
  return ConfigSection::Kept(_config, "ScrapeConfig", kNoScrapesMessage);
}

const ScrapeConfig* ScrapePresenter::ReadConfigFrom(std::string_view text) {
  return ConfigSection::ReadFrom(_config, text, "ScrapeConfig", kNoScrapesMessage);
}

// [SECTION] Life cycle

void ScrapePresenter::OnInit() {
  option = &Orvane::SDataManager::GetOption<ScrapeData>();
  data = &option->data;
  // A running cooldown ticks again from its stored time once the dialog checks it.
  _timer.Clear();
  // The bottom bar's scratch button: layout 6 with money mode (the bar's rules), the key
  // count as its mark. An entry a test gave first stays.
  if (BottomView::Feature(ButtonType::Scrope) != nullptr) return;
  BottomFeature f;
  f.isOpen = [] { return true; };
  f.open = [] { ScrapeHelper::OpenScrape(); };
  f.markCount = [] { return Instance().KeyNum(); };
  f.onMarkChange = [](const void* owner, std::function<void()> cb) {
    Instance().listener.OnCountChange(owner, std::move(cb));
  };
  f.removeListeners = [](const void* owner) { Instance().listener.RemoveGone(owner); };
  BottomView::ProvideFeature(ButtonType::Scrope, std::move(f));
}

void ScrapePresenter::Update(float dt) { _timer.Update(dt); }

// [SECTION] Scratch

ResultCode ScrapePresenter::DoScrape() {
  // Refused only when both ways to pay are missing: 0 keys with 12 s left fails, 0 keys without a
  // cooldown goes on and starts one, and with a key the cooldown does not matter.
  if (data->keyNum <= 0 && data->CDTime > 0) return ResultCode::ClearLevelToGetKey;
  // A card left unpaid is paid before a new one takes its place.
  CheckReward();
  std::optional<std::vector<ScrapeRward>> card = MakeCard(data->openNum + 1);
  if (!card) {
    Log({std::string("no card can be made; nothing is spent")});
    return ResultCode::Error;
  }
  if (data->keyNum > 0) {
    CostKey(1);
  } else {
    CreateCD();
  }
  data->openNum += 1;
  data->bReward = false;
  data->rewardList = std::move(*card);
  MarkDirty();
  return ResultCode::Ok;
}

// Spends nothing and does not pay a waiting card. The new card replaces the old one and clears its
// mark, so CheckReward has to come first where one may be waiting.
bool ScrapePresenter::CreateReward() {
  std::optional<std::vector<ScrapeRward>> card = MakeCard(data->openNum + 1);
  if (!card) return false;
  data->openNum += 1;
  data->bReward = false;
  data->rewardList = std::move(*card);
  MarkDirty();
  return true;
}

bool ScrapePresenter::HasMystery(RedeemGameType game) {
  const ScrapeMysterySource& source = MysterySource.get();
  return source.hasGameType && source.drawId && source.hasGameType(game);
}

std::optional<std::vector<ScrapeRward>> ScrapePresenter::MakeCard(int openNum) {
  const ScrapeConfig* config = Config();
  if (config == nullptr) return std::nullopt;
  auto& adapter = XRedeemHelper::configAdapter();
  const double d = adapter.diamondProgress();
  const double g = adapter.goldProgress();
  const ScrapeProgress* diamondRow = ScrapeConfig::RowFor(config->diamondList, d);
  const ScrapeProgress* goldRow = ScrapeConfig::RowFor(config->otherList, g);
  // The first card takes nothing from either row, yet it needs both too: a progress below every
  // row of either list gives no card at all.
  if (diamondRow == nullptr || goldRow == nullptr) {
    Log({std::string("no row for the progress"), d, g});
    return std::nullopt;
  }
  Log({std::string("diamondProgress"), d, diamondRow->progress, std::string("goldProgress"), g, goldRow->progress});
  const int drawn = Orvane::RandomUtil::Range(diamondRow->lowerLimit, diamondRow->upperLimit);
  Log({std::string("limits"), diamondRow->lowerLimit, diamondRow->upperLimit, drawn});

  const bool first = openNum == 1;
  // Counted down as the first card places its cells.
  std::array<ScrapeBasicConfig, 4> rows{};
  int total = 0;
  for (int type = 1; type <= 3; ++type) {
    // A copy, so the countdown leaves the kept configuration alone. Basic() is dereferenced
    // unchecked because FromConfigText accepts only a configuration with one row of each kind.
    rows[static_cast<std::size_t>(type)] = *config->Basic(static_cast<ScrapeType>(type));
    total += rows[static_cast<std::size_t>(type)].num;
  }
  // The first card wins as many cells as the three `num` add up to, 3 + 2 + 1 giving 6. The sum
  // can exceed the card, as 9 + 9 + 9 does, so it is cut to 9.
  int n = std::clamp(first ? total : drawn, 0, ScrapeData::kCells);

  const RedeemGameType game = MainGame();
  const bool mystery = HasMystery(game);
  std::vector<int> cardIds;
  std::vector<ScrapeRward> cells(ScrapeData::kCells);
  for (int i = 0; i < ScrapeData::kCells && n > 0; ++i) {
    // The winning cells are the last ones: a cell wins once the cells left are no more than
    // the rewards left (the draw before that point is in [0, 1): always Empty).
    const int left = ScrapeData::kCells - i;
    // With n = 4, cells 0 to 4 have 9 to 5 cells left and stay Empty. Cells 5 to 8 then win, as
    // `left` and n fall together from 4.
    if (left > n && Orvane::RandomUtil::Range(0, 1) == 0) continue;
    --n;
    ScrapeRward& cell = cells[static_cast<std::size_t>(i)];
    ScrapeType kind = ScrapeType::Gold;
    if (first) {
      std::vector<int> weights;
      // Drawing against the remaining counts keeps each kind within its configured number: counts
      // 3, 2, 1 weigh 30, 20, 10, and after one gold 20, 20, 10. Index 0 stands for Gold, hence
      // the + 1 below.
      for (int type = 1; type <= 3; ++type) weights.push_back(rows[static_cast<std::size_t>(type)].num * 10);
      kind = static_cast<ScrapeType>(Orvane::RandomUtil::RandomWeightIndex(weights, "scrapeFirst") + 1);
      ScrapeBasicConfig& row = rows[static_cast<std::size_t>(kind)];
      row.num = std::max(0, row.num - 1);
      cell.val = static_cast<double>(row.firstRewardVal);
      if (kind == ScrapeType::Mystery) {
        const int id = mystery ? CalReward_Mystery(cardIds, game) : -1;
        if (id >= 0) {
          cell.mysteryId = id;
        } else {
          Log({std::string("首次刮卡奖励：") + RedeemGameTypeName(game) + "不存在神秘物品，转为金币奖励！"});
          // The mystery row's count stays spent, so the card keeps its number of winning cells and
          // gains a gold one at the first-card amount.
          kind = ScrapeType::Gold;
          cell.val = static_cast<double>(rows[1].firstRewardVal);
        }
      }
      Log({std::string(ScrapeTypeName(kind)), cell.val, cell.mysteryId});
    } else {
      // Two draws decide a later cell. Weights 30 and 70 give a diamond 30% of the time; the other
      // 70% goes to the gold row, where 80 and 20 split it into 56% gold and 14% mystery.
      if (Orvane::RandomUtil::RandomWeightIndex(diamondRow->weights, "scrapeDiamond") == 0) {
        kind = ScrapeType::Diamond;
      } else {
        kind = Orvane::RandomUtil::RandomWeightIndex(goldRow->weights, "scrapeGold") == 0 ? ScrapeType::Gold
                                                                                          : ScrapeType::Mystery;
      }
      if (kind == ScrapeType::Diamond) {
        cell.val = CalReward_Diamond(rows[2].rewardVal);
      } else if (kind == ScrapeType::Mystery) {
        const int id = mystery ? CalReward_Mystery(cardIds, game) : -1;
        if (id >= 0) {
          cell.val = 1;
          cell.mysteryId = id;
          Log({std::string("mystery"), id});
        } else {
          kind = ScrapeType::Gold;
        }
      }
      // Not an else branch: a mystery cell that found no item was turned into Gold just above and
      // gets its amount here.
      if (kind == ScrapeType::Gold) cell.val = CalReward_Gold(rows[1].rewardVal);
    }
    cell.type = static_cast<int>(kind);
  }
  return cells;
}

// Returns a drawn id and records it in `cardIds`, or -1 for the caller to make gold. Repeats are
// barred within this card while owned plus placed is below the limit: with a limit of 6 and 4
// owned, the first two mystery cells (4 and 5) must differ and the third (6) may repeat. An unset
// noRepeatLimit counts as 0, which allows repeats.
int ScrapePresenter::CalReward_Mystery(std::vector<int>& cardIds, RedeemGameType game) {
  const ScrapeMysterySource& source = MysterySource.get();
  if (!source.drawId) return -1;
  const int owned = source.ownedCount ? source.ownedCount(game) : 0;
  const int placed = static_cast<int>(cardIds.size());
  const int limit = source.noRepeatLimit ? source.noRepeatLimit() : 0;
  const bool noRepeat = owned + placed < limit;
  auto onCard = [&](int id) { return std::find(cardIds.begin(), cardIds.end(), id) != cardIds.end(); };
  int id = source.drawId(game);
  // Every drawable id may already be on the card: the draws are bounded, and a cell that
  // finds no new id becomes gold.
  for (int draw = 1; id >= 0 && noRepeat && onCard(id) && draw < kMysteryDraws; ++draw) id = source.drawId(game);
  // The id can still be a duplicate when the draws ran out. The first draw counts towards
  // kMysteryDraws, which leaves at most 63 redraws.
  if (id < 0 || (noRepeat && onCard(id))) return -1;
  cardIds.push_back(id);
  return id;
}

double ScrapePresenter::CalReward_Gold(std::int64_t base) {
  const double coef = XRedeemHelper::configAdapter().goldRewardCoef();
  const double val = Reward::RewardPresenter::ToGoldUnit(coef * static_cast<double>(base));
  Log({std::string("gold"), base, coef, val});
  return val;
}

double ScrapePresenter::CalReward_Diamond(std::int64_t base) {
  const double coef = XRedeemHelper::configAdapter().diamondRewardCoef();
  const double ratio = CalcPresenter::Instance().GetDiamondRandomRatio();
  const double val = Reward::RewardPresenter::Instance().ToDiamondUnit(ratio * (coef * static_cast<double>(base)));
  Log({std::string("diamond"), base, coef, ratio, val});
  return val;
}

// [SECTION] Payout

void ScrapePresenter::SetReadyReward(bool ready) {
  data->bReward = ready;
  MarkDirty();
}

// Clears the mark before paying, so a nested Reward or CheckReward returns at once. The loop walks
// `rewardList` in place, so nothing it calls may make a new card. The list is kept afterwards, and
// the paid card can still be read.
void ScrapePresenter::Reward(int effectType) {
  if (!data->bReward || data->rewardList.empty()) return;
  // The paid mark and the payout change in this frame, so one transaction stores both.
  SetReadyReward(false);
  const RedeemGameType game = MainGame();
  const ScrapeMysterySource& source = MysterySource.get();
  auto& wallet = Reward::RewardPresenter::Instance();
  for (const ScrapeRward& cell : data->rewardList) {
    switch (static_cast<ScrapeType>(cell.type)) {
      case ScrapeType::Mystery:
        if (source.addItem && cell.mysteryId >= 0) source.addItem(game, cell.mysteryId);
        break;
      case ScrapeType::Diamond: wallet.Add(RewardItemType::Diamond, cell.val, effectType); break;
      case ScrapeType::Gold: wallet.Add(RewardItemType::Gold, cell.val, effectType); break;
      case ScrapeType::Empty:
      case ScrapeType::Count: break;
    }
  }
  listener.EmitEvent(EventType::OnReward);
}

void ScrapePresenter::CheckReward() {
  if (data->bReward) Reward(0);
}

// [SECTION] Keys

void ScrapePresenter::AddKey(int val, bool autoOpen) {
  if (val <= 0) return;
  // Summed in 64 bits because 1000000000 held plus a `val` of 2000000000 would overflow an int
  // before the cap applied. The keys are raised before any opener runs, since the dialog takes
  // KeyNum() as it opens.
  data->keyNum = static_cast<int>(std::min<std::int64_t>(std::int64_t{data->keyNum} + val, ScrapeData::kMaxKeys));
  data->newKeyNum = static_cast<int>(std::min<std::int64_t>(std::int64_t{data->newKeyNum} + val, ScrapeData::kMaxKeys));
  const int level = LevelPresenter::Instance().LevelNum();
  // Until a key has been spent, each grant tries to open the dialog at once, whatever `autoOpen`
  // says.
  if (!data->bFirstOpen) {
    ScrapeHelper::OpenScrape();
    MainScene::wasOpenScropeLevel = level;
  }
  // With one key per call, the third since the last reset brings the count to 3 and queues the
  // dialog. The count restarts even when `autoOpen` is false.
  if (data->newKeyNum > 2) {
    data->newKeyNum = 0;
    if (autoOpen) {
      ScrapeHelper::OpenScrapeDelay();
      MainScene::wasOpenScropeLevel = level;
    }
  }
  ScrapeEventTrack::GetCardTrack();
  MarkDirty();
  listener.EmitEvent(EventType::OnCountChange);
}

void ScrapePresenter::CostKey(int val) {
  // Set by spending a key, not by a scratch that starts the cooldown; it ends the finger guide and
  // the opening at each grant.
  data->bFirstOpen = true;
  data->keyNum = std::max(0, data->keyNum - val);
  data->newKeyNum = 0;
  MarkDirty();
  listener.EmitEvent(EventType::OnCountChange);
}

// [SECTION] Cooldown

void ScrapePresenter::CreateCD() {
  data->curTime = Orvane::SPlayer::curTime;
  data->CDTime = kCooldown;
  MarkDirty();
  // Removed first so that a single timer runs under this key; a second one would count the
  // cooldown down twice as fast.
  _timer.RemoveTimer(kTimerKey);
  _timer.SetTimer(
      1.f, [this] { RefreshCD(); }, std::string(kTimerKey), 0);
}

// At 1 the count falls to 0 and is stored as -1 before any event goes out. On that last tick
// OnCDFinish comes first, then OnRefreshCD.
void ScrapePresenter::RefreshCD() {
  if (data->CDTime <= 0) return;
  data->CDTime -= 1;
  data->curTime = Orvane::SPlayer::curTime;
  if (data->CDTime <= 0) {
    data->CDTime = -1;
    _timer.RemoveTimer(kTimerKey);
    listener.EmitEvent(EventType::OnCDFinish);
  }
  MarkDirty();
  listener.EmitEvent(EventType::OnRefreshCD);
}

void ScrapePresenter::CheckTime() {
  if (data->CDTime <= 0) return;
  const std::int64_t elapsed = Orvane::SPlayer::curTime - data->curTime;
  // With 40 s left, a gap of 40 s or more ends the cooldown through ClearCD, which sends
  // OnRefreshCD but not OnCDFinish.
  if (elapsed >= data->CDTime) {
    ClearCD();
    return;
  }
  // The clock went back: nothing is caught up, but the cooldown ticks on while the game runs
  // instead of waiting for the clock to pass the stored time.
  if (elapsed > 0) {
    data->CDTime -= static_cast<int>(elapsed);
    MarkDirty();
  }
  _timer.RemoveTimer(kTimerKey);
  _timer.SetTimer(
      1.f, [this] { RefreshCD(); }, std::string(kTimerKey), 0);
}

void ScrapePresenter::ClearCD() {
  _timer.RemoveTimer(kTimerKey);
  data->CDTime = -1;
  MarkDirty();
  listener.EmitEvent(EventType::OnRefreshCD);
}

// [SECTION] Test operations

void ScrapePresenter::SetKey(int value) {
  // Changes the held keys alone: newKeyNum and bFirstOpen keep their values, and no dialog opens.
  data->keyNum = std::clamp(value, 0, ScrapeData::kMaxKeys);
  MarkDirty();
  listener.EmitEvent(EventType::OnCountChange);
}

void ScrapePresenter::ClearData() {
  *data = ScrapeData{};
  MarkDirty();
  listener.EmitEvent(EventType::OnCountChange);
  // The fresh record already has no cooldown; this call stops a timer that may still run and sends
  // OnRefreshCD.
  ClearCD();
}

// [SECTION] Tracking

void ScrapeEventTrack::GetCardTrack() { RedeemEventTrack::Track512("get_card_key"); }
void ScrapeEventTrack::ScratchTrack() { RedeemEventTrack::Track512("scratch_card_key"); }
// Sent by OpenScrape and OpenScrapeDelay alike, so an opening that AddKey triggers is tracked here
// as well as a tap on the button.
void ScrapeEventTrack::Track_ClickScrape() { RedeemEventTrack::Track512("c_index", std::string("11")); }
