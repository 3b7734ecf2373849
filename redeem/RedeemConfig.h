#pragma once

// The redeem module's tunables: the record read from the object "redeems" of the numeric
// configuration text, and the A/B switches of the group "ab_ad_interval", read anew on every
// use. `XRedeemAbUtil` holds both; the presenter hands the record out as
// `XRedeemPresenter::redeemConfig()`.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/SJsonFields.h"
#include "game/RedeemGameType.h"

// What a redeem item is collected with. The numbers travel in the configuration and in the
// stored orders.
enum class GameOutType : int {
  Gold = 1,
  Diamond = 2,
  Task = 3,    // a level count
  Skin = 4,    // skin chips
  Key = 5,     // layout-5 keys
  Double = 6,  // diamonds and gold together
};

// The kind's value name ("" for a number outside the kinds).
std::string GameOutTypeName(GameOutType type);

// The game named by a stored or configured value; Error for a value outside the games.
RedeemGameType ToRedeemGameType(int value);

struct RedeemConfig {
  // One redeem item; `timeStr` is read for the layout-5 items only.
  struct ItemMeta {
    int id = 0;
    int outType = 0;
    std::int64_t rewardVal = 0;
    std::int64_t collectTarget = 0;
    std::int64_t collectTarget2 = 0;
    int index = 0;
    std::string timeStr;
    GameOutType kind() const { return static_cast<GameOutType>(outType); }
    static auto JsonFields() {
      return std::make_tuple(SJsonField("id", &ItemMeta::id, 0, 1e9), SJsonField("outType", &ItemMeta::outType, 0, 100),
                             SJsonField("rewardVal", &ItemMeta::rewardVal, 0, 1e9),
                             SJsonField("collectTarget", &ItemMeta::collectTarget, 0, 1e9),
                             SJsonField("collectTarget2", &ItemMeta::collectTarget2, 0, 1e9),
                             SJsonField("index", &ItemMeta::index, -1e6, 1e6),
                             SJsonField("timeStr", &ItemMeta::timeStr));
    }
  };
  struct GameMeta {
    int id = 0;
    std::string gameName;  // language key of the display name
    std::string name;
    std::string style;
    static auto JsonFields() {
      return std::make_tuple(SJsonField("id", &GameMeta::id, 0, 100), SJsonField("gameName", &GameMeta::gameName),
                             SJsonField("name", &GameMeta::name), SJsonField("style", &GameMeta::style));
    }
  };
  struct CountItem {
    float progress = 0;  // key progress in basis points of the key target
    std::int64_t ratio = 0;
    static auto JsonFields() {
      return std::make_tuple(SJsonField("progress", &CountItem::progress, 0, 1e6),
                             SJsonField("ratio", &CountItem::ratio, 0, 1e9));
    }
  };
  // Maps keep the order of the configuration text.
  using ItemMap = std::vector<std::pair<std::string, ItemMeta>>;

  int redeemVersion = 0;
  std::int64_t guideReward = 0;
  std::int64_t dailyDiamond1 = 0;
  std::int64_t dailyDiamond2 = 0;
  std::int64_t dailyDiamondLimit = 0;
  std::int64_t dailyDiamondGold = 0;
  ItemMap redeemList;
  std::optional<std::vector<double>> scales;  // entry g - 1 belongs to the game of value g
  std::vector<std::pair<std::string, GameMeta>> gameList;
  std::int64_t guideRewardRatio = 0;
  ItemMap redeemListV5;
  std::vector<std::pair<std::string, std::int64_t>> guideRewardV5;
  std::vector<std::string> idV5;
  std::vector<CountItem> keys;

  // The item under the id's decimal text, or nullptr.
  const ItemMeta* Item(int id) const { return Find(redeemList, id); }
  const ItemMeta* ItemV5(int id) const { return Find(redeemListV5, id); }
  // The first item of a kind in configuration order, or nullptr.
  static const ItemMeta* FirstOfKind(const ItemMap& items, GameOutType kind);
  // The game under its value's decimal text, or nullptr.
  const GameMeta* Game(int value) const;

  // The "redeems" object of a whole numeric configuration text; nothing when the text is not
  // a JSON object or has no "redeems" object, with the reason in `error`.
  static std::optional<RedeemConfig> FromConfigText(std::string_view text, std::string& error);

 private:
  static const ItemMeta* Find(const ItemMap& items, int id);
};

// Holder of the redeem configuration and the A/B switches. One per session.
class XRedeemAbUtil {
 public:
  static constexpr const char* AbGroup = "ab_ad_interval";
  static constexpr const char* defaultChooseStrV3 = "2,3,6,1,5,4";
  static constexpr const char* defaultDiamond_show_day = "3,6,9";
  static constexpr const char* defaultCoin_show_day = "5,10,15";
  static constexpr int defaultRedeemVersion = 6;
  static constexpr const char* kNoRedeemsMessage = "RedeemConfig配置错误，GameCoreConfig字符串里没有配置redeems";

  static XRedeemAbUtil& instance();

  // The record, read from the configuration in use on first success; nullptr while it cannot
  // be read (before the main scene, or a text without "redeems"), each failed read logged as
  // an error and tried again at the next read.
  const RedeemConfig* redeemConfig();
  // Reads the record from `text` in place of the configuration in use (tests, and a caller
  // that holds the text already); nullptr, logged, when the text has no "redeems".
  const RedeemConfig* ReadFrom(std::string_view text);
  void Forget() { _redeemConfig.reset(); }

  // The switches, each read anew.
  static int abTargetLv();
  static bool openTaskRedeem();
  static bool openKeyRedeem();
  static bool openDoubleRedeem();
  static int collectKeyAbV5();
  static std::string chooseGameAbStr();
  static std::string chooseGameAbStrV3();
  static std::string diamond_show_day();
  static std::string coin_show_day();
  static int abVersion();

 private:
  std::optional<RedeemConfig> _redeemConfig;
};
