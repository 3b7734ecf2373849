/*
 * Fills a test panel with rows that change the scratch cards' state through ScrapePresenter, below
 * the balance and ad rows borrowed from the redeem test panel. The panel keeps no key count
 * itself: a typed number passes ParseKeyCount first, while the preset buttons hand over their
 * fixed counts directly.
 */
#include "redeem_side/ScrapeTestModeDialog.h"

#include <string>

#include "redeem/RedeemConfig.h"
#include "redeem/XRedeemHelper.h"
#include "redeem/XRedeemTestModeDialog.h"
#include "redeem_side/ScrapeHelper.h"
#include "redeem_side/ScrapePresenter.h"
#include "ui/Text.h"

ScrapeTestModeDialog::ScrapeTestModeDialog() : TestPanelX<ScrapeTestModeDialog>(XRedeemHelper::commonPkg) {}

std::optional<int> ScrapeTestModeDialog::ParseKeyCount(std::string_view text) {
  const std::optional<int> n = XRedeemTestModeDialog::ParseInteger(text);
  // Both ends are accepted: 0 and kMaxKeys pass, -1 and kMaxKeys + 1 give nothing.
  if (!n || *n < 0 || *n > ScrapeData::kMaxKeys) return std::nullopt;
  return n;
}

void ScrapeTestModeDialog::AddRows() {
  XRedeemTestModeDialog::AddBalanceRows(*this, GameOutType::Diamond);
  XRedeemTestModeDialog::AddBalanceRows(*this, GameOutType::Gold);
  XRedeemTestModeDialog::AddAdRows(*this);

  AddLine("===========V6刮卡系统===========");
  ui::TextInput* input = AddTestInput("输入刮卡钥匙=");
  // The handler keeps a Ref, so it can find the field gone and do nothing.
  ui::Ref<ui::TextInput> ref(input);
  auto apply = [ref] {
    ui::TextInput* in = ref.get();
    if (in == nullptr) return;
    const std::optional<int> n = ParseKeyCount(in->text());
    if (!n) return;
    ScrapePresenter::Instance().SetKey(*n);
    // Emptied because leaving the field after a submit runs this same handler, which would
    // otherwise apply the number twice.
    in->SetText("");
  };
  input->onSubmit().Add(apply);
  input->onFocusOut().Add(apply);
  for (int n : kKeyCounts) {
    AddTestBtn("刮卡钥匙=" + std::to_string(n), [n] { ScrapePresenter::Instance().SetKey(n); });
  }
  for (int n : kKeyCounts) {
    AddTestBtn("刮卡钥匙 +" + std::to_string(n), [n] { ScrapePresenter::Instance().AddKey(n, true); });
  }
  AddTestBtn("清除CD", [] { ScrapePresenter::Instance().Test_ClearCD(); });
  AddTestBtn("清除钥匙数据", [] { ScrapePresenter::Instance().ClearData(); });
  AddTestBtn(
      "打开刮卡弹窗", [] { ScrapeHelper::OpenScrape(); }, true);
}
