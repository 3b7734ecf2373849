/*
 * Shows the lottery: yesterday's winning number, the ball machine, the player's slots, the number
 * chooser and the rules. OnInit finds the fixed parts; OnEnter fills them, builds the machine and
 * starts the plain entrance or, while dailyOpenTimes is 0, the draw show. In the show the winning
 * ball or a fallback timer calls OnWinBallExit, which reveals the hidden parts and lets
 * FlyDropBall carry the ball to its label. Picks are kept by LotteryPresenter, and the dialogs
 * redraw from it.
 */
#include "economy/LotteryDialog.h"

#include <algorithm>
#include <string>

#include "economy/LotteryMachine.h"
#include "economy/LotteryPresenter.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SPlayer.h"
#include "game/BigTips.h"
#include "game/MainScene.h"
#include "game/RedeemGameType.h"
#include "game/ResultCode.h"
#include "redeem/XRedeemPresenter.h"
#include "sdk/AdSdkPresenter.h"
#include "sdk/Track.h"
#include "ui/Controller.h"
#include "ui/GoWrapper.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Text.h"
#include "ui/Transition.h"
#include "ui/Tweens.h"

namespace {

LotteryPresenter& Lottery() { return LotteryPresenter::Instance(); }

void SelectPage(ui::Component* comp, const char* controller, const std::string& page) {
  if (comp == nullptr) return;
  if (ui::Controller* c = comp->GetController(controller)) c->SetSelectedPage(page);
}

// Null when comp is null or the child is not a T, so lookups can be chained, as OnInit does with
// _machineView.
template <class T>
T* Child(ui::Component* comp, std::string_view path) {
  return comp != nullptr ? dynamic_cast<T*>(comp->GetChildByPath(path)) : nullptr;
}

void SetTemplateText(ui::Object* obj, const std::string& var, const std::string& value) {
  if (auto* t = dynamic_cast<ui::TextField*>(obj)) {
    t->SetVar(var, value);
    t->FlushVars();
  }
}

}  // namespace

// [SECTION] LotteryDialog

LotteryBall* LotteryDialog::ball(int n) const { return _machine ? LotteryMachine::Ball(*_machine.get(), n) : nullptr; }

// The dialog's own key is part of the name, so that removing a timer does not hit the one of
// another LotteryDialog.
std::string LotteryDialog::TimerKey(const char* what) {
  return std::string("LotteryDialog.") + what + "." + std::to_string(ref().key());
}

void LotteryDialog::OnInit() {
  SetContentWith(kPackage, "摇奖机弹窗", FixMode::Full);
  ui::Component* content = contentPane();
  _node = Child<ui::Component>(content, "node");
  _bottom = Child<ui::Component>(content, "bottom");
  _machineView = Child<ui::Component>(content, "machine");
  // Parents are looked up before their children. Two parts are called "winBall": the one in the
  // machine drops and flies, the one in node is the label it lands on.
  _dropBall = Child<ui::Component>(_machineView.get(), "winBall");
  _winLabel = Child<ui::Component>(_node.get(), "winBall");
  _holder = Child<ui::Graph>(_machineView.get(), "holder");
  // Failing here lets later code use these parts without a check, as StartDrawShow does with _node
  // and _bottom.
  if (!_node || !_bottom || !_machineView || !_dropBall || !_winLabel || !_holder) {
    throw std::logic_error(
        "LotteryDialog: ui://Lottery/摇奖机弹窗 lacks node, bottom, machine, machine.holder, machine.winBall or "
        "node.winBall (check assets/ui/Lottery.json)");
  }
}

void LotteryDialog::OnEnter() {
  GameSdk::AdSdkPresenter::Instance().SetBannerVisible(false);
  sdk::SdkTrack::Track512Commit("lottery_show");
  if (Lottery().couponCount() > 0) Lottery().set_finishFirstGuide(true);
  _finger = Child<ui::Component>(_bottom.get(), "_finger");
  if (_finger) _finger->SetVisible(false);

  // The clamp keeps the number within the range of the balls, so a value below kLowestNum becomes
  // kLowestNum. It is set before InitMachine and StartDrawShow, which both use it.
  _winNum = std::clamp(Lottery().yesterdayWinNum(), LotteryPresenter::kLowestNum, LotteryPresenter::kHighestNum);
  UpdatePrize();
  if (auto* label = _winLabel.get()) label->SetText(std::to_string(_winNum));
  SelectPage(_node.get(), "isInvolved", Lottery().isInvolvedYesterday() ? "yes" : "no");

  // The order matters: slots must exist before their states and the finger are set, and the
  // machine before StartDrawShow looks for the winning ball.
  InitMachine();
  InitSlots();
  UpdateSlotStates();
  UpdateCouponText();
  UpdateTime();
  UpdateFinger();
  StartDrawShow();
  UpdateResultTexts();

  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] { UpdateResultTexts(); });
  Orvane::SPlayer::listener().OnSecondTick(this, [this] { UpdateTime(); });
  Lottery().listener().OnCouponCountChanged(this, [this] {
    UpdateFinger();
    UpdateCouponText();
  });
}

void LotteryDialog::UpdatePrize() {
  ui::Component* top = Child<ui::Component>(_node.get(), "top");
  if (top == nullptr) return;
  const std::optional<std::int64_t> amount = LotteryPresenter::PrizeAmount();
  // Without a main game, or without its entry of `scales`, the line shows no amount.
  top->SetVisible(amount.has_value());
  if (!amount) return;
  const auto game = XRedeemPresenter::Instance().firstSelectGame();
  if (auto* loader = Child<ui::Loader>(top, "iLoader")) {
    // The lucky-box picture of the main game, from the common package.
    if (ui::Package::GetByName("Common") == nullptr) ui::Package::AddPackage("ui/Common");
    loader->SetURL(std::string("ui://Common/礼盒-货币") + RedeemGameTypeName(game));
  }
  if (auto* text = Child<ui::TextField>(top, "rewardText")) text->SetText(std::string("x").append(std::to_string(*amount)));
}

void LotteryDialog::UpdateResultTexts() {
  SetTemplateText(Child<ui::Object>(_node.get(), "DidntGuessText"), "string",
                  Orvane::LanguageMgr::GetLanguageText("DidntGuessKey"));
  SetTemplateText(Child<ui::Object>(_node.get(), "NotInvolvedText"), "string",
                  Orvane::LanguageMgr::GetLanguageText("NotInvolvedKey"));
}

// Without a machine the dialog still works: ball() returns null and the fallback timer leads to
// the reveal.
void LotteryDialog::InitMachine() {
  _machine = LotteryMachine::Create({kMachineWorldX, 0.f}, _winNum);
  if (!_machine) {
    engine::Log::Error("LotteryDialog: the machine template " + std::string(MainScene::kLotteryMachinePath) +
                       " did not build; the dialog shows no machine");
    return;
  }
  ui::GoWrapper::Wrap(*_holder.get(), _machine.get(), kMachineScale);
}

void LotteryDialog::InitSlots() {
  _slots.clear();
  for (int i = 1; i <= kSlots; ++i) {
    auto* slot = Child<ui::Button>(_bottom.get(), "item" + std::to_string(i));
    // A missing button still gets an empty entry, so that index i keeps matching "item" + (i + 1).
    _slots.emplace_back(slot);
    if (slot != nullptr) slot->SetTitle(std::to_string(i));
  }
}

// Picks fill the slots in order; the rest show "plus" and their own number. With the single pick
// 5, slot 0 shows 5 and slot 1 shows 2.
void LotteryDialog::UpdateSlotStates() {
  const std::vector<int> picks = Lottery().GetSelectedNumbers();
  for (size_t i = 0; i < _slots.size(); ++i) {
    ui::Button* slot = _slots[i].get();
    if (slot == nullptr) continue;
    if (i < picks.size()) {
      SelectPage(slot, "state", "normal");
      slot->SetTitle(std::to_string(picks[i]));
    } else {
      SelectPage(slot, "state", "plus");
      slot->SetTitle(std::to_string(i + 1));
    }
  }
}

void LotteryDialog::UpdateCouponText() {
  if (auto* coupons = Child<ui::Object>(_bottom.get(), "couponNode.title")) {
    coupons->SetText(std::to_string(Lottery().couponCount()));
  }
}

void LotteryDialog::UpdateTime() {
  if (auto* time = Child<ui::Object>(_node.get(), "timeText")) time->SetText(Lottery().GetNextOpenTimeStr());
}

void LotteryDialog::UpdateFinger() {
  ui::Component* finger = _finger.get();
  if (finger == nullptr) return;
  if (Lottery().couponCount() <= 0) {
    finger->SetVisible(false);
    return;
  }
  // The number of picks is also the index of the first free slot: with 2 picks the finger points
  // at _slots[2], which is item3.
  const size_t picks = Lottery().GetSelectedNumbers().size();
  if (picks >= _slots.size() || !_slots[picks]) return;  // every slot taken: it stays where it was
  ui::Button* slot = _slots[picks].get();
  finger->SetVisible(true);
  finger->SetXY(slot->x() + 100.f, slot->y() + 100.f);
  // A running animation is left alone, since coupon changes call this method again and would
  // restart it.
  if (ui::Transition* point = finger->GetTransition("point"); point != nullptr && !point->playing()) {
    point->Play(nullptr, -1);
  }
}

void LotteryDialog::StartDrawShow() {
  _drawShow = Lottery().dailyOpenTimes() == 0;
  if (!_drawShow) {
    if (ui::Transition* come = contentPane()->GetTransition("come")) come->Play();
  } else {
    _node->SetVisible(false);
    _bottom->SetVisible(false);
    // Hidden on its own although it sits inside _node: when _node is shown again, the label must
    // stay hidden until the flying ball arrives.
    _winLabel->SetVisible(false);
    if (LotteryBall* win = ball(_winNum)) {
      win->ShowWinAnim();
      win->onReachExit = [this] { OnWinBallExit(); };
    }
    // If the ball never gets there, the reveal still comes, so the player is never locked in.
    Orvane::SPlayer::timer().SetTimer(
        kExitFallback, [this] { OnWinBallExit(); }, TimerKey("exitFallback"));
  }
  // Counted after the test above, so the opening that finds 0 gets the show and the next one,
  // finding 1, gets the plain entrance.
  Lottery().set_dailyOpenTimes(Lottery().dailyOpenTimes() + 1);
}

// Called by the ball and by the fallback timer, whichever comes first; _exitRan makes a second
// call return, and isOpen stops a call that comes after closing.
void LotteryDialog::OnWinBallExit() {
  if (_exitRan || !isOpen()) return;
  _exitRan = true;
  ++_exitRuns;
  Orvane::SPlayer::timer().RemoveTimer(TimerKey("exitFallback"));
  const std::string num = std::to_string(_winNum);
  SelectPage(_dropBall.get(), "num", num);
  SelectPage(_winLabel.get(), "num", num);
  SelectPage(_dropBall.get(), "showLight", "yes");
  _dropBall->SetVisible(true);
  if (ui::Transition* appear = _machineView->GetTransition("appear")) appear->Play();
  // The timer has a key so that DestroyMachine can cancel it before the parts it shows are gone.
  Orvane::SPlayer::timer().SetTimer(
      kRevealDelay,
      [this] {
        _node->SetVisible(true);
        _bottom->SetVisible(true);
        if (ui::Transition* come = contentPane()->GetTransition("come")) {
          come->Play([this] { FlyDropBall(); });
        } else {
          FlyDropBall();
        }
      },
      TimerKey("reveal"));
}

// Runs after the entrance: move 0.4 s, grow to 2.3 in 0.25 s, shrink to the label's size in 0.3 s,
// wait 0.5 s and fade in 0.3 s, 1.75 s in all.
void LotteryDialog::FlyDropBall() {
  ui::Component* content = contentPane();
  ui::Component* drop = _dropBall.get();
  ui::Component* label = _winLabel.get();
  if (content == nullptr || drop == nullptr || label == nullptr) return;
  // The drop ball moves from the machine to the content, keeping its place on screen.
  const ui::Vec2 centre = drop->TransformPoint({drop->width() / 2.f, drop->height() / 2.f}, content);
  content->AddChild(drop);
  drop->SetPivot(0.5f, 0.5f, true);
  drop->SetXY(centre.x, centre.y);
  const ui::Vec2 target = label->TransformPoint({label->width() / 2.f, label->height() / 2.f}, content);
  ui::Tweens& tweens = ui::Stage::Current().tweens();
  // The steps below hold references and not plain pointers, because the parts can disappear while
  // the tweens run.
  ui::Ref<ui::Component> dropRef(drop), labelRef(label);
  tweens.Move(drop, target.x, target.y, 0.4f).SetEase(tween::Ease::Linear).OnComplete([dropRef, labelRef] {
    if (ui::Component* l = labelRef.get()) l->SetVisible(true);
    ui::Component* d = dropRef.get();
    if (d == nullptr) return;
    ui::Tweens& tw = ui::Stage::Current().tweens();
    tw.Scale(d, 2.3f, 2.3f, 0.25f).SetEase(tween::Ease::OutQuart).OnComplete([dropRef, labelRef] {
      ui::Component* d2 = dropRef.get();
      ui::Component* l2 = labelRef.get();
      if (d2 == nullptr) return;
      // The scale that makes the ball as wide as the label: 60 / 120 gives 0.5. Without a label or
      // a width it is 1.
      const float s = (l2 != nullptr && d2->width() > 0.f) ? l2->width() / d2->width() : 1.f;
      ui::Tweens& tw2 = ui::Stage::Current().tweens();
      tw2.Scale(d2, s, s, 0.3f).SetEase(tween::Ease::InQuart).OnComplete([dropRef] {
        if (ui::Component* d3 = dropRef.get()) {
          ui::Stage::Current().tweens().Fade(d3, 0.f, 0.3f).SetDelay(0.5f).SetEase(tween::Ease::Linear);
        }
      });
    });
  });
}

// Reacts only to a slot on the "plus" page, so a number already picked cannot be changed here.
void LotteryDialog::OnSlotClick(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _slots.size()) return;
  ui::Button* slot = _slots[static_cast<size_t>(index)].get();
  if (slot == nullptr) return;
  const ui::Controller* state = slot->GetController("state");
  if (state == nullptr || state->selectedPage() == nullptr || *state->selectedPage() != "plus") return;
  if (!Lottery().AllowSelectNumber()) {
    BigTips::ShowTips(ResultCode::NotEnough);
    return;
  }
  // The slots, coupons and finger are redrawn when the chooser closes, whether or not a number was
  // submitted.
  if (LotterySelectNumDialog* chooser = LotterySelectNumDialog::OpenDialog()) {
    chooser->onClose().Add([this] {
      UpdateSlotStates();
      UpdateCouponText();
      UpdateFinger();
    });
  }
}

void LotteryDialog::InitTouchListener() {
  AddButtonClick("node.btnClose", [this] { Close(); });
  AddButtonClick("node.btnRule", [] { LotteryRuleDialog::OpenDialog(); });
  // Names count from 1 and slots from 0: "bottom.item1" calls OnSlotClick(0).
  for (int i = 0; i < kSlots; ++i) {
    AddButtonClick("bottom.item" + std::to_string(i + 1), [this, i] { OnSlotClick(i); });
  }
}

// Called from both OnClose and OnExit: the first run empties _machine, so a second one skips the
// destruction. The machine is taken out of _holder before it is destroyed.
void LotteryDialog::DestroyMachine() {
  Orvane::STimer& timer = Orvane::SPlayer::timer();
  timer.RemoveTimer(TimerKey("exitFallback"));
  timer.RemoveTimer(TimerKey("reveal"));
  if (_holder) ui::GoWrapper::Unwrap(*_holder.get());
  if (engine::GameObject* machine = _machine.get()) {
    // The balls' timers and moves end first, so nothing of the machine runs once it is gone.
    for (int n = LotteryPresenter::kLowestNum; n <= LotteryPresenter::kHighestNum; ++n) {
      if (LotteryBall* b = LotteryMachine::Ball(*machine, n)) b->Cancel();
    }
    engine::Destroy(machine);
  }
  _machine = {};
}

void LotteryDialog::OnClose() { DestroyMachine(); }

void LotteryDialog::OnExit() {
  DestroyMachine();
  GameSdk::AdSdkPresenter::Instance().SetBannerVisible(true);
}

// [SECTION] LotterySelectNumDialog

void LotterySelectNumDialog::OnInit() { SetContentWith(LotteryDialog::kPackage, "选择号码弹窗", FixMode::Center); }

// Marks the numbers already picked and blocks their buttons, then preselects the lowest free one.
// With none free, _choice stays -1 and the submit button does nothing.
void LotterySelectNumDialog::OnEnter() {
  _items.clear();
  _choice = -1;
  for (int n = LotteryPresenter::kLowestNum; n <= LotteryPresenter::kHighestNum; ++n) {
    auto* item = Child<ui::Button>(contentPane(), "item" + std::to_string(n));
    if (item == nullptr) continue;
    _items[n] = ui::Ref<ui::Button>(item);
    item->SetTitle(std::to_string(n));
    const bool picked = Lottery().IsSelected(n);
    SelectPage(item, "state", picked ? "selected" : "unselect");
    item->SetTouchable(!picked);
    if (!picked && _choice < 0) _choice = n;
  }
  if (_choice > 0) SelectPage(_items[_choice].get(), "state", "selecting");
}

// Ignores numbers without a button and numbers already picked. The former choice is reset before
// _choice changes, because it is found by that value; -1 has no entry and is skipped.
void LotterySelectNumDialog::Choose(int n) {
  if (n == _choice) return;
  auto it = _items.find(n);
  if (it == _items.end() || !it->second || Lottery().IsSelected(n)) return;
  if (auto old = _items.find(_choice); old != _items.end()) SelectPage(old->second.get(), "state", "unselect");
  _choice = n;
  SelectPage(it->second.get(), "state", "selecting");
}

void LotterySelectNumDialog::InitTouchListener() {
  for (int n = LotteryPresenter::kLowestNum; n <= LotteryPresenter::kHighestNum; ++n) {
    AddButtonClick("item" + std::to_string(n), [this, n] { Choose(n); });
  }
  AddButtonClick("btnSubmit", [this] {
    if (_choice > 0) {
      // Submitted before closing, so that LotteryDialog's close handler can already read the new
      // pick.
      Lottery().SubmitSelectNumber(_choice);
      Close();
    }
  });
  AddButtonClick("node.btnClose", [this] { Close(); });
}

// [SECTION] LotteryRuleDialog

void LotteryRuleDialog::OnInit() { SetContentWith(LotteryDialog::kPackage, "摇奖机说明页面", FixMode::Center); }

// Both buttons only close the page; nothing is stored.
void LotteryRuleDialog::InitTouchListener() {
  AddButtonClick("node.btnClose", [this] { Close(); });
  AddButtonClick("btnOK", [this] { Close(); });
}
