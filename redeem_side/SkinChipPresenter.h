#pragma once

// The skin-chip presenter: the one owner of the player's skin chips. It answers every
// question about a skin (chips owned, progress, video claims, redeemable), grants and spends
// chips, keeps the daily video counters and the layout-5 universal chips, decides whether the
// feature is switched off, and makes the draws that decide which skin and how many chips a
// reward gives.
//
// Index
//   [SECTION] Record       SkinChipData, stored as "XREDEEM.SkinChipData"
//   [SECTION] Views        SkinChipShowEntry, SkinChipRewardEntry
//   [SECTION] Presenter    questions, changes, switch, layout 5, draws, test operations
//
// Chips are in-game items: a redeem spends them on this device and nothing leaves it.
// Every lookup of a skin is checked: a game without a list, a skin id outside its list, a
// weight table that picks nothing or a count index past `rewardCountList` gives no result
// and a log line.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/RecordFields.h"
#include "framework/SDataManager.h"
#include "framework/SEventDispatch.h"
#include "framework/SPresenter.h"
#include "game/RedeemGameType.h"
#include "game/ResultCode.h"
#include "redeem_side/SkinChipConfig.h"

// [SECTION] Record

struct SkinData {
  std::int64_t curCount = 0;    // chips owned, units
  std::int64_t rewardTime = 0;  // Unix seconds at which the video cooldown ends; 0: none
  int dayVideoCount = 0;        // video claims today
  static void DeclareFields(Orvane::RecordFields<SkinData>& f) {
    f.Field("curCount", &SkinData::curCount)
        .Within(0, 1e12)
        .Field("rewardTime", &SkinData::rewardTime)
        .Within(0, 4102444800.0)
        .Field("dayVideoCount", &SkinData::dayVideoCount)
        .Within(0, 1e6);
  }
};

struct SkinChipData {
  static constexpr const char* kStoreName = "XREDEEM.SkinChipData";
  static constexpr std::size_t kMaxSkins = 10000;

  int guideId = 0;                            // 1 once the skin-chip guide is done
  std::map<std::string, SkinData> skinDatas;  // keyed "{game}_{id}" (ML_3)
  bool finishGuideReward = false;             // the newbie chip reward was granted
  std::int64_t curSkinChipNum = 0;            // layout-5 universal chips, units
  bool cashOutV5 = false;                     // a layout-5 redemption was made

  static void DeclareFields(Orvane::RecordFields<SkinChipData>& f) {
    f.Field("guideId", &SkinChipData::guideId)
        .Within(0, 1)
        .Field("skinDatas", &SkinChipData::skinDatas)
        .AtMost(kMaxSkins)
        .Field("finishGuideReward", &SkinChipData::finishGuideReward)
        .Field("curSkinChipNum", &SkinChipData::curSkinChipNum)
        .Within(0, 1e12)
        .Field("cashOutV5", &SkinChipData::cashOutV5);
  }
};

// [SECTION] Views

// One skin as shown, built on every request. For a game without a list (or a skin outside
// it) only `gameType` and `skinChipId` are set.
struct SkinChipShowEntry {
  RedeemGameType gameType = RedeemGameType::Error;
  int skinChipId = 0;
  std::string name, info, cardUrl, iconUrl, logoUrl;
  double progress = 0;  // curCount / maxCount; 1.0 complete
  std::int64_t curCount = 0;
  std::int64_t maxCount = 0;
  std::int64_t rewardTime = 0;
  std::string level;
  bool isClaimLimit = false;  // within a tenth of a chip of complete
  int index = 0;              // sort key
};

// One drawn reward.
struct SkinChipRewardEntry {
  std::int64_t rewardChipCount = 0;  // units
  SkinChipShowEntry showEntry;
  RedeemGameType gameType = RedeemGameType::Error;
};

// Where granted chips come from.
enum class SkinFromId : int {
  skinShop_video = 1,  // a video claim on a skin page
  game_fullAd = 2,     // everything else
};

// [SECTION] Presenter

class SkinChipPresenter : public Orvane::Presenter<SkinChipPresenter> {
 public:
  enum class EventType { OnSkinChipCountChange = 0 };
  class Listener : public Orvane::SEventDispatch<EventType> {
   public:
    void OnSkinChipCountChange(const void* owner, std::function<void()> cb) {
      Add(owner, EventType::OnSkinChipCountChange, std::move(cb));
    }
  };

  // The draw accumulator of one skin within the current batch.
  struct CalcEntry {
    RedeemGameType gameType = RedeemGameType::Error;
    int skinChipId = 0;
    std::int64_t cnt = 0;
  };

  static constexpr const char* kLegacyKey = "__Option_SkinChip.SkinChipData";
  static constexpr std::int64_t kUnitsPerChip = 10000;
  static constexpr std::int64_t kComplete = 10000;      // progress of a complete skin
  static constexpr std::int64_t kVideoCooldown = 300;   // seconds
  static constexpr std::int64_t kNewbieCount = 100000;  // 10 chips
  static constexpr std::int64_t kNoSkins = std::numeric_limits<std::int64_t>::max();

  void OnInit() override;
  void OnNewDay() override;
  std::string logTag() const override { return "SkinChipPresenter"; }
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &listener; }

  // The configuration, read on first success and then kept; nullptr (logged) while it
  // cannot be read, tried again at the next read.
  const SkinChipConfig* skinChipConfig();
  // Reads the configuration from a whole numeric configuration text in place of the one in
  // use (tests, and a caller that holds the text already); nullptr, logged, when it has none.
  const SkinChipConfig* ReadConfigFrom(std::string_view text);

  // The game's skins; nullptr with the error "gameType:null" for a game without a list.
  const std::vector<SkinChipConfig::SkinChipMeta>* GetSkinChipListMeta(RedeemGameType game);
  // The skin at position id - 1, or nullptr (logged).
  const SkinChipConfig::SkinChipMeta* GetSkinChipMeta(RedeemGameType game, int id);
  // The skin's stored counters, created with zeros on first use.
  SkinData& GetCurRewardChipData(RedeemGameType game, int id);
  static std::string SkinKey(RedeemGameType game, int id);

  // Questions
  std::vector<RedeemGameType> AllGameTypes();
  // Per ten thousand; 0 for an unknown skin or a size of 0.
  std::int64_t GetCurProgress(RedeemGameType game, int id);
  SkinChipShowEntry GetSkinChipShowEntry(RedeemGameType game, int id);
  int GetSkinChipLevelIndex(RedeemGameType game, int id);
  std::vector<SkinChipShowEntry> GetSkinChipShowList(RedeemGameType game);
  std::vector<std::vector<SkinChipShowEntry>> GetAllSkinChipShowList();
  bool IsVideoLimit(RedeemGameType game, int id, bool log = false);
  bool HasSkinChipOut(RedeemGameType game, int id);
  ResultCode CheckRedeemOk(RedeemGameType game, int id);

  // Changes
  // False (logged, nothing granted) for an unknown skin.
  bool AddRewardChipCount(RedeemGameType game, int id, std::int64_t count, SkinFromId fromId);
  bool CostSkinChip(RedeemGameType game, int id);
  void OnSkinChipCountChange() { listener.EmitEvent(EventType::OnSkinChipCountChange); }
  int guideId() const { return data->guideId; }
  void set_guideId(int value);
  bool finishNewGuideReward() const { return data->finishGuideReward; }
  // Marks the newbie reward done whatever the value given.
  void set_finishNewGuideReward(bool value);

  // Switch
  std::int64_t minSkinChipProgress();
  std::int64_t offRatio();
  bool isSkinChipOff();

  // Layout 5: one universal counter.
  std::int64_t curSkinChipNumAtom() const { return data->curSkinChipNum; }
  void set_curSkinChipNumAtom(std::int64_t value);
  std::int64_t curSkinChipNum() const { return data->curSkinChipNum / kUnitsPerChip; }
  std::int64_t skinChipTargetAtom();
  std::int64_t skinChipTarget() { return skinChipTargetAtom() / kUnitsPerChip; }
  // Whole universal chips x 10000 / target; 0 for a target of 0.
  double CurProgressV5();
  bool IsCashOutV5() const { return data->cashOutV5; }
  void set_IsCashOutV5(bool value);
  bool isSkinChipOffV5();
  bool HasSkinChipOutV5(RedeemGameType game);
  ResultCode CheckRedeemOkV5();
  bool CostSkinChipV5(RedeemGameType game);
  void AddRewardChipCountV5(std::int64_t count);
  std::int64_t RewardChipCountV5();

  // Draws
  int GetStepIndex(double progress);
  // Weight per skin of the game's list at each skin's own step; a skin whose weight table is
  // shorter than stepList weighs 0 (logged).
  std::vector<int> SkinWeights(RedeemGameType game);
  const SkinChipConfig::SkinChipMeta* GetRandomSkinChipRoleMeta(RedeemGameType game);
  const SkinChipConfig::SkinChipMeta* GetMaxWeightSkinMeta(RedeemGameType game);
  // Units one draw of the skin gives; nothing (logged) when the count table picks nothing.
  std::optional<std::int64_t> CalcRewardChipCount(RedeemGameType game, int id);
  CalcEntry& GetCalcEntry(RedeemGameType game, int id);
  void ResetCalcEntries() { _calcEntries.clear(); }
  std::optional<SkinChipRewardEntry> GetSingleRewardChip(RedeemGameType game, int id);
  std::vector<SkinChipRewardEntry> GetRandomChipList(int game);
  std::vector<SkinChipRewardEntry> GetMoreRandomChipList(int game, int cnt, bool needClear);
  std::vector<SkinChipRewardEntry> GetNewbieRewardList();
  std::vector<SkinChipRewardEntry> GetMoreNewbieRewardList(int cnt);
  std::vector<RedeemGameType> GetRandomRewardGamesV2();

  // Test operations (test panels and test buttons)
  void test_AddRewardChipCount(RedeemGameType game, int id, std::int64_t val);
  void test_coolingTime(RedeemGameType game, int id, std::int64_t val);
  void test_allCoolingTime(std::int64_t val);
  void test_ClearData();
  void test_SetRewardChipProgressAll(double p);

  Listener listener;
  Orvane::SDataOption<SkinChipData>* option = nullptr;
  SkinChipData* data = nullptr;

 private:
  void MarkDirty() { option->SetDirty(true); }
  void CheckUpgradeData();
  std::vector<RedeemGameType> BatchGames(int game);
  std::optional<SkinChipRewardEntry> NewbieEntry(RedeemGameType game);
  int ConfigVersion();

  std::optional<SkinChipConfig> _config;
  std::vector<CalcEntry> _calcEntries;
};
