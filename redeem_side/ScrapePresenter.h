#pragma once

// The scratch cards of redeem layout 6: the one owner of the player's scratch keys, the
// keyless cooldown and the last card. A scratch is paid with a key (level rewards grant
// them) or, without one, with a rewarded video followed by a 60 s cooldown on the game
// clock. Every scratch makes a nine-cell card of gold, diamonds and mystery items, which the
// scratch dialog pays once its animation has run.
//
// Index
//   [SECTION] Configuration   ScrapeConfig, the object "scrapes"
//   [SECTION] Record          ScrapeData, stored as "XREDEEM.ScrapeData"
//   [SECTION] Mystery items   ScrapeMysterySource
//   [SECTION] Presenter       keys, cooldown, cards, payout, test operations
//
// A card is made before anything is spent: a scratch that cannot make one (no "scrapes",
// no row for the progress) costs no key and starts no cooldown. A card is paid exactly once:
// its payout and its paid mark are changed in one frame, so they are stored in one
// transaction.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/RecordFields.h"
#include "framework/SDataManager.h"
#include "framework/SEventDispatch.h"
#include "framework/SJsonFields.h"
#include "framework/SPresenter.h"
#include "framework/STimer.h"
#include "framework/Session.h"
#include "game/RedeemGameType.h"
#include "game/ResultCode.h"

// Cell kinds; the value names are the pages of a card cell's "type" controller.
enum class ScrapeType : int { Empty = 0, Gold = 1, Diamond = 2, Mystery = 3, Count = 4 };
const char* ScrapeTypeName(ScrapeType type);

// [SECTION] Configuration

struct ScrapeBasicConfig {
  int type = 0;                     // ScrapeType of the row: 1, 2 or 3
  int num = 0;                      // cells of this kind on the first card
  std::int64_t firstRewardVal = 0;  // one such cell on the first card, whole units
  std::int64_t rewardVal = 0;       // base amount of one such cell on later cards
  static auto JsonFields() {
    using C = ScrapeBasicConfig;
    return std::make_tuple(SJsonField("type", &C::type, 0, 100), SJsonField("num", &C::num, 0, 9),
                           SJsonField("firstRewardVal", &C::firstRewardVal, 0, 1e8),
                           SJsonField("rewardVal", &C::rewardVal, 0, 1e8));
  }
};

// A row that applies from a progress on (basis points of the collect target). Gold rows:
// the weights of gold and of a mystery item. Diamond rows: the weights of a diamond and of
// any other kind, and the winning-cell count drawn in [lowerLimit, upperLimit).
struct ScrapeProgress {
  std::int64_t progress = 0;
  std::vector<int> weights;
  int lowerLimit = 0;
  int upperLimit = 0;
  static auto JsonFields() {
    using C = ScrapeProgress;
    return std::make_tuple(SJsonField("progress", &C::progress, 0, 1e6), SJsonField("weights", &C::weights, 0, 1e6),
                           SJsonField("lowerLimit", &C::lowerLimit, 0, 9),
                           SJsonField("upperLimit", &C::upperLimit, 0, 10));
  }
};

struct ScrapeConfig {
  std::vector<ScrapeBasicConfig> basicConfig;
  std::vector<ScrapeProgress> diamondList;
  std::vector<ScrapeProgress> otherList;

  static auto JsonFields() {
    using C = ScrapeConfig;
    return std::make_tuple(SJsonField("basicConfig", &C::basicConfig), SJsonField("diamondList", &C::diamondList),
                           SJsonField("otherList", &C::otherList));
  }

  // The row of one kind (1 to 3); nullptr for another kind.
  const ScrapeBasicConfig* Basic(ScrapeType type) const;
  // The last row of the list whose progress is at most `progress`; nullptr when none is.
  static const ScrapeProgress* RowFor(const std::vector<ScrapeProgress>& list, double progress);

  // The "scrapes" object of a whole numeric configuration text. Nothing, with the reason in
  // `error`, when the text has no such object or it cannot make a card: each of the kinds
  // 1, 2 and 3 needs exactly one basic row and no other kind may have one, and every diamond
  // row needs lowerLimit <= upperLimit.
  static std::optional<ScrapeConfig> FromConfigText(std::string_view text, std::string& error);
};

// [SECTION] Record

struct ScrapeRward {
  int type = 0;       // ScrapeType
  double val = 0;     // whole units of gold or diamonds; 1 for a mystery item
  int mysteryId = 0;  // the mystery item, for Mystery only
  static void DeclareFields(Orvane::RecordFields<ScrapeRward>& f) {
    f.Field("type", &ScrapeRward::type)
        .Within(0, 3)
        .Field("val", &ScrapeRward::val)
        .Within(0, 1e12)
        .Field("mysteryId", &ScrapeRward::mysteryId)
        .Within(0, 1e6);
  }
};

struct ScrapeData {
  static constexpr const char* kStoreName = "XREDEEM.ScrapeData";
  static constexpr int kCells = 9;
  static constexpr int kMaxKeys = 1000000000;

  bool bFirstOpen = false;              // a key was spent once
  bool bReward = false;                 // the card is waiting to be paid
  int openNum = 0;                      // scratches made, with a key or a video
  int newKeyNum = 0;                    // keys gained since the last automatic opening or key spent
  int keyNum = 0;                       // keys held
  int CDTime = -1;                      // seconds left of the keyless cooldown; -1 or 0: none
  std::int64_t curTime = -1;            // game-clock second of the last cooldown tick; -1: none
  std::vector<ScrapeRward> rewardList;  // the last card's nine cells; empty before the first

  static void DeclareFields(Orvane::RecordFields<ScrapeData>& f) {
    f.Field("bFirstOpen", &ScrapeData::bFirstOpen)
        .Field("bReward", &ScrapeData::bReward)
        .Field("openNum", &ScrapeData::openNum)
        .Within(0, 1e9)
        .Field("newKeyNum", &ScrapeData::newKeyNum)
        .Within(0, 1e9)
        .Field("keyNum", &ScrapeData::keyNum)
        .Within(0, kMaxKeys)
        .Field("CDTime", &ScrapeData::CDTime)
        .Within(-1, 60)
        .Field("curTime", &ScrapeData::curTime)
        .Within(-1, 4102444800.0)
        .Field("rewardList", &ScrapeData::rewardList)
        .AtMost(kCells);
  }
};

// [SECTION] Mystery items

// What the cards need of the mystery collection, given by the mystery items' own wiring.
// Empty (no `hasGameType`) means no collection at all: mystery cells become gold.
struct ScrapeMysterySource {
  std::function<bool(RedeemGameType)> hasGameType;   // the game has a collection
  std::function<int(RedeemGameType)> ownedCount;     // items the player holds for the game
  std::function<int()> noRepeatLimit;                // below it a card repeats no item
  std::function<int(RedeemGameType)> drawId;         // one drawable id; -1 when none is
  std::function<void(RedeemGameType, int)> addItem;  // pays one item into the collection
  // The item's picture on a card cell; unset, the mystery button's picture.
  std::function<std::string(RedeemGameType, int)> iconUrl;
};

// [SECTION] Presenter

class ScrapePresenter : public Orvane::Presenter<ScrapePresenter> {
 public:
  enum class EventType { OnCountChange = 0, OnRefreshCD = 1, OnCDFinish = 2, OnReward = 3 };
  class Listener : public Orvane::SEventDispatch<EventType> {
   public:
    void OnCountChange(const void* owner, std::function<void()> cb) {
      Add(owner, EventType::OnCountChange, std::move(cb));
    }
    void OnRefreshCD(const void* owner, std::function<void()> cb) { Add(owner, EventType::OnRefreshCD, std::move(cb)); }
    void OnCDFinish(const void* owner, std::function<void()> cb) { Add(owner, EventType::OnCDFinish, std::move(cb)); }
    void OnReward(const void* owner, std::function<void()> cb) { Add(owner, EventType::OnReward, std::move(cb)); }
  };

  static constexpr int kCooldown = 60;  // seconds
  static constexpr const char* kTimerKey = "RefreshCD";
  // Draws of one mystery cell before it gives up on a new id and becomes gold.
  static constexpr int kMysteryDraws = 64;

  // The mystery collection the cards use; set by the mystery items at every start.
  static inline Orvane::SessionValue<ScrapeMysterySource> MysterySource{};

  void OnInit() override;
  void Update(float dt) override;
  std::string logTag() const override { return "ScrapePresenter"; }
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &listener; }

  // Whether the presenter took its record: it is part of this game's presenters.
  bool started() const { return data != nullptr; }
  int KeyNum() const { return data->keyNum; }
  int CDTime() const { return data->CDTime; }
  int OpenNum() const { return data->openNum; }
  bool IsFirstOpen() const { return data->bFirstOpen; }
  bool IsReadyReward() const { return data->bReward; }
  const std::vector<ScrapeRward>& RewardList() const { return data->rewardList; }

  // The configuration, read on first success and kept; nullptr (logged) while it cannot be
  // read, tried again at the next read.
  const ScrapeConfig* Config();
  // Reads it from a whole configuration text in place of the one in use.
  const ScrapeConfig* ReadConfigFrom(std::string_view text);

  // Ok with a new card; ClearLevelToGetKey without a key during the cooldown; Error when no
  // card can be made (then nothing is spent).
  ResultCode DoScrape();
  void SetReadyReward(bool ready);
  // Pays the card once: nothing unless it is marked ready. effectType as the wallet's Add.
  void Reward(int effectType);
  // A card left ready by an earlier run is paid without effect.
  void CheckReward();
  void AddKey(int val, bool autoOpen);
  void CostKey(int val);

  void CheckTime();
  void CreateCD();
  void RefreshCD();
  void ClearCD();

  // Makes the next card (openNum counts it); false, with nothing changed, when none can be
  // made.
  bool CreateReward();
  int CalReward_Mystery(std::vector<int>& cardIds, RedeemGameType game);
  double CalReward_Gold(std::int64_t base);
  double CalReward_Diamond(std::int64_t base);

  // Test operations
  void SetKey(int value);
  void Test_ClearCD() { ClearCD(); }
  void ClearData();

  Listener listener;
  Orvane::SDataOption<ScrapeData>* option = nullptr;
  ScrapeData* data = nullptr;

 private:
  void MarkDirty() { option->SetDirty(true); }
  // The cells of the card a scratch numbered `openNum` makes; nothing when it cannot.
  std::optional<std::vector<ScrapeRward>> MakeCard(int openNum);
  bool HasMystery(RedeemGameType game);

  Orvane::STimer _timer;
  std::optional<ScrapeConfig> _config;
};

// The tracking events of the scratch cards.
struct ScrapeEventTrack {
  static void GetCardTrack();       // "get_card_key"
  static void ScratchTrack();       // "scratch_card_key"
  static void Track_ClickScrape();  // ("c_index", "11")
};
