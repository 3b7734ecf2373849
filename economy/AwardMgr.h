#pragma once

// The access points of the sign-in and the daily tasks that other parts call: the openers of
// their dialogs (the bottom bar's buttons, the automatic opening of the sign-in) and the
// game counters the dialogs show.

#include <functional>
#include <string>

#include "framework/Session.h"

class AwardMgr {
 public:
  static constexpr const char* awardPkg = "Award";
  static constexpr const char* testPkg = "Test";

  static double diamondLimit();
  static int CurLevelCount();
  static int CurVideoCount();
  static int CurTipCount();
  // Whole minutes played today.
  static int CurOnlineTime();
  // The hint icon of the sign-in's flight.
  static std::string GetTipUrl();
  static int tipsNum();
  static void AddTips(int val);

  // Queues the sign-in dialog on the dialog wait list.
  static void OpenSignDialogDelay();
  static void OpenSignDialog();
  static void OpenDailyTaskDialog();

  // The economy test panels the dialogs' "btnTest" opens (test mode only). While a panel is
  // not given, its dialog's test button stays hidden.
  struct TestPanels {
    std::function<void()> openSignTest;
    std::function<void()> openDailyTaskTest;
  };
  static inline Orvane::SessionValue<TestPanels> testPanels{};
};
