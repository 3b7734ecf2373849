/*
 * Works out the coefficients and multiples for gold and diamond rewards from the configuration
 * tables. The player's collect ratio selects a table row through ChooseRow; the row then gives
 * either a fixed coefficient or the weights for a random draw from multipleList. RatioFor and
 * MultipleFor take their tables as arguments, while the Get methods feed them the configuration in
 * use and log the outcome. Gaps in the tables are logged and answered with 1, which leaves a
 * product unchanged.
 */
#include "economy/CalcPresenter.h"

#include "economy/RewardPresenter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/CsText.h"
#include "framework/RandomUtil.h"
#include "framework/Util.h"
#include "game/CoreDataPresenter.h"
#include "framework/SJsonFields.h"

namespace {

// The table name serves only the warning, so that one template can report for both the diamond and
// the gold table.
template <class Row>
double Ratio(const std::vector<Row>& rows, double progress, const char* table) {
  const Row* row = CalcPresenter::ChooseRow(rows, progress);
  if (!row) {
    engine::Log::Warning(std::string("CalcPresenter: ") + table + " has no row; using the coefficient 1");
    return 1;
  }
  return row->value;
}

}  // namespace

double CalcPresenter::RatioFor(const std::vector<GameCoreConfig::DiamondRatio>& rows, double progress) {
  return Ratio(rows, progress, "diamondRatios");
}

double CalcPresenter::RatioFor(const std::vector<GameCoreConfig::GoldRatio>& rows, double progress) {
  return Ratio(rows, progress, "goldRatios");
}

double CalcPresenter::MultipleFor(const std::vector<std::string>& multipleList, const std::vector<int>* weights,
                                  RewardItemType type) {
  std::string kind(RewardItemTypeName(type));
  if (!weights) {
    engine::Log::Warning("CalcPresenter: no multiple weights row for " + kind + "; using the multiple 1");
    return 1;
  }
  // The weights run parallel to multipleList: with weights {70, 30} and the list {"2", "3"}, index
  // 1 yields 3. A weights row longer than the list can draw an index past its end, so the index is
  // checked before use.
  int index = Orvane::RandomUtil::RandomWeightIndex(*weights, nullptr);
  if (index < 0 || static_cast<size_t>(index) >= multipleList.size()) {
    engine::Log::Warning("CalcPresenter: " + kind + " multiple index " + std::to_string(index) +
                         " lies past multipleList (" + std::to_string(multipleList.size()) +
                         " entries); using the multiple 1");
    return 1;
  }
  // Multiples are stored as text and parsed at each draw, so a malformed entry shows up only when
  // it is drawn.
  auto value = sjson::ParseNumber(multipleList[static_cast<size_t>(index)]);
  if (!value) {
    engine::Log::Warning("CalcPresenter: multipleList[" + std::to_string(index) + "] \"" +
                         multipleList[static_cast<size_t>(index)] + "\" is not a number; using the multiple 1");
    return 1;
  }
  return *value;
}

// [SECTION] Over the configuration in use

namespace {

double Progress(RewardItemType type) { return Reward::RewardPresenter::Instance().GetCollectRatio(type); }

template <class Row>
double LoggedRatio(const std::vector<Row>& rows, double progress, const char* table, const char* tag) {
  double value = Ratio(rows, progress, table);
  if (Orvane::Util::IsLog) {
    // Ratio returns just the number, so the row is chosen again to log its per. When there is no
    // row, the log shows 0 beside the coefficient 1.
    const Row* row = CalcPresenter::ChooseRow(rows, progress);
    Orvane::Util::LogDebugValues(tag, "当前万分比" + Orvane::CsText(progress),
                                 "万分比" + Orvane::CsText(row ? row->per : 0.0) + "/系数" + Orvane::CsText(value));
  }
  return value;
}

template <class Row>
double DrawMultiple(const Row* row, RewardItemType type) {
  const auto& config = CoreDataPresenter::GameCoreConfig();
  // Progress is read here for the log alone; the caller has already chosen the row with it. A null
  // row is passed on as null weights, which MultipleFor turns into 1.
  double progress = Progress(type);
  double result = CalcPresenter::MultipleFor(config.multipleList, row ? &row->weights : nullptr, type);
  if (Orvane::Util::IsLog) {
    engine::Log::Info(Orvane::Util::ToLogMessage(
        "MOVRIK翻倍奖励", Orvane::Args{std::any("奖励类型" + std::string(RewardItemTypeName(type))),
                                      std::any("当前万分比" + Orvane::CsText(progress)),
                                      std::any("随机到倍数" + Orvane::CsText(result)),
                                      std::any("翻倍表" + Orvane::Util::ListToStr(&config.multipleList))}));
  }
  return result;
}

}  // namespace

double CalcPresenter::GetDiamondRatio() const {
  return LoggedRatio(CoreDataPresenter::GameCoreConfig().diamondRatios, Progress(RewardItemType::Diamond),
                     "diamondRatios", "MOVRIK钻石系数");
}

double CalcPresenter::GetGoldRatio() const {
  return LoggedRatio(CoreDataPresenter::GameCoreConfig().goldRatios, Progress(RewardItemType::Gold), "goldRatios",
                     "MOVRIK金币系数");
}

double CalcPresenter::GetDiamondRandomRatio() const {
  double r = CoreDataPresenter::GameCoreConfig().diamondRandomRatio;
  // Each call takes a new value from the engine's shared generator, so two calls can differ and
  // both advance its sequence. Base, drawn value and result are logged together so that one
  // outcome can be retraced.
  double u = engine::Engine::Current().GetRandom().Value();
  double result = RandomRatio(r, u);
  Orvane::Util::LogDebugValues("MOVRIK钻石随机系数", "基础系数" + Orvane::CsText(r) + "随机数值" +
                                                       Orvane::CsText(u) + "最终数值" + Orvane::CsText(result));
  return result;
}

// The row is chosen anew from the current progress on each call, and is null when ChooseRow finds
// none.
const GameCoreConfig::DiamondMulWeight* CalcPresenter::diamondMultipleWeights() const {
  return ChooseRow(CoreDataPresenter::GameCoreConfig().diamondMulWeights, Progress(RewardItemType::Diamond));
}

const GameCoreConfig::GoldMulWeight* CalcPresenter::goldMultipleWeights() const {
  return ChooseRow(CoreDataPresenter::GameCoreConfig().goldMulWeights, Progress(RewardItemType::Gold));
}

// A type other than gold or diamond gets 0, unlike the 1 used for gaps in the tables, so a reward
// multiplied by it vanishes.
double CalcPresenter::GetMultiple(RewardItemType type) const {
  if (type == RewardItemType::Gold) return GetGoldMultiple();
  if (type == RewardItemType::Diamond) return GetDiamondMultiple();
  return 0;
}

double CalcPresenter::GetDiamondMultiple() const { return DrawMultiple(diamondMultipleWeights(), RewardItemType::Diamond); }

double CalcPresenter::GetGoldMultiple() const { return DrawMultiple(goldMultipleWeights(), RewardItemType::Gold); }
