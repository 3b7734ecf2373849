/*
 * Runs the guide as a loop: ShowGuide asks PlaceOf for a step's control and rectangle, hangs a
 * click handler on that control and places the finger, ShowTips adds highlight and bubble 0.2
 * seconds later, and the tap lands in ClickToNextGuide, which shows the next step or closes the
 * dialog. Touches are blocked between steps, and one timer, driven by the player's update
 * listener, runs the delays. The lookups at the top find open screens by name. The gift dialog at
 * the end pays its diamonds when it closes.
 */
#include "redeem/RedeemGuideDialog.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/SPlayer.h"
#include "framework/SUiKitExtend.h"
#include "framework/Util.h"
#include "framework/tw.h"
#include "redeem/RedeemDialogSeams.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/RedeemGuideSeams.h"
#include "redeem/RedeemHomeLookup.h"
#include "redeem/RedeemScreens.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemDialogV6.h"
#include "redeem/XRedeemGuideId.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "ui/Controller.h"
#include "ui/Event.h"
#include "ui/Package.h"
#include "ui/Stage.h"

// [SECTION] Finding the screens the steps point into

Orvane::SDialog* RedeemHomeLookup::OpenDialogNamed(std::string_view typeName) {
  // Searches the direct children of the root and takes the first that is open, not disposed and
  // has this name, so a closed dialog still on the root is passed over. Null stands for both no
  // root and no match.
  ui::Root* root = ui::Root::inst();
  if (root == nullptr) return nullptr;
  for (int i = 0; i < root->numChildren(); ++i) {
    auto* dialog = dynamic_cast<Orvane::SDialog*>(root->GetChildAt(i));
    if (dialog != nullptr && dialog->isOpen() && !dialog->isDisposed() && dialog->name() == typeName) return dialog;
  }
  return nullptr;
}

Orvane::SDialog* RedeemHomeLookup::CurrentHome() {
  // The order matters if two homes are open at once: the earlier name wins.
  for (const char* name : {"XRedeemDialog", "XRedeemDialogV2", "XRedeemDialogV3", "XRedeemDialogV6"}) {
    if (Orvane::SDialog* home = OpenDialogNamed(name)) return home;
  }
  return nullptr;
}

namespace {

bool IsV3Road(int version) { return version == 3 || version == 6; }

// Accepts a null dialog, so PlaceOf can pass in a failed lookup unchecked; the null then travels
// on as the target and ends the guide in ShowGuide.
ui::Object* ChildOf(Orvane::SDialog* dialog, const char* path) {
  ui::Component* content = dialog != nullptr ? dialog->contentPane() : nullptr;
  return content != nullptr ? content->GetChildByPath(path) : nullptr;
}

// The key carries the control's own slot number, so a lock holds back repeated taps on that
// control without affecting another one.
std::string LockKey(const ui::Object* target) { return "CheckClick-" + std::to_string(target->refSlot()); }

ui::Vec2 Centre(const ui::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

void SetCentre(ui::Object* obj, ui::Vec2 c) {
  if (obj != nullptr) obj->SetXY(c.x - obj->width() / 2, c.y - obj->height() / 2);
}

}  // namespace

// [SECTION] Guide dialog

float RedeemGuideDialog::OpenDelay(int step, int layoutVersion) {
  // A step not listed returns 0, which makes OnEnter show it at once. The wait applies just to the
  // step given at opening; ClickToNextGuide moves between steps without it.
  switch (step) {
    case 3003: return layoutVersion == 6 ? 1.3f : 0.75f;
    case 2001:
    case 2002:
    case 3002:
    case 3004: return 0.75f;
    default: return 0.f;
  }
}

void RedeemGuideDialog::InitData(const Orvane::Args& args) { _initGuideId = TryGetArgs<int>(args, 0, 0); }

void RedeemGuideDialog::OnInit() {
  SetTouchable(false);
  SetSortingOrder(100);
  SetContentWith(XRedeemHelper::commonPkg, "指引页面", FixMode::Full);
}

void RedeemGuideDialog::DoShowAnimation() {
  SetAlpha(0.f);
  TweenFade(1.f, 0.4f);
}

void RedeemGuideDialog::DoHideAnimation() {
  TweenFade(0.f, 0.2f).OnComplete([this] { OnCloseAnimationFinish(); });
}

void RedeemGuideDialog::OnEnter() {
  _version = XRedeemPresenter::Instance().xRedeemVersion();
  _maskLayer = names()["maskLayer"].asObject();
  _maskSprite = names()["maskLayer"]["maskSprite"].asObject();
  _finger = names()["finger"].asObject();
  _tips = names()["tips"].asCom();
  // Checked once here, because ShowGuide and ShowTips use these references later without testing
  // them.
  if (!_maskLayer.alive() || !_maskSprite.alive() || !_finger.alive() || !_tips.alive()) {
    throw std::logic_error(
        "RedeemGuideDialog: the guide page needs \"maskLayer\" with \"maskSprite\", \"finger\" and \"tips\" "
        "(check the XCommon package item)");
  }
  // Until the first step is placed, the page shows nothing and the modal layer takes the taps;
  // otherwise the player could press controls below during the opening delay. ShowGuide lets
  // touches through again.
  HideStep();
  BlockTouches(true);
  Orvane::SPlayer::listener().OnUpdate(this,
                                       [this] { _timer.Update(engine::Engine::Current().GetTime().deltaTime()); });

  // 0 means that no step was given, so the guide starts at gid1001. The result is written back,
  // and initGuideId() then reports the real starting step.
  const int step = _initGuideId == 0 ? XRedeemGuideId::gid1001 : _initGuideId;
  _initGuideId = step;
  const float delay = OpenDelay(step, _version);
  if (delay <= 0.f) {
    ShowGuide(step);
  } else {
    _timer.SetTimer(
        delay, [this, step] { ShowGuide(step); }, std::string("GotoNextGuide"), 1);
  }
}

void RedeemGuideDialog::OnClose() {
  Detach();
  _timer.Clear();
}

void RedeemGuideDialog::BlockTouches(bool block) {
  if (ui::Graph* layer = modalLayer()) layer->SetTouchable(block);
}

void RedeemGuideDialog::HideStep() {
  if (ui::Object* f = _finger.get()) f->SetVisible(false);
  if (ui::Object* m = _maskLayer.get()) m->SetVisible(false);
  if (ui::Component* t = _tips.get()) {
    t->SetVisible(false);
    t->SetAlpha(0.f);
  }
  SetTouchable(false);
  if (ui::Component* content = contentPane()) content->SetOpaque(false);
}

// Removes the handler through the control it was added to, so it has to run before _target points
// elsewhere. Clearing _target also makes stepShown() false and lets a pending ShowTips drop out.
// Calling it twice does no harm, as the id is 0 by then.
void RedeemGuideDialog::Detach() {
  if (ui::Object* t = _target.get(); t != nullptr && _handlerId != 0) t->onClick().Remove(_handlerId);
  _target.Reset();
  _handlerId = 0;
}

// Converts two opposite corners and sorts them, so a mirrored control still gives a positive size:
// corners (300, 100) and (200, 160) become x 200, y 100, width 100, height 60.
ui::Rect RedeemGuideDialog::RectIn(const ui::Object* obj) const {
  ui::Component* content = contentPane();
  const ui::Vec2 a = Orvane::SUiKitExtend::ConvertToTargetXY(obj, content, 0.f, 0.f);
  const ui::Vec2 b = Orvane::SUiKitExtend::ConvertToTargetXY(obj, content, 1.f, 1.f);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Decides separately what takes the tap (target) and what is lit up (rect), since some steps use
// different objects for the two. A screen that is not open, or an unknown step, leaves target
// null, and ShowGuide closes the guide on that.
RedeemGuideDialog::Place RedeemGuideDialog::PlaceOf(int step) {
  Place p;
  Orvane::SDialog* home = RedeemHomeLookup::CurrentHome();
  auto* home6 = dynamic_cast<XRedeemDialogV6*>(home);
  ui::Component* content = contentPane();
  auto plain = [&](ui::Object* target, float margin) {
    p.target = target;
    if (target != nullptr) p.rect = RectIn(target);
    p.margin = margin;
  };
  switch (step) {
    case XRedeemGuideId::gid1001: {
      ui::Object* btn = RedeemGuideSeams::redeemButton();
      ui::Object* end = RedeemGuideSeams::endNode();
      p.target = btn;
      p.margin = 30;
      if (btn != nullptr && end != nullptr) {
        const ui::Vec2 corner = Orvane::SUiKitExtend::ConvertToTargetXY(end, content, 0.f, 0.f);
        // The tap is taken on the button, but the rectangle starts at the end node's corner and
        // has the button's scaled size: a button 100 wide at scale 0.8 gives a width of 80.
        p.rect = {corner.x, corner.y, btn->width() * btn->scaleX(), btn->height() * btn->scaleY()};
      }
      break;
    }
    case XRedeemGuideId::gid2001: plain(ChildOf(home, "gameList"), 0); break;
    case XRedeemGuideId::gid2002: plain(ChildOf(home, "guide2"), 0); break;
    case XRedeemGuideId::gid2003:
      plain(ChildOf(RedeemHomeLookup::OpenDialogNamed("XRedeemDialog"), "guide3"), 0);
      break;
    case XRedeemGuideId::gid2004: plain(ChildOf(home, "btnBack"), 20); break;
    case XRedeemGuideId::gid2005:
    case XRedeemGuideId::gidV3_3006:
      p.target = content;
      // A rectangle of 1 by 1 in the middle gives finger and bubble a place, while the whole
      // content takes the tap.
      if (content != nullptr) p.rect = {content->width() / 2, content->height() / 2, 1, 1};
      break;
    case XRedeemGuideId::gidV3_3002: {
      ui::Object* open = home6 != nullptr ? home6->btnDailyOpen() : ChildOf(home, "dailyBox.btnOpen");
      ui::Object* box = home6 != nullptr ? home6->dailyBox() : ChildOf(home, "dailyBox");
      p.target = open;
      p.margin = 20;
      // The whole box is lit up, though just its open button moves the guide on; ShowGuide puts
      // the finger back on that button.
      if (box != nullptr) p.rect = RectIn(box);
      break;
    }
    case XRedeemGuideId::gidV3_3003: {
      ui::Object* claim = nullptr;
      if (_version == 6) {
        if (auto* popup = Orvane::SDialogManager::instance().GetDialog<DailyRewardDialogV6>();
            popup != nullptr && popup->isOpen())
          claim = popup->btnClaim();
      } else {
        Orvane::SDialog* popup = RedeemHomeLookup::OpenDialogNamed("DailyRewardDialogV3");
        claim = ChildOf(popup, "node.btnClaim");
        if (claim == nullptr) claim = ChildOf(popup, "btnClaim");
      }
      plain(claim, 10);
      break;
    }
    case XRedeemGuideId::gidV3_3004: plain(ChildOf(home, "guide"), 0); break;
    case XRedeemGuideId::gidV3_3005: {
      plain(home6 != nullptr ? home6->btnBack() : ChildOf(home, "btnBack"), 0);
      // Shifted by 26 but widened by 50, so the frame reaches 26 past the left and top edges and
      // 24 past the right and bottom: (100, 40, 80, 60) becomes (74, 14, 130, 110).
      p.rect = {p.rect.x - 26, p.rect.y - 26, p.rect.width + 50, p.rect.height + 50};
      break;
    }
    default: break;
  }
  return p;
}

void RedeemGuideDialog::ShowGuide(int step) {
  if (step == _guideId) return;
  if (Orvane::Util::IsLog) Orvane::Util::LogDebugValues("ShowGuide", "guideId:" + std::to_string(step));
  const Place place = PlaceOf(step);
  if (place.target == nullptr) {
    // The screen this step points into is not open (a home closed under the guide, or a
    // layout whose screen is not part of the game): the guide ends here and the stored step
    // stays, so the next opening starts from it.
    engine::Log::Warning("RedeemGuideDialog: nothing to point at for step " + std::to_string(step) +
                         "; the guide closes");
    Close();
    return;
  }
  // Set once the target is known, so a step that could not be shown never counts as the current
  // one.
  _guideId = step;
  ui::Object* finger = _finger.get();
  finger->SetVisible(true);
  finger->SetSkew(0, 0);
  // Undoes the mirroring that gid1001 may have left on the finger.
  finger->SetScale(std::abs(finger->scaleX()), finger->scaleY());
  BlockTouches(false);
  // The last two steps take a tap anywhere on the guide itself.
  const bool whole = place.target == contentPane();
  SetTouchable(whole);
  contentPane()->SetOpaque(whole);

  // A lock left on this control would swallow the first tap of the new step, so it is lifted.
  // Detach has to come before the assignment, because it needs the old control to take the old
  // handler off.
  _timer.RemoveTimer(LockKey(place.target));
  Detach();
  _target = place.target;
  ui::Ref<RedeemGuideDialog> self(this);
  _handlerId = place.target->onClick().Add(ui::EventListener::Handler([self, step](ui::EventContext&) {
    if (RedeemGuideDialog* d = self.get(); d != nullptr && d->isOpen()) d->ClickToNextGuide(step);
  }));
  RedeemEventTrack::ShowGuide(step);

  const ui::Rect& r = place.rect;
  _maskLayer->SetVisible(true);
  ui::Object* mask = _maskSprite.get();
  // The margin is added once to each dimension and the mask is then centred, so half of it shows
  // on each side: 200 by 80 with margin 30 gives 230 by 110, 15 beyond each edge.
  mask->SetSize(r.width + place.margin, r.height + place.margin);
  SetCentre(mask, Centre(r));
  mask->SetVisible(false);
  _tips->SetAlpha(0.f);
  SetCentre(finger, Centre(r));
  if (step == XRedeemGuideId::gid1001) {
    finger->SetY(finger->y() + 50);
    const ui::Vec2 c = Orvane::SUiKitExtend::ConvertToTargetXY(place.target, ui::Root::inst(), 0.5f, 0.5f);
    // Mirrors the finger near the right edge: with a root 1080 wide, a button centred beyond x 830
    // gets the flipped one.
    if (c.x > ui::Root::inst()->width() - 250) finger->SetScale(-std::abs(finger->scaleX()), finger->scaleY());
  } else if (step == XRedeemGuideId::gid2001 && _version == 2) {
    if (auto* games = dynamic_cast<ui::Component*>(place.target); games != nullptr && games->numChildren() > 0)
      SetCentre(finger, Centre(RectIn(games->GetChildAt(0))));
  } else if (step == XRedeemGuideId::gidV3_3002) {
    SetCentre(finger, Centre(RectIn(place.target)));
  }
  _timer.SetTimer(
      0.2f, [this, step, r] { ShowTips(step, r); }, std::string("ShowTips"), 1);
}

void RedeemGuideDialog::ShowTips(int step, ui::Rect r) {
  // A tap within the 0.2 seconds may have moved the guide on or closed it, and the bubble of the
  // old step must not appear then.
  if (step != _guideId || !_target.alive()) return;
  ui::Component* tips = _tips.get();
  ui::Component* content = contentPane();
  _maskSprite->SetVisible(true);
  tips->SetVisible(true);
  Orvane::tw::RunTween(tips, Orvane::tw::AlphaTo(0.2f, 1.f, Orvane::tw::Ease::Linear));
  if (ui::Controller* c = tips->GetController("guide")) c->SetSelectedPage(std::to_string(step));
  const ui::Vec2 c = Centre(r);
  // Leaves a gap of 50 above the rectangle. With r at y 600 and height 100 and a bubble 120 high,
  // the centre lands at 650 - 160 = 490, so the bubble spans 430 to 550.
  SetCentre(tips, {c.x, c.y - (50 + r.height / 2 + tips->height() / 2)});
  // A bubble past the right edge is centred on the page, not merely pushed back. The left edge is
  // checked second, so a bubble wider than the page starts at 0.
  if (content->width() <= tips->x() + tips->width()) tips->SetX((content->width() - tips->width()) / 2);
  if (tips->x() < 0) tips->SetX(0);
  switch (step) {
    case XRedeemGuideId::gid1001:
      tips->SetXY((ui::Root::inst()->width() - tips->width()) / 2, r.y + r.height + 200);
      break;
    case XRedeemGuideId::gid2001:
      if (_version == 2) {
        tips->SetXY(r.x + r.width + 30, r.y + 400);
      } else {
        tips->SetY(r.y + r.height + 100);
      }
      break;
    case XRedeemGuideId::gid2002: tips->SetY(r.y + r.height + 100); break;
    case XRedeemGuideId::gid2004: tips->SetVisible(false); break;
    default: break;
  }
}

void RedeemGuideDialog::ClickToNextGuide(int step) {
  const bool v3 = IsV3Road(_version);
  // The tap half of the milestones whose display half is in RedeemEventTrack::ShowGuide. Steps
  // without an entry here, such as gidV3_3004, report no tap.
  int milestone = 0;
  switch (step) {
    case XRedeemGuideId::gid1001: milestone = 2; break;
    case XRedeemGuideId::gidV3_3002: milestone = 4; break;
    case XRedeemGuideId::gidV3_3003: milestone = 6; break;
    case XRedeemGuideId::gidV3_3005: milestone = 9; break;
    default: break;
  }
  if (milestone != 0 && _version == 6) RedeemEventTrack::TrackGuideEventV6(milestone);
  if (milestone != 0 && _version == 3) RedeemEventTrack::TrackGuideEventV3(milestone);

  ui::Object* target = _target.get();
  if (target == nullptr) return;
  const std::string lock = LockKey(target);
  if (_timer.HasTimer(lock)) return;
  _timer.SetTimer(
      0.5f, [] {}, lock, 1);

  // Touches are blocked and the handler removed before anything else moves on, so a second quick
  // tap cannot advance the guide twice.
  BlockTouches(true);
  HideStep();
  Detach();
  const int next = XRedeemGuideId::GetNextGuideId(step, _version);
  // On the roads of layouts 3 and 6 these three steps leave the stored guideId untouched here; for
  // the rest, the step to come is stored, so a reopened guide does not repeat the one just tapped.
  const bool storedByOthers = v3 && (step == XRedeemGuideId::gid1001 || step == XRedeemGuideId::gidV3_3002 ||
                                     step == XRedeemGuideId::gidV3_3003);
  if (!storedByOthers) XRedeemPresenter::Instance().set_guideId(next);
  if (step == XRedeemGuideId::gid1001 && !v3) RedeemEventTrack::ClickRedeemIcon_Guide();
  if (step == XRedeemGuideId::gid2004) RedeemEventTrack::ClickRedeemClose_Guide();

  // These two steps end the dialog although further steps exist; showing those takes a new opening
  // of the guide, where OpenDelay applies.
  if (step == XRedeemGuideId::gid1001 || step == XRedeemGuideId::gidV3_3002) {
    Close();
  } else if (step == XRedeemGuideId::gid2005 || step == XRedeemGuideId::gidV3_3006) {
    Close();
    XRedeemHelper::configAdapter().CheckGameGuide();
  } else {
    _timer.RemoveTimer("GotoNextGuide");
    ShowGuide(next);
  }
}

// [SECTION] New-player gift

void RedeemGuideRewardDialogs::OnInit() {
  Redeem::RedeemLayoutContent::LoadCommon();
  ui::Package::AddPackage("ui/Main");  // the gem beside the amount
  SetContentWith(XRedeemHelper::commonPkg, "兑换新手奖励页面", FixMode::Center);
}

void RedeemGuideRewardDialogs::OnEnter() {
  const RedeemConfig* config = XRedeemPresenter::redeemConfig();
  // The amount is read once and kept, so the sum shown is the sum paid even if the configuration
  // changes meanwhile. Without a configuration it is 0 and no reward is added.
  _rewardDiamond = config != nullptr ? config->guideReward : 0;
  names()["m_valText"].SetText(std::string("+").append(XRedeemRewardUtil::ToDiamondString(_rewardDiamond)));
  if (ui::Object* icon = names()["diamondIcon"].asObject())
    icon->SetIcon(XRedeemHelper::configAdapter().GetRewardTypeIcon(GameOutType::Diamond));
  RedeemEventTrack::EnterRedeemNewGuide();
}

void RedeemGuideRewardDialogs::InitTouchListener() {
  // The button just closes the dialog; the payment sits in OnClose, so it does not depend on this
  // button.
  AddButtonClick("btnClaim", [this] { Close(); });
}

void RedeemGuideRewardDialogs::OnClose() {
  if (_paid) return;
  // Set before the payment, so a second OnClose on this dialog pays nothing. The guide check comes
  // last and runs even for an amount of 0, when flag and reward are already settled.
  _paid = true;
  RedeemEventTrack::GetRedeemNewGuide();
  XRedeemPresenter::Instance().set_isReceiveGuideVal(true);
  if (_rewardDiamond > 0) XRedeemRewardUtil::AddReward(GameOutType::Diamond, _rewardDiamond, true);
  if (const auto& check = RedeemDialogSeams::CheckXRedeemGuide.get()) check();
}

// [SECTION] Opening by name

void RedeemScreens::OpenRedeemGuideDialog(int guideId) { RedeemGuideDialog::OpenDialogWith(guideId); }

void RedeemScreens::OpenRedeemGuideRewardDialogs() { RedeemGuideRewardDialogs::OpenDialog(); }
