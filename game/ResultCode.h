#pragma once

// The results of player operations. Each value's name is the language-table key of the
// message a toast shows for it.

#include <string>

enum class ResultCode {
  Ok = 0,
  Error = 1,
  FirstEnough = 2,
  NetworkError = 7,
  NotEnough = 9,
  TargetNotReached = 32,
  PleaseCheckTheFormat = 33,
  ContinueTomorrowTps = 34,
  WaitInfo = 35,
  NotEnoughSkinChip = 36,
  RedeemSelectGameTps = 37,
  Evaluate_Ab_Close = 38,
  ClearLevelToGetKey = 39,
  BadgeLock = 40,
  BadgeComplete = 41,
  BadgeCollect = 42,
  ReserveLuckybox = 43,
};

// The value's name; a value outside the enumeration gives its number as text.
std::string ResultCodeName(ResultCode code);
