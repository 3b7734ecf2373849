#pragma once

#include <string>
#include <vector>

#include "economy/RewardItemType.h"
#include "framework/SPresenter.h"
#include "game/GameCoreConfig.h"

// Reward factors from the numeric configuration and the player's collect progress: gold and
// diamond coefficients that shrink the prizes as the balance nears its target, a random
// spread of diamond prizes and a weighted random multiple. Stateless.
//
// The instance operations read the configuration in use and the wallet's progress, so they
// need the main scene; the static forms take their inputs explicitly and are the whole
// computation.
class CalcPresenter : public Orvane::Presenter<CalcPresenter> {
 public:
  void OnInit() override {}

  double GetDiamondRatio() const;
  double GetGoldRatio() const;
  // 1 + r - 2 r u with r = diamondRandomRatio and u the engine's uniform value in [0, 1].
  double GetDiamondRandomRatio() const;
  // The weight rows chosen by progress (nullptr when the table has no row).
  const GameCoreConfig::DiamondMulWeight* diamondMultipleWeights() const;
  const GameCoreConfig::GoldMulWeight* goldMultipleWeights() const;
  // Gold or diamonds: a multiple drawn with the chosen row; 0 for other kinds.
  double GetMultiple(RewardItemType type) const;
  double GetDiamondMultiple() const;
  double GetGoldMultiple() const;

  // The row of the highest threshold reached: walking from the last row to the first, the
  // first whose `per` is not above `progress`; the last row when none is; nullptr for no rows.
  template <class Row>
  static const Row* ChooseRow(const std::vector<Row>& rows, double progress) {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      if (it->per <= progress) return &*it;
    }
    return rows.empty() ? nullptr : &rows.back();
  }

  // The coefficient of the chosen row; 1 (logged) when the table has no row.
  static double RatioFor(const std::vector<GameCoreConfig::DiamondRatio>& rows, double progress);
  static double RatioFor(const std::vector<GameCoreConfig::GoldRatio>& rows, double progress);

  // (r + 1) - 2 r u: a factor in [1 - r, 1 + r] for u in [0, 1].
  static double RandomRatio(double r, double u) { return (r + 1) - 2 * r * u; }

  // The multiple drawn with `weights` over `multipleList`, by the game's one weighted draw
  // (RandomUtil::RandomWeightIndex on the engine's generator, so a seeded session repeats
  // it). 1 (logged) when there is no weights row, when the drawn index lies past the end of
  // multipleList, or when the entry is not a number: a bad table must not stop the level
  // reward.
  static double MultipleFor(const std::vector<std::string>& multipleList, const std::vector<int>* weights,
                            RewardItemType type);
};
