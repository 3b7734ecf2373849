#pragma once

// The redeem presenter: the stored redeem record, the layout version of the installation, the
// chosen games and an account name per game, the redeem items with their checks, spends and
// local orders, the daily gift, the layout-5 keys and grades, and the module's events.
//
// Index
//   [SECTION] Record       XRedeemData, stored as "XREDEEM.XRedeemData"
//   [SECTION] Version      xRedeemVersion, decided at its first read after the main scene
//   [SECTION] Games        slots, offered games, shown games, accounts
//   [SECTION] Items        view rows, checks, redeems, order records
//   [SECTION] Daily gift, keys and grades
//
// A redeem never leaves the device: it spends through XRedeemRewardUtil, stores an order in
// the record and raises OnCashOutOk. Every refusal is a ResultCode for the caller to show.
// Authored or pushed data is never trusted for sizes: a missing configuration, game, item or
// table entry gives an empty or neutral answer with a log line.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/RecordFields.h"
#include "framework/SDataManager.h"
#include "framework/SEventDispatch.h"
#include "framework/SPresenter.h"
#include "framework/Session.h"
#include "game/RedeemGameType.h"
#include "game/ResultCode.h"
#include "redeem/RedeemConfig.h"

// [SECTION] Record

struct UserInfo {
  std::string userName;
  int selectTimes = 0;  // how often the game was made the main game
  static void DeclareFields(Orvane::RecordFields<UserInfo>& f) {
    f.Field("userName", &UserInfo::userName).Field("selectTimes", &UserInfo::selectTimes).Within(0, 1e9);
  }
};

// One local order.
struct RedeemRecordData {
  std::string orderKey;   // "{code}_{id}_{time}", with "_{n}" added only on a same-second repeat
  std::string orderKey2;  // "{code}_{id}"
  int redeemId = 0;
  std::int64_t createTime = 0;
  std::int64_t rewardVal = 0;
  int collectType = 0;
  std::int64_t collectTarget = 0;
  std::string centerText;  // the account name given on submission
  float queueRatio = 0;
  int queueIndex = 99;
  int gameType = 0;
  static void DeclareFields(Orvane::RecordFields<RedeemRecordData>& f) {
    f.Field("orderKey", &RedeemRecordData::orderKey)
        .Field("orderKey2", &RedeemRecordData::orderKey2)
        .Field("redeemId", &RedeemRecordData::redeemId)
        .Within(0, 1e9)
        .Field("createTime", &RedeemRecordData::createTime)
        .Within(0, 4102444800.0)
        .Field("rewardVal", &RedeemRecordData::rewardVal)
        .Within(0, 1e9)
        .Field("collectType", &RedeemRecordData::collectType)
        .Within(0, 100)
        .Field("collectTarget", &RedeemRecordData::collectTarget)
        .Within(0, 1e9)
        .Field("centerText", &RedeemRecordData::centerText)
        .Field("queueRatio", &RedeemRecordData::queueRatio)
        .Within(0, 1)
        .Field("queueIndex", &RedeemRecordData::queueIndex)
        .Within(0, 1e9)
        .Field("gameType", &RedeemRecordData::gameType)
        .Within(-1, 9);
  }
};

struct XRedeemData {
  static constexpr const char* kStoreName = "XREDEEM.XRedeemData";
  static constexpr std::size_t kMaxRecords = 100000;

  int version = 0;  // 0 until chosen
  int guideId = 0;
  bool isReceiveGuideVal = false;
  std::vector<int> selectGameList = {0, 0, 0};  // slot 1 main, slot 0 second, slot 2 third; 0 empty
  std::map<std::string, RedeemRecordData> cashOutRecords;
  std::map<std::string, UserInfo> userInfos;  // keyed by the game value's decimal text
  bool hasGetDailyDiamond = false;
  bool firstEnterRedeem = true;
  int selectGrad_gold = -1;
  int selectGrad_diamond = -1;
  std::int64_t curKeyCount = 0;
  bool DoubleGuideEnd = false;
  bool DoubleTrack = false;

  static void DeclareFields(Orvane::RecordFields<XRedeemData>& f) {
    f.Field("version", &XRedeemData::version)
        .Within(0, 6)
        .Field("guideId", &XRedeemData::guideId)
        .Within(0, 100000)
        .Field("isReceiveGuideVal", &XRedeemData::isReceiveGuideVal)
        .Field("selectGameList", &XRedeemData::selectGameList)
        .Within(-1, 9)
        .AtMost(3)
        .Field("cashOutRecords", &XRedeemData::cashOutRecords)
        .AtMost(kMaxRecords)
        .Field("userInfos", &XRedeemData::userInfos)
        .AtMost(100)
        .Field("hasGetDailyDiamond", &XRedeemData::hasGetDailyDiamond)
        .Field("firstEnterRedeem", &XRedeemData::firstEnterRedeem)
        .Field("selectGrad_gold", &XRedeemData::selectGrad_gold)
        .Within(-1, 1000)
        .Field("selectGrad_diamond", &XRedeemData::selectGrad_diamond)
        .Within(-1, 1000)
        .Field("curKeyCount", &XRedeemData::curKeyCount)
        .Within(0, 1e9)
        .Field("DoubleGuideEnd", &XRedeemData::DoubleGuideEnd)
        .Field("DoubleTrack", &XRedeemData::DoubleTrack);
  }
};

// A view row of one game (built on demand).
struct GameShowEntry {
  int id = 0;
  std::string name;
  std::string style;
  RedeemGameType gameType = RedeemGameType::Error;
  int sortIndex = 0;
  std::string gameName;  // language key
};

// A view row of one redeem item (built on demand).
struct RedeemShowEntry {
  int index = 0;
  int redeemId = 0;
  GameOutType outType = GameOutType::Gold;
  std::int64_t collectTarget = 0;
  std::int64_t rewardVal = 0;
  std::int64_t curCount = 0;
  std::int64_t target = 0;
  double progress = 0;  // curCount / target; 1 for a target of 0 (nothing left to collect)
  std::string curStr, targetStr;
  std::int64_t collectTarget2 = 0;
  std::int64_t rewardVal2 = 0;
  std::int64_t curCount2 = 0;
  std::int64_t target2 = 0;
  double progress2 = 0;
  std::string curStr2, targetStr2;

  // The reward as shown for a game: scaled by the game's entry of `scales`, else unscaled.
  std::int64_t GetRewardValWithGameID(RedeemGameType game) const;
};

class XRedeemPresenter : public Orvane::Presenter<XRedeemPresenter> {
 public:
  enum class EventType {
    OnCashOutOk = 0,
    OnChooseGameChanges = 1,
    OnUpdateRewardUi = 2,
    OnMainGameChanged = 3,
    OnDailyDiamondChanged = 4,
    OnRewardValueUpdate = 5,
    OnResetGrad = 6,
  };

  class Listener : public Orvane::SEventDispatch<EventType> {
   public:
    using Action = std::function<void()>;
    void OnMainGameChanged(const void* owner, Action cb) { Add(owner, EventType::OnMainGameChanged, std::move(cb)); }
    void OnCashOutOk(const void* owner, Action cb) { Add(owner, EventType::OnCashOutOk, std::move(cb)); }
    void OnChooseGameChanges(const void* owner, Action cb) {
      Add(owner, EventType::OnChooseGameChanges, std::move(cb));
    }
    void OnDailyDiamondChanged(const void* owner, Action cb) {
      Add(owner, EventType::OnDailyDiamondChanged, std::move(cb));
    }
    void OnRewardValueUpdate(const void* owner, Action cb) {
      Add(owner, EventType::OnRewardValueUpdate, std::move(cb));
    }
    void OnResetGrad(const void* owner, Action cb) { Add(owner, EventType::OnResetGrad, std::move(cb)); }
  };

  struct DailyDiamondReward {
    GameOutType type = GameOutType::Diamond;
    double reward = 0;  // whole units
  };

  static constexpr const char* kLegacyKey = "__Option_Redeems.RedeemData";
  static constexpr const char* kVersionTooEarly = "没进入主界面，还没确定游戏币版本，不允许调用";
  static constexpr int supportVersions[] = {1, 2, 3, 4, 5, 6};
  static constexpr std::int64_t kNoTarget = 1000000;

  void OnInit() override;
  void OnEnterMainScene() override { _enterMainScene = true; }
  void Update(float dt) override;
  void OnNewDay() override { set_hasGetDailyDiamond(false); }
  std::string logTag() const override { return "XRedeemPresenter"; }
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &listener; }

  // The configuration record, or nullptr while it cannot be read (XRedeemAbUtil).
  static const RedeemConfig* redeemConfig() { return XRedeemAbUtil::instance().redeemConfig(); }
  // The network test that gates every check; replaced by tests.
  static inline Orvane::SessionValue<std::function<bool()>> IsNetworkOk{nullptr};

  // [SECTION] Version

  int xRedeemVersion();
  void set_xRedeemVersion(int value);

  // [SECTION] Games

  const std::vector<int>& selectGameList() const { return data->selectGameList; }
  RedeemGameType firstSelectGame() const { return static_cast<RedeemGameType>(data->selectGameList[1]); }
  RedeemGameType secondSelectGame() const { return static_cast<RedeemGameType>(data->selectGameList[0]); }
  RedeemGameType thirdSelectGame() const { return static_cast<RedeemGameType>(data->selectGameList[2]); }
  int selectGameCount() const;
  bool HasSelectGame() const { return selectGameCount() > 0; }
  bool HasSelectGame(RedeemGameType game) const;
  ResultCode SetFirstSelectGame(RedeemGameType game);
  ResultCode SubmitSelection(RedeemGameType game);
  void OnChooseGameChanges() { listener.EmitEvent(EventType::OnChooseGameChanges); }
  void ClearSelectGameData_Test();

  // Offered games, computed anew on every read.
  std::vector<RedeemGameType> AllRedeemGameTypes();
  std::vector<RedeemGameType> AllRedeemGameTypesConfig();
  std::vector<RedeemGameType> DefaultGameType();
  std::vector<RedeemGameType> GetGameList();
  std::vector<GameShowEntry> GetGameShowList();
  GameShowEntry GetGameShowEntry(RedeemGameType game);
  std::vector<GameShowEntry> GetSelectableGames();

  UserInfo& GetUserInfo(RedeemGameType game);
  void SetUserName(RedeemGameType game, const std::string& name);
  std::string mainGameUserName() { return GetUserInfo(firstSelectGame()).userName; }
  int GetGameSelectTimes(RedeemGameType game) const;

  int guideId() const { return data->guideId; }
  void set_guideId(int value);
  bool isReceiveGuideVal() const { return data->isReceiveGuideVal; }
  void set_isReceiveGuideVal(bool value);
  bool firstEnterRedeem() const { return data->firstEnterRedeem; }
  void set_firstEnterRedeem(bool value);
  bool DoubleGuideEnd() const { return data->DoubleGuideEnd; }
  void set_DoubleGuideEnd(bool value);
  bool DoubleTrack() const { return data->DoubleTrack; }
  void set_DoubleTrack(bool value);

  // Configuration targets behind the A/B defaults; kNoTarget when there is no such item.
  std::int64_t TaskTargetConfig();
  std::int64_t TaskTargetConfigV5();
  std::int64_t KeyTargetConfigV5();
  static bool openTask();
  static bool openKey();

  // [SECTION] Items

  const RedeemConfig::ItemMeta* GetRedeemItem(int redeemId);
  const RedeemConfig::ItemMeta* GetRedeemItemV5(int redeemId);
  std::vector<RedeemShowEntry> GetRedeemShowList();
  std::vector<RedeemShowEntry> GetRedeemShowListV5();
  std::optional<RedeemShowEntry> GetRedeemShowEntry(int redeemId);
  std::optional<RedeemShowEntry> GetRedeemShowEntryV5(int redeemId);
  ResultCode AllowDoRedeem(int redeemId);
  ResultCode AllowDoRedeemV5(int redeemId);
  ResultCode DoRedeem(int redeemId, RedeemGameType game, const std::string& inputVal);
  ResultCode DoRedeemV5(int redeemId, RedeemGameType game, const std::string& inputVal);
  bool DoCreatOrder(RedeemGameType game, int redeemId, const std::string& msg);
  bool DoCreatOrderV5(RedeemGameType game, int redeemId, const std::string& msg);
  bool HasRedeemOut(GameOutType outType) const;
  bool HasRedeemOutV5(GameOutType outType, int redeemId) const;
  int TaskTarget();
  std::int64_t TaskTargetCurrentVal();

  // [SECTION] Daily gift, keys and grades

  bool hasGetDailyDiamond() const { return data->hasGetDailyDiamond; }
  void set_hasGetDailyDiamond(bool value);
  DailyDiamondReward GetDailyRewardDiamondV3();

  std::int64_t curKeyCount() const { return data->curKeyCount; }
  void set_curKeyCount(std::int64_t value);
  std::int64_t KeyTargetCurrentVal() const { return data->curKeyCount; }
  int KeyTarget();
  std::int64_t GetKeyProgress();
  void AddKeyV5(std::int64_t value);
  std::int64_t GetKeyRatio();
  void test_SetKeyProgressAll(double progress);
  void test_ClearKeyData();

  int selectGrad_gold() const { return data->selectGrad_gold; }
  void set_selectGrad_gold(int value);
  int selectGrad_diamond() const { return data->selectGrad_diamond; }
  void set_selectGrad_diamond(int value);
  // The stored grade of a layout-5 Gold or Diamond list, checked against the list of
  // `count` grades: -1 (logged) for a stored position past its end.
  int SelectedGrade(GameOutType kind, std::size_t count) const;
  void test_ClearDataV5();
  const std::map<std::string, RedeemRecordData>& GetCashOutRecords() const { return data->cashOutRecords; }
  std::vector<RedeemShowEntry> GetRecordShowListV5();
  std::string RandomIDV5();
  std::string GetRedeemTimeStrV5(int redeemId);

  Listener listener;
  Orvane::SDataOption<XRedeemData>* option = nullptr;
  XRedeemData* data = nullptr;

 private:
  void MarkDirty() { option->SetDirty(true); }
  void AdoptLegacyRecord();
  RedeemShowEntry MakeRow(const RedeemConfig::ItemMeta& item, bool v5);
  ResultCode Check(const RedeemConfig::ItemMeta* item, bool v5);
  ResultCode Redeem(int redeemId, RedeemGameType game, const std::string& inputVal, bool v5);
  bool CreateOrder(RedeemGameType game, int redeemId, const std::string& msg, bool v5);
  ResultCode OrderPreconditions(const RedeemConfig::ItemMeta* item) const;

  bool _enterMainScene = false;
  std::int64_t _lastDiamondAtom = 0;
  std::int64_t _lastGoldAtom = 0;
};
