#pragma once

// The skin chips' tunables: the object "skinChip" of the numeric configuration text.
//
// Units: chip amounts are 64-bit counts of 1/10000 chip (10000 units make one chip); a
// skin's size is its `collectChip` in chips. Progress toward a skin is counted per ten
// thousand (10000: complete).
//
// The lookups below never trust the text for sizes: a game without a list, a skin id
// outside its list, a weight table shorter than it should be all give "nothing" with a log
// line, so a pushed configuration with a hole in it costs a reward, never a read past a
// table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/SJsonFields.h"
#include "game/RedeemGameType.h"

struct SkinChipConfig {
  // Layout 5: whole universal chips one reward gives, from a progress on.
  struct CountItem {
    float progress = 0;  // per ten thousand
    int num = 0;
    static auto JsonFields() {
      return std::make_tuple(SJsonField("progress", &CountItem::progress, 0, 1e6),
                             SJsonField("num", &CountItem::num, 0, 1e6));
    }
  };
  // The weights of the chip counts of `rewardCountList`, from a progress on.
  struct CountWeightItem {
    float progress = 0;  // per ten thousand
    std::vector<int> weight;
    static auto JsonFields() {
      return std::make_tuple(SJsonField("progress", &CountWeightItem::progress, 0, 1e6),
                             SJsonField("weight", &CountWeightItem::weight, 0, 1e6));
    }
  };
  // One skin of one game; `id` is its 1-based position in the game's list.
  struct SkinChipMeta {
    int id = 0;
    std::string level;             // page of a card's "level" controller
    std::string msg;               // language key of the description
    std::string name;              // language key of the name
    float collectChip = 0;         // chips that make the skin
    std::string icon, card, logo;  // item names in the UI packages
    std::vector<int> weights;      // draw weight per entry of stepList
    // The skin's size in units: collectChip x 10000, a float product truncated.
    std::int64_t maxVal() const { return static_cast<std::int64_t>(collectChip * 10000.0f); }
    static auto JsonFields() {
      return std::make_tuple(SJsonField("id", &SkinChipMeta::id, 0, 1e6), SJsonField("level", &SkinChipMeta::level),
                             SJsonField("msg", &SkinChipMeta::msg), SJsonField("name", &SkinChipMeta::name),
                             SJsonField("collectChip", &SkinChipMeta::collectChip, 0, 1e6),
                             SJsonField("icon", &SkinChipMeta::icon), SJsonField("card", &SkinChipMeta::card),
                             SJsonField("logo", &SkinChipMeta::logo),
                             SJsonField("weights", &SkinChipMeta::weights, 0, 1e6));
    }
  };

  std::optional<std::vector<std::int64_t>> stepList;
  std::optional<std::vector<std::int64_t>> rewardCountList;
  int videoLimitCount = 0;
  std::int64_t offRatio = 0;
  std::int64_t skinChipDoubled = 0;
  std::int64_t skinChipTarget = 0;
  std::vector<CountWeightItem> config;
  std::vector<CountItem> almightySkin;
  std::vector<SkinChipMeta> gameML, gameFF, gameRB, gameLOL, gamePM, gameBS, gameLM, gameCC, gameCD;

  static auto JsonFields() {
    using C = SkinChipConfig;
    return std::make_tuple(
        SJsonField("stepList", &C::stepList), SJsonField("rewardCountList", &C::rewardCountList),
        SJsonField("videoLimitCount", &C::videoLimitCount, 0, 1e6), SJsonField("offRatio", &C::offRatio, 0, 1e6),
        SJsonField("skinChipDoubled", &C::skinChipDoubled, 0, 1e6),
        SJsonField("skinChipTarget", &C::skinChipTarget, 0, 1e9), SJsonField("config", &C::config),
        SJsonField("almightySkin", &C::almightySkin), SJsonField("gameML", &C::gameML),
        SJsonField("gameFF", &C::gameFF), SJsonField("gameRB", &C::gameRB), SJsonField("gameLOL", &C::gameLOL),
        SJsonField("gamePM", &C::gamePM), SJsonField("gameBS", &C::gameBS), SJsonField("gameLM", &C::gameLM),
        SJsonField("gameCC", &C::gameCC), SJsonField("gameCD", &C::gameCD));
  }

  // The game's skins in id order; nullptr for a value outside ML..CD.
  const std::vector<SkinChipMeta>* Skins(RedeemGameType game) const;
  // The skin at position id - 1 of the game's list; nullptr (with a log line) for a game
  // without a list or an id outside it.
  const SkinChipMeta* Skin(RedeemGameType game, int id) const;

  // The "skinChip" object of a whole numeric configuration text; nothing when the text is
  // not a JSON object or has no "skinChip" object, with the reason in `error`.
  static std::optional<SkinChipConfig> FromConfigText(std::string_view text, std::string& error);
};
