/*
 * Shows a finger and a cut-out over the skin-chip button after a short delay, then waits for a tap
 * on that button. The handler sits on a button the dialog does not own, so both the tap and OnExit
 * take it off again.
 */
#include "redeem_side/SkinChipGuideDialog.h"

#include "framework/SPlayer.h"
#include "framework/tw.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/SkinChipEventTrack.h"
#include "redeem_side/SkinChipInitMgr.h"
#include "redeem_side/SkinChipPresenter.h"
#include "ui/Component.h"

void SkinChipGuideDialog::OnInit() { SetContentWith(XRedeemHelper::commonPkg, "皮肤兑换-指引界面", FixMode::Full); }

void SkinChipGuideDialog::OnEnter() {
  SkinChipEventTrack::ShowGuide(9001);
  ui::Component* content = contentPane();
  // Opaque but hidden until Point runs, which reverses both so that touches reach the button.
  content->SetOpaque(true);
  content->SetVisible(false);
  Orvane::tw::RunTween(content, Orvane::tw::Callback(kShowDelay, [this] { Point(); }));
}

void SkinChipGuideDialog::Point() {
  ui::Component* content = contentPane();
  ui::Object* btn = SkinChipInitMgr::BtnSkinChip();
  content->SetVisible(true);
  content->SetOpaque(false);
  if (ui::Graph* layer = modalLayer()) layer->SetVisible(false);
  if (btn == nullptr) return;
  const ui::Vec2 half{btn->width() / 2.f, btn->height() / 2.f};
  const ui::Vec2 centre = content->GlobalToLocal(btn->LocalToGlobal(half));
  // The finger goes to the button's lower right corner: a 100 x 80 button centred at (300, 500)
  // puts it at (350, 540), and the area below becomes 100 x 100 at (250, 450).
  if (ui::Object* finger = content->GetChild("finger")) finger->SetXY(centre.x + half.x, centre.y + half.y);
  if (ui::Object* area = content->GetChildByPath("mask.area")) {
    area->SetSize(btn->width(), btn->height() + 20.f);
    area->SetXY(centre.x - area->width() / 2.f, centre.y - area->height() / 2.f);
  }
  _listened = btn;
  _clickId = btn->onClick().Add([this] { OnButtonTapped(); });
}

void SkinChipGuideDialog::OnButtonTapped() {
  SkinChipEventTrack::ShowGuide(9002);
  SkinChipPresenter::Instance().set_guideId(1);
  if (ui::Object* btn = _listened.get()) btn->onClick().Remove(_clickId);
  _listened = nullptr;
  Close();
}

void SkinChipGuideDialog::OnExit() {
  if (ui::Object* btn = _listened.get()) btn->onClick().Remove(_clickId);
  _listened = nullptr;
}
