/*
 * Shows how far the gold is from its target, and runs a guide that leads the player to that screen
 * in two steps. On entering, the guide marks the redeem button and listens for its click; the
 * click hides the finger, and 0.4 s later the guide looks for the open home and marks its first
 * row. A click there opens the double dialog and closes the guide. When no button or no home with
 * items is found, the guide closes early. OnClose records the guide as ended whatever step it
 * reached, and removes the click handlers whose ids it kept.
 */
#include "redeem/DoubleGuideDialog.h"

#include <cmath>
#include <stdexcept>

#include "engine/Log.h"
#include "framework/SUiKitExtend.h"
#include "framework/tw.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/RedeemGuideSeams.h"
#include "redeem/RedeemHomeLookup.h"
#include "redeem/RedeemScreens.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemDialogV6.h"
#include "ui/Event.h"
#include "ui/List.h"
#include "ui/Stage.h"
#include "ui/Text.h"

// [SECTION] Double dialog

void DoubleRedeemDialog::InitData(const Orvane::Args& args) { _entry = TryGetArgs<RedeemShowEntry>(args, 0, {}); }

void DoubleRedeemDialog::OnInit() {
  ui::Package::AddPackage("ui/Main");  // the gold coin of the bar
  SetContentWith("XRedeemV6", "双提现档位弹窗", FixMode::Center);
}

void DoubleRedeemDialog::OnEnter() {
  auto* barNode = names()["barNode"].asCom();
  auto* title = names()["barNode"]["title"].asTextField();
  auto* bar = names()["barNode"]["progressBar"].asProgress();
  // All three nodes are checked before their first use, so a changed page item fails with a
  // message that names them rather than on a null pointer.
  if (barNode == nullptr || title == nullptr || bar == nullptr) {
    throw std::logic_error(
        "DoubleRedeemDialog: the page needs \"barNode\" with a text \"title\" and a bar \"progressBar\" "
        "(check the XRedeemV6 package item)");
  }
  barNode->SetIcon(XRedeemHelper::configAdapter().GetRewardTypeIcon(GameOutType::Gold));
  title->SetVar("count", _entry.curStr2);
  title->SetVar("maxCount", _entry.targetStr2);
  title->FlushVars();
  // The entry holds a fraction and the bar takes a percentage: 0.4 sets 40.
  bar->SetValue(_entry.progress2 * 100);
  RedeemEventTrack::DoubleFirstEnough();
}

void DoubleRedeemDialog::InitTouchListener() {
  AddButtonClick("node.btnClose", [this] { Close(); });
  AddButtonClick("node.btnOk", [this] { Close(); });
}

// [SECTION] Double guide

void DoubleGuideDialog::OnInit() {
  SetSortingOrder(100);
  SetContentWith(XRedeemHelper::commonPkg, "指引页面", FixMode::Full);
}

void DoubleGuideDialog::OnEnter() {
  RemoveModalLayer();
  _finger = names()["finger"].asObject();
  _maskSprite = names()["maskLayer"]["maskSprite"].asObject();
  if (!_finger.alive() || !_maskSprite.alive()) {
    throw std::logic_error(
        "DoubleGuideDialog: the guide page needs \"finger\" and \"maskLayer.maskSprite\" (check the XCommon "
        "package item)");
  }
  names()["tips"].SetVisible(false);
  names()["maskLayer"].SetVisible(true);
  _finger->SetVisible(true);
  ui::Object* btn = RedeemGuideSeams::redeemButton();
  // This exit comes before any handler is added, so the handler id is still 0 and OnClose has
  // nothing to remove from the button.
  if (btn == nullptr) {
    engine::Log::Warning("DoubleGuideDialog: no redeem button to point at; the guide closes");
    Close();
    return;
  }
  SetFingerMask(btn, 0);
  RedeemEventTrack::GuideDouble();
  // Runs before the button's own action (handlers with the event context come first), which
  // opens the home as usual.
  _redeemBtn = btn;
  // The callback holds a weak-style check rather than `this`: a click that comes after the dialog
  // is gone or closed does nothing.
  ui::Ref<DoubleGuideDialog> self(this);
  _redeemBtnHandler = btn->onClick().Add(ui::EventListener::Handler([self](ui::EventContext&) {
    if (DoubleGuideDialog* d = self.get(); d != nullptr && d->isOpen()) d->SecondStep();
  }));
}

// The cut-out takes the target's size and centre. Near either edge of the screen (within
// 250) the finger sits on the centre, moved left by `offset`; elsewhere it faces right and
// sits right of the centre by the target's width plus `offset`.
void PlaceGuideMaskAndFinger(ui::Object* target, ui::Object* mask, ui::Object* finger, float offset,
                             bool mirrorAtEdges) {
  ui::Root* root = ui::Root::inst();
  // The target's centre is converted three times because three spaces are involved: the root for
  // the edge test, the mask's parent and the finger's parent for the two positions.
  const ui::Vec2 onRoot = Orvane::SUiKitExtend::ConvertToTargetXY(target, root, 0.5f, 0.5f);
  // The absolute scale keeps the size positive for a mirrored target: width 200 at scale -0.5
  // gives 100.
  const float w = target->width() * std::abs(target->scaleX());
  mask->SetSize(w, target->height() * std::abs(target->scaleY()));
  const ui::Vec2 pm = Orvane::SUiKitExtend::ConvertToTargetXY(target, mask->parent(), 0.5f, 0.5f);
  // Half the size turns the centre into a corner position: centre (300, 200) with a 100 by 60 mask
  // gives (250, 170).
  mask->SetXY(pm.x - mask->width() / 2, pm.y - mask->height() / 2);
  ui::Vec2 pf = Orvane::SUiKitExtend::ConvertToTargetXY(target, finger->parent(), 0.5f, 0.5f);
  // Both comparisons are strict: on a root 1080 wide, a centre at 249 or 831 is near an edge,
  // while 250 and 830 are not.
  if (onRoot.x < 250 || onRoot.x > root->width() - 250) {
    // Negating the absolute value keeps the finger mirrored when this runs again; negating the
    // plain scale would flip it back.
    if (mirrorAtEdges) finger->SetScale(-std::abs(finger->scaleX()), finger->scaleY());
    pf.x -= offset;
  } else {
    finger->SetScale(std::abs(finger->scaleX()), finger->scaleY());
    pf.x += w + offset;
  }
  finger->SetXY(pf.x - finger->width() / 2, pf.y - finger->height() / 2);
}

void DoubleGuideDialog::SetFingerMask(ui::Object* target, float offset) {
  _target = target;
  PlaceGuideMaskAndFinger(target, _maskSprite.get(), _finger.get(), offset, false);
}

void DoubleGuideDialog::SecondStep() {
  // Further clicks on the redeem button stop here; otherwise each would start another delay and
  // add another handler to the first item.
  if (_secondStep) return;
  _secondStep = true;
  _finger->SetAlpha(0.f);
  // Moves the cut-out far away while the home opens. SetFingerMask brings it back, but the
  // finger's alpha has to be restored separately.
  _maskSprite->SetXY(10000, 10000);
  ui::Ref<DoubleGuideDialog> self(this);
  Orvane::tw::RunTween(this, Orvane::tw::Callback(0.4f, [self] {
                         if (DoubleGuideDialog* d = self.get(); d != nullptr && d->isOpen()) d->PointAtFirstItem();
                       }));
}

void DoubleGuideDialog::PointAtFirstItem() {
  const bool v6 = XRedeemPresenter::Instance().xRedeemVersion() == 6;
  // Layout 6 looks for its own home, every other layout for the layout-3 home. Layouts 1, 2
  // and 5 have no such home open: the guide ends here rather than pointing at nothing.
  Orvane::SDialog* home =
      v6 ? static_cast<Orvane::SDialog*>(Orvane::SDialogManager::instance().GetDialog<XRedeemDialogV6>())
         : RedeemHomeLookup::OpenDialogNamed("XRedeemDialogV3");
  ui::List* list = nullptr;
  // A child of another type casts to null, so it takes the same exit as a missing or empty list.
  if (home != nullptr && home->isOpen() && home->contentPane() != nullptr)
    list = dynamic_cast<ui::List*>(home->contentPane()->GetChild("list"));
  if (list == nullptr || list->numChildren() == 0) {
    engine::Log::Warning("DoubleGuideDialog: no redeem home with items is open; the guide ends");
    Close();
    return;
  }
  ui::Object* item = list->GetChildAt(0);
  // The first row is the Double item: it has the lowest index.
  RedeemShowEntry entry;
  if (auto* row = dynamic_cast<XRedeemItemV6*>(item)) {
    entry = row->RedeemEntry();
  } else {
    // Other row types give no entry here, so the presenter's first one stands in, which relies on
    // the list showing its rows in the presenter's order.
    const auto rows = XRedeemPresenter::Instance().GetRedeemShowList();
    if (!rows.empty()) entry = rows.front();
  }
  _finger->SetAlpha(1.f);
  // The negative offset pulls the finger back over a wide row: away from the edges, a width of
  // 1000 puts it exactly on the row's centre.
  SetFingerMask(item, -1000);
  _item = item;
  ui::Ref<DoubleGuideDialog> self(this);
  // The entry is captured by value, since the local is gone by the time the click comes.
  auto action = [self, entry] {
    if (DoubleGuideDialog* d = self.get(); d != nullptr) d->OpenDoubleAndClose(entry);
  };
  _itemHandler = item->onClick().Add(ui::EventListener::Callback(action));
  if (auto* row = dynamic_cast<XRedeemItemV6*>(item); row != nullptr && v6 && row->btnApply() != nullptr) {
    // Until the home rebuilds its list, the first row's apply button opens the double dialog.
    row->btnApply()->onClick().Clear();
    // OnClose does not remove this handler, so it looks the guide up at each click and still opens
    // the dialog when there is no guide left to close.
    row->btnApply()->onClick().Add(ui::EventListener::Callback([entry] {
      DoubleRedeemDialog::OpenDialogWith(entry);
      if (auto* guide = Orvane::SDialogManager::instance().GetDialog<DoubleGuideDialog>()) guide->Close();
    }));
  }
}

void DoubleGuideDialog::OpenDoubleAndClose(const RedeemShowEntry& entry) {
  // The dialog opens before the guide closes because `entry` refers to the click callback's own
  // copy, and OnClose removes that callback.
  DoubleRedeemDialog::OpenDialogWith(entry);
  Close();
}

void DoubleGuideDialog::OnClose() {
  RedeemEventTrack::ClickDouble(1);
  XRedeemPresenter::Instance().set_DoubleGuideEnd(true);
  RedeemGuideSeams::stopCheckDoubleGuide();
  // An id of 0 means that no handler was added. Each removal needs a live object and a nonzero id,
  // and clearing the id afterwards prevents a second removal.
  if (ui::Object* btn = _redeemBtn.get(); btn != nullptr && _redeemBtnHandler != 0)
    btn->onClick().Remove(_redeemBtnHandler);
  _redeemBtnHandler = 0;
  if (ui::Object* item = _item.get(); item != nullptr && _itemHandler != 0) item->onClick().Remove(_itemHandler);
  _itemHandler = 0;
}

// [SECTION] Opening by name

void RedeemScreens::OpenDoubleGuideDialog() { DoubleGuideDialog::OpenDialog(); }
