/*
 * Fills the mystery test panel with two text lines and its buttons. The version numbers are copied
 * into the panel when the rows are built, while the progress line asks the presenter and the
 * helper again whenever its callback runs, so it follows the clear and the draws.
 */
#include "redeem_side/MysteryTestModeDialog.h"

#include <string>

#include "game/CoreDataPresenter.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemTestModeDialog.h"
#include "redeem_side/MysteryItemPresenter.h"

MysteryTestModeDialog::MysteryTestModeDialog() : TestPanelX(XRedeemHelper::commonPkg) {}

void MysteryTestModeDialog::AddRows() {
  // The version the panel opened on, as the redeem panel shows it.
  const auto& config = CoreDataPresenter::GameCoreConfig();
  _numVersion = config.version;
  _numSubVersion = config.subVersion;
  _numMinSubVersion = config.minSubVersion;
  AddLine([this] {
    return "数值版本:" + std::to_string(_numVersion) + "_" + std::to_string(_numSubVersion) + "_" +
           std::to_string(_numMinSubVersion);
  });
  AddLine([] {
    const MysteryItemPresenter& p = MysteryItemPresenter::Instance();
    return "当前总进度:" + XRedeemTestModeDialog::ShortestText(p.mysteryCurCount()) + "/" +
           XRedeemTestModeDialog::ShortestText(p.mysteryTargetCount()) +
           " Ab:" + (MysteryItemHelper::openMystery() ? "True" : "False");
  });
  AddTestBtn(
      "清除所有数据", [] { MysteryItemPresenter::Instance().test_ClearAllData(); }, true);
  // One button per count, with n captured by value: the button for 5 calls the presenter's single
  // draw five times.
  for (int n : kAddCounts) {
    AddTestBtn("增加数据+" + std::to_string(n), [n] {
      for (int i = 0; i < n; ++i) MysteryItemPresenter::Instance().test_AddRandomPropsID();
    });
  }
}
