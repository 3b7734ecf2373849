#pragma once

// Toasts: a short message that pops up mid-screen on the top UI layer, drifts upward and
// fades out. At most two toasts are counted at a time; each counted toast but the first
// stops 20 units lower than the one before, and a third toast pushes out the newer of the
// two counted ones.

#include <string>
#include <vector>

#include "framework/Session.h"
#include "game/ResultCode.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

struct TipsConst {
  static inline Orvane::SessionValue<std::string> TipsPath{"ui://Commond/新通用提示"};
  static constexpr const char* TipsName = "新通用提示";
  static constexpr float TipsHeightPercent = 0.5f;
};

class BigTips : public ui::Label {
 public:
  // The code's text from the language table, or its name when the table has none.
  static BigTips* ShowTips(ResultCode code);
  // Returns the toast. Throws std::logic_error when TipsConst::TipsPath names no package item.
  static BigTips* ShowTips(const std::string& message);
  // Disposes every toast on the top UI layer; nothing without a stage or a layer.
  static void ClearBigTips();

  // The counted toasts in the order they were shown (dead ones never stay).
  static std::vector<BigTips*> countedTips();
  bool isCostCount = false;

 protected:
  void OnConstruct() override;

 private:
  void OnAddedToStage();
  // Leaves the count once; also when it leaves the stage or is disposed early, so the
  // list never holds a toast that is gone.
  void CostCount();
  static inline Orvane::SessionValue<std::vector<ui::Ref<BigTips>>> bigTipsList;
};
