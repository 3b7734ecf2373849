#pragma once

// The blind-box test panel of test builds, opened from the settings pages: the level jump,
// the lottery's counters, the skin chips and the blind box's fill and counts.

#include <cstdint>
#include <functional>
#include <string>

#include "redeem/TestPanel.h"

class BlindboxTestModeDialog : public TestPanelX<BlindboxTestModeDialog> {
 public:
  BlindboxTestModeDialog();

  static constexpr int kPercents[] = {1, 10, 20, 50, 100};
  static constexpr int kCounts[] = {1, 3, 5, 10, 100};

  // The collected amount a per cent of the target gives: the product in single precision
  // times 0.01, truncated.
  static std::int64_t CollectForPercent(std::int64_t target, int percent);
  // Jumps to the level at that place of the level table; false (with a toast) for a place
  // the table does not hold or while there is no main scene.
  static bool JumpToLevel(int index);

 protected:
  void AddRows() override;

 private:
  void AddLevelRows();
  void AddLotteryRows();
  void AddLuckyBoxRows();
  void AddSkinChipRows();
  void AddBlindboxRows();
  // An integer input applied by `apply` on submit and on focus lost; text that does not
  // parse stays.
  void AddIntegerInput(const std::string& prompt, std::function<void(int)> apply);
};
