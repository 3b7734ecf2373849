/*
 * Keeps the main screen's skin-chip button in step with money mode and the game list, and turns
 * its tap into opening the skin page. InitSkinChip stores the objects in the session's
 * ButtonState, subscribes RefreshButton to the presenters' changes and runs it once. Later calls
 * read that state, so before InitSkinChip the getters return null and a refresh does nothing.
 */
#include "redeem_side/SkinChipInitMgr.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/CoreDataPresenter.h"
#include "redeem/RedeemScreens.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/SkinChipEventTrack.h"
#include "redeem_side/SkinChipGuideDialog.h"
#include "redeem_side/SkinChipPresenter.h"
#include "ui/Component.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

namespace {

struct ButtonState {
  ui::Ref<ui::Object> btn;
  ui::Ref<ui::Object> endNode;
  ui::Ref<ui::Object> clickOwner;  // the button the tap handler was added to
  int clickId = 0;
};

ButtonState& State() { return Orvane::Session::Current().Get<ButtonState>(); }

}  // namespace

ui::Object* SkinChipInitMgr::BtnSkinChip() { return State().btn.get(); }
ui::Object* SkinChipInitMgr::EndNode() { return State().endNode.get(); }

void SkinChipInitMgr::InitSkinChip(ui::Object* btn, ui::Object* endNode) {
  ButtonState& state = State();
  // The old handler must go before clickId is overwritten below; otherwise a second call could no
  // longer find it and one tap would open the page twice.
  if (ui::Object* old = state.clickOwner.get()) old->onClick().Remove(state.clickId);
  state.btn = btn;
  state.endNode = endNode;
  state.clickOwner = btn;
  if (btn != nullptr) state.clickId = btn->onClick().Add([] { OnClickButton(); });
  // The state's address is the subscription key. Removing by it first makes a repeated call
  // replace the subscriptions instead of stacking them.
  const void* owner = &state;
  CoreDataPresenter::Instance().listener.Remove(owner);
  XRedeemPresenter::Instance().listener.Remove(owner);
  CoreDataPresenter::Instance().listener.OnAbUpdate(owner, [] { RefreshButton(); });
  XRedeemPresenter::Instance().listener.OnChooseGameChanges(owner, [] { RefreshButton(); });
  XRedeemPresenter::Instance().listener.OnMainGameChanged(owner, [] { RefreshButton(); });
  RefreshButton();
}

void SkinChipInitMgr::RefreshButton() {
  ui::Object* btn = BtnSkinChip();
  if (btn == nullptr) return;
  btn->SetVisible(CoreDataPresenter::GameAbData()->openMoney());
  auto* component = dynamic_cast<ui::Component*>(btn);
  if (component == nullptr) return;
  const std::vector<RedeemGameType> games = XRedeemPresenter::Instance().GetGameList();
  if (games.empty()) return;
  for (std::size_t i = 0; i < 3; ++i) {
    auto* loader = dynamic_cast<ui::Loader*>(component->GetChild("role_" + std::to_string(i)));
    if (loader == nullptr) continue;
    // With fewer than three games the last one fills the remaining pictures: games A and B show as
    // A, B, B. The empty list has returned above, so size() - 1 cannot wrap.
    const RedeemGameType game = games[std::min(i, games.size() - 1)];
    loader->SetURL(std::string("ui://") + XRedeemHelper::commonPkg + "/img_PF_" + RedeemGameTypeName(game));
  }
}

void SkinChipInitMgr::OnClickButton() {
  if (!CoreDataPresenter::GameAbData()->openMoney()) return;
  if (const auto& held = RedeemGuideHoldsTaps.get(); held && held()) return;
  XRedeemConfigAdapter::Track_ClickSkinChip();
  if (const auto& open = OpenSkinDialog.get()) {
    open();
    // Returning here keeps the page from being opened and tracked a second time below.
    return;
  }
  RedeemScreens::OpenSkinChipDialog(XRedeemPresenter::Instance().xRedeemVersion());
  SkinChipEventTrack::ShowSkinRedeem();
}

void SkinChipInitMgr::CheckSkinChipGuide() {
  const int layout = XRedeemPresenter::Instance().xRedeemVersion();
  if (layout == 3 || layout == 5 || layout == 6) return;
  // Nonzero once the guide's tap, or opening the layout 1 page, has set it to 1.
  if (SkinChipPresenter::Instance().guideId() != 0) return;
  if (Orvane::SDialogManager::instance().hasAnyDialog()) return;
  SkinChipGuideDialog::OpenDialog();
}
