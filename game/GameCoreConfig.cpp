/*
 * Lookups over the loaded configuration tables, and the check that decides whether a configuration
 * copy can be used. Rows are found by linear search on their stored index or id, not by position,
 * so the first duplicate wins. Returned row pointers aim into the configuration's own vectors and
 * must not outlive them or a change to them.
 */
#include "game/GameCoreConfig.h"

#include "game/LevelConfig.h"

double GameCoreConfig::GetCollectTarget(RewardItemType type) const {
  switch (type) {
    case RewardItemType::Gold: return static_cast<double>(goldTarget);
    case RewardItemType::Diamond: return static_cast<double>(diamondTarget);
    default: return 100;
  }
}

const GameCoreConfig::NewbieTaskInfo* GameCoreConfig::GetTaskInfo(int index) const {
  for (const auto& row : newbieTasks) {
    if (row.index == index) return &row;
  }
  return nullptr;
}

const GameCoreConfig::BadgeInfo* GameCoreConfig::GetBadgeInfo(int index) const {
  // An absent badge list and an unknown index look the same to the caller.
  if (!badgeList) return nullptr;
  for (const auto& row : *badgeList) {
    if (row.index == index) return &row;
  }
  return nullptr;
}

namespace {

// Shared by both weight tables, whose row types differ but both have `weights`. Only rows that are
// too long are faults: with 4 multiples, a row of 5 weights is reported and one of 3 passes.
template <class Rows>
std::optional<std::string> WeightRowsFault(const Rows& rows, const char* name, size_t multiples) {
  if (rows.empty()) return std::string(name) + " is empty";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].weights.size() > multiples) {
      return std::string(name) + "[" + std::to_string(i) + "] has " + std::to_string(rows[i].weights.size()) +
             " weights for " + std::to_string(multiples) + " entries of multipleList";
    }
  }
  return std::nullopt;
}

}  // namespace

// Stops at the first fault, so the text names one problem even when there are several.
std::optional<std::string> GameCoreConfig::ShapeFault() const {
  if (diamondRatios.empty()) return std::string("diamondRatios is empty");
  if (goldRatios.empty()) return std::string("goldRatios is empty");
  if (multipleList.empty()) return std::string("multipleList is empty");
  for (size_t i = 0; i < multipleList.size(); ++i) {
    if (!sjson::ParseNumber(multipleList[i])) {
      return "multipleList[" + std::to_string(i) + "] \"" + multipleList[i] + "\" is not a number";
    }
  }
  if (auto fault = WeightRowsFault(diamondMulWeights, "diamondMulWeights", multipleList.size())) return fault;
  if (auto fault = WeightRowsFault(goldMulWeights, "goldMulWeights", multipleList.size())) return fault;
  return std::nullopt;
}

// 0 means "not found" here and in GetLevelIndex, so a row that really holds 0 cannot be told apart
// from a missing one.
int LevelConfig::GetLevelID(int index) const {
  for (const auto& row : LevelDataInfos) {
    if (row.index == index) return row.id;
  }
  return 0;
}

int LevelConfig::GetLevelIndex(int id) const {
  for (const auto& row : LevelDataInfos) {
    if (row.id == id) return row.index;
  }
  return 0;
}
