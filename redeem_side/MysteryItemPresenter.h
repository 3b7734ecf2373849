#pragma once

// Mystery items: one collection of numbered items per configured game, won only on scratch
// cards and shown on the collection page of redeem layout 6.
//
// Index
//   [SECTION] Record         MysteryData, stored as "XREDEEM.MysteryData"
//   [SECTION] Configuration  MysteryItemConfig, the object "mysteryConfig"
//   [SECTION] Presenter      collections, draws, test operations
//   [SECTION] Helper         the bottom bar's button, the configuration kept, the switch
//
// A collection pays nothing and never completes: the first draw for a game sets one of its
// items aside for good, and the page's claim button only says how many are missing. Every
// number from the record or the configuration is checked before use: a draw with nothing to
// give answers -1 (the scratch card then shows gold), and only an id of a configured game's
// range ever joins a collection.

#include <functional>
#include <map>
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
#include "framework/Session.h"
#include "game/RedeemGameType.h"
#include "ui/Ref.h"

// [SECTION] Record

struct MysteryData {
  static constexpr const char* kStoreName = "XREDEEM.MysteryData";
  static constexpr std::size_t kMaxGames = 64;
  // The highest item id a collection may hold (the configuration's `collectTarget` is kept
  // within it).
  static constexpr int kMaxItemId = 1000;

  // Per game value name ("FF"), the item ids held in the order won.
  std::map<std::string, std::vector<int>> mystery;
  // Per game number as decimal text ("2"), the item that is never drawn.
  std::map<std::string, int> noRandomGameId;

  static void DeclareFields(Orvane::RecordFields<MysteryData>& f) {
    f.Field("mystery", &MysteryData::mystery)
        .AtMost(kMaxGames)
        .Field("noRandomGameId", &MysteryData::noRandomGameId)
        .Within(1, kMaxItemId)
        .AtMost(kMaxGames);
  }
};

// [SECTION] Configuration

struct MysteryItemConfig {
  struct RedeemEntry {
    int id = 0;             // the game's number
    int type = 0;           // the game's number again
    std::string name;       // the game's value name
    int collectTarget = 0;  // items 1 to collectTarget
    int rewardVal = 0;      // shown for the set, before the game's scale
    static auto JsonFields() {
      return std::make_tuple(SJsonField("id", &RedeemEntry::id, 0, 1e6), SJsonField("type", &RedeemEntry::type, 0, 1e6),
                             SJsonField("name", &RedeemEntry::name),
                             SJsonField("collectTarget", &RedeemEntry::collectTarget, 0, MysteryData::kMaxItemId),
                             SJsonField("rewardVal", &RedeemEntry::rewardVal, 0, 1e9));
    }
  };

  static constexpr int kDefaultRandomCount = 20;

  int mysteryRandomCount = kDefaultRandomCount;
  // Key: the game's number as decimal text. Only keys naming a game are kept.
  std::map<std::string, RedeemEntry> config;

  // The entry of a game, or nullptr.
  const RedeemEntry* Entry(RedeemGameType game) const;

  // Reads "mysteryConfig" from a whole numeric configuration text. Nothing, with `error`,
  // for a text that does not read or holds no such object (`error` is then kMissing).
  static std::optional<MysteryItemConfig> FromConfigText(std::string_view text, std::string& error);
  static constexpr const char* kMissing = "MysteryItemConfig 未包含神秘物品，GameCoreConfig字符串里没有配置mystery";
};

// The view of one game's collection, built on every request.
struct MysteryRedeemShowEntry {
  int index = 0;  // the entry's id
  RedeemGameType gameType = RedeemGameType::Error;
  int collectTarget = 0;
  int rewardVal = 0;  // scaled by the game's scale of the redeem configuration, truncated
  long curCount = 0;
  long target = 0;
  double progress = 0;  // curCount / collectTarget; 0 for a target of 0
};

// [SECTION] Presenter

class MysteryItemPresenter : public Orvane::Presenter<MysteryItemPresenter> {
 public:
  enum class EventType {
    OnReward = 0,        // an item was added
    OnCountChange = 1,   // the record was cleared
    OnButtonChange = 2,  // what decides the bottom bar's button may have changed
  };
  class Listener : public Orvane::SEventDispatch<EventType> {
   public:
    void OnReward(const void* owner, std::function<void()> cb) { Add(owner, EventType::OnReward, std::move(cb)); }
    void OnCountChange(const void* owner, std::function<void()> cb) {
      Add(owner, EventType::OnCountChange, std::move(cb));
    }
    void OnButtonChange(const void* owner, std::function<void()> cb) {
      Add(owner, EventType::OnButtonChange, std::move(cb));
    }
  };

  void OnInit() override;
  std::string logTag() const override { return "MysteryItemPresenter"; }
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &listener; }

  // Creates an empty collection for every configured game, unless the record holds any.
  void InitGameType();
  bool HasGameType(RedeemGameType game) const;
  // The ids held of a game (empty for a game without a collection); a configured game
  // without a list gets its empty list.
  std::vector<int> GetGameTypeData(RedeemGameType game);
  int collectMysteryCount(RedeemGameType game) const;
  bool HasGameTypeIndex(RedeemGameType game, int id);
  double mysteryCurCount() const;
  double mysteryTargetCount() const;
  // Per ten thousand; 0 while nothing is configured.
  double mysteryAllPercent() const;
  MysteryRedeemShowEntry GetRedeemShowEntry(RedeemGameType game);
  // Items held before draws may give a held item again.
  int mysteryRandomCount() const;
  // An item id for a scratch card's mystery cell; -1 when the game has no collection or
  // nothing can be drawn (every item held or set aside while repeats are not allowed, or a
  // collection of fewer than two items).
  int CalculateRandomProps(RedeemGameType game);
  // Adds a won item. False (nothing stored) for a game without a configuration entry or
  // collection, an id outside 1..collectTarget, the item set aside, an id already held, or
  // an item that would complete the set (so none is ever complete).
  bool AddGameTypeIndex(RedeemGameType game, int id);
  // The main game (value 0 while none is chosen).
  RedeemGameType mainGame() const;
  const MysteryItemConfig* Config() const;

  // Test operations
  void test_ClearAllData();
  void test_AddRandomPropsID();

  Listener listener;
  Orvane::SDataOption<MysteryData>* option = nullptr;
  MysteryData* data = nullptr;

 private:
  void MarkDirty() { option->SetDirty(true); }
  // Drops what a stored record cannot mean: ids outside 1..kMaxItemId, repeats, overlong lists.
  void Sanitize();
};

// [SECTION] Helper

class MysteryItemHelper {
 public:
  static constexpr const char* kOpenKey = "IsOpenMysteritem";
  static constexpr const char* kPkg = "XRedeemV6";

  // Once a session, from the start of the layout-6 side features: stores the switch, makes
  // the collections and keeps the button (the bottom bar's mystery button when none is given).
  static void Init(ui::Object* button);
  static bool hasInit() { return _hasInit; }
  // The mystery button: where won items fly to. Nullptr while there is none.
  static ui::Object* mysteryBtn();

  // The configuration, read on first success and then kept; nullptr while it cannot be read
  // (tried again at the next read).
  static const MysteryItemConfig* Config();
  // Reads the configuration from a whole numeric configuration text in place of the one in
  // use (tests); nullptr when it has none.
  static const MysteryItemConfig* ReadConfigFrom(std::string_view text);
  static int mysteryRandomCount();
  // Money mode on, layout 6 and a configuration.
  static bool openMystery();
  static bool IsOpenMysteritem();
  static void SetIsOpenMysteritem(bool value);
  // Whether the bottom bar lists the button: the switch stored and a collection for the main game.
  static bool ButtonShown();
  static void UpdateUi();
  // The button's click: the collection page of the main game, once the redeem guides are done.
  static void OpenMystery();

  static std::string GetRewardUrl(RedeemGameType game, int id);
  static std::string GetRewardJYUrl(RedeemGameType game, int id);

 private:
  static inline Orvane::SessionValue<bool> _hasInit{false};
  static inline Orvane::SessionValue<std::optional<MysteryItemConfig>> _config{};
  static inline Orvane::SessionValue<ui::Ref<ui::Object>> _button{};
};

struct MysteryItemEventTrack {
  static void GetMysteriousItem(RedeemGameType game, int id);
  static void Track_ClickMystery();
};
