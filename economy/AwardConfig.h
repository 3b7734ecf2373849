#pragma once

#include <tuple>
#include <vector>

#include "framework/SJsonFields.h"

// Sign-in ladder and daily tasks, the "awardConfig" object of the numeric configuration.
struct AwardConfig {
  struct SignItem {
    int id = 0;
    int rewardType = 0;
    int rewardVal = 0;  // hints paid by this step

    static auto JsonFields() {
      return std::make_tuple(SJsonField("id", &SignItem::id), SJsonField("rewardType", &SignItem::rewardType),
                             SJsonField("rewardVal", &SignItem::rewardVal));
    }
  };

  struct TaskItem {
    int index = 0;
    int taskType = 0;
    int rewardType = 0;
    int collectTarget = 0;
    double rewardVal = 0;
    double doubleFactor = 0;

    static auto JsonFields() {
      return std::make_tuple(SJsonField("index", &TaskItem::index), SJsonField("taskType", &TaskItem::taskType),
                             SJsonField("rewardType", &TaskItem::rewardType),
                             SJsonField("collectTarget", &TaskItem::collectTarget),
                             SJsonField("rewardVal", &TaskItem::rewardVal),
                             SJsonField("doubleFactor", &TaskItem::doubleFactor));
    }
  };

  double taskGold = 0;
  std::vector<SignItem> signList;
  std::vector<TaskItem> taskList;

  static auto JsonFields() {
    return std::make_tuple(SJsonField("taskGold", &AwardConfig::taskGold),
                           SJsonField("signList", &AwardConfig::signList),
                           SJsonField("taskList", &AwardConfig::taskList));
  }
};
