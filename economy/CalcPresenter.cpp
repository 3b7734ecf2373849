#include "economy/CalcPresenter.h"

#include "engine/Log.h"
#include "framework/SJsonFields.h"

namespace {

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

int CalcPresenter::RandomWeightIndex(const std::vector<int>& weights, const FromTo& fromTo) {
  long long sum = 0;
  for (int w : weights) sum += w;
  if (sum <= 0) return 0;
  int r = fromTo(1, static_cast<int>(sum));
  long long running = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    running += weights[i];
    if (running >= r) return static_cast<int>(i);
  }
  return static_cast<int>(weights.size()) - 1;
}

double CalcPresenter::MultipleFor(const std::vector<std::string>& multipleList, const std::vector<int>* weights,
                                  const FromTo& fromTo, RewardItemType type) {
  std::string kind(RewardItemTypeName(type));
  if (!weights) {
    engine::Log::Warning("CalcPresenter: no multiple weights row for " + kind + "; using the multiple 1");
    return 1;
  }
  int index = RandomWeightIndex(*weights, fromTo);
  if (index < 0 || static_cast<size_t>(index) >= multipleList.size()) {
    engine::Log::Warning("CalcPresenter: " + kind + " multiple index " + std::to_string(index) +
                         " lies past multipleList (" + std::to_string(multipleList.size()) +
                         " entries); using the multiple 1");
    return 1;
  }
  auto value = sjson::ParseNumber(multipleList[static_cast<size_t>(index)]);
  if (!value) {
    engine::Log::Warning("CalcPresenter: multipleList[" + std::to_string(index) + "] \"" +
                         multipleList[static_cast<size_t>(index)] + "\" is not a number; using the multiple 1");
    return 1;
  }
  return *value;
}
