#pragma once

// The economy's test panels of test builds: sign-in, daily tasks and badges. Each resets or
// sets the state behind its feature through the owning presenter's operations (which store
// their records); outside test mode they build no rows.

#include "redeem/TestPanel.h"

namespace EconomyTest {
// The package that authors the panels' components.
inline constexpr const char* kTestPkg = "Test";
// The first line of the sign-in and daily-task panels.
inline constexpr const char* kGameLine = "===========游戏相关功能===========";
}  // namespace EconomyTest

// Opened from the sign-in dialog's test button.
class SignTestDialog : public TestPanelX<SignTestDialog> {
 public:
  SignTestDialog() : TestPanelX(EconomyTest::kTestPkg) {}
  static SignTestDialog* Open() { return OpenDialog(); }
  using Orvane::SDialog::Open;  // the manager's opening call stays reachable

 protected:
  void AddRows() override;
};

// Opened from the daily-task dialog's test button.
class DailyTaskTestDialog : public TestPanelX<DailyTaskTestDialog> {
 public:
  DailyTaskTestDialog() : TestPanelX(EconomyTest::kTestPkg) {}
  static DailyTaskTestDialog* Open() { return OpenDialog(); }
  using Orvane::SDialog::Open;  // the manager's opening call stays reachable

 protected:
  void AddRows() override;
};

// Opened from the badge dialog's "test" button. No row closes it.
class Dialog_BadgeTest : public TestPanelX<Dialog_BadgeTest> {
 public:
  Dialog_BadgeTest() : TestPanelX(EconomyTest::kTestPkg) {}
  static Dialog_BadgeTest* Open() { return OpenDialog(); }
  using Orvane::SDialog::Open;  // the manager's opening call stays reachable

  // The first line: play day, balances, online seconds and levels passed.
  static std::string StatusLine();
  // Play day 1, both balances and both counters at 0, every badge locked, then the checks of
  // that day; the collection is no longer over.
  static void ResetBadgesAndData();

 protected:
  void AddRows() override;

 private:
  void AddBalanceRows(bool gold);
};
