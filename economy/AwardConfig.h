/*
 * Plain data structs that describe themselves to the JSON code: each static JsonFields() returns a
 * tuple that pairs a key with a member pointer and, for numbers, a low and a high value. The outer
 * struct names its two vectors by key alone, since the element structs carry their own tuples.
 */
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

    // A member added to the struct needs an entry here too; without one this description does not
    // cover it.
    static auto JsonFields() {
      return std::make_tuple(SJsonField("id", &SignItem::id, 0, 1e4),
                             SJsonField("rewardType", &SignItem::rewardType, 0, 1e3),
                             SJsonField("rewardVal", &SignItem::rewardVal, 0, 1e6));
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
      // The largest value given for an int member, 1e9, is still below the 32-bit limit of
      // 2,147,483,647.
      return std::make_tuple(SJsonField("index", &TaskItem::index, 0, 1e4),
                             SJsonField("taskType", &TaskItem::taskType, 0, 1e3),
                             SJsonField("rewardType", &TaskItem::rewardType, 0, 1e3),
                             SJsonField("collectTarget", &TaskItem::collectTarget, 0, 1e9),
                             SJsonField("rewardVal", &TaskItem::rewardVal, 0, 1e8),
                             SJsonField("doubleFactor", &TaskItem::doubleFactor, 0, 1e3));
    }
  };

  double taskGold = 0;
  std::vector<SignItem> signList;
  std::vector<TaskItem> taskList;

  static auto JsonFields() {
    return std::make_tuple(SJsonField("taskGold", &AwardConfig::taskGold, 0, 1e8),
                           SJsonField("signList", &AwardConfig::signList),
                           SJsonField("taskList", &AwardConfig::taskList));
  }
};
