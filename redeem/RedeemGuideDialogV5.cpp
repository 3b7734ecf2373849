/*
 * Drives the layout 5 guide as a state machine over the step table gidV5_id. Enter stores the step
 * in the presenter, switches the page and starts what the step needs; Leave, reached by timer, tap
 * or a closing dialog, picks the next index and calls Enter again through GoTo. OnEnter first maps
 * the requested step to one that can be resumed. Intro pages lead to a game choice, a card draw
 * that pays the gift, and then to steps pointing into the home screen, which has to be open for
 * them. The small overlay at the end shows the amount won.
 */
#include "redeem/RedeemGuideDialogV5.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/SPlayer.h"
#include "framework/Util.h"
#include "framework/tw.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/RedeemGuideSeams.h"
#include "redeem/RedeemScreens.h"
#include "redeem/SelectGameDialogs.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemDialogV5.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem/XRedeemRewardUtil.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "ui/Controller.h"
#include "ui/Stage.h"
#include "ui/Transition.h"

namespace Redeem {

using Orvane::tw;

namespace {

// The game choice and the card overlay open at this value plus one, which puts them above the
// guide.
constexpr int kSortingOrder = 100;

void SetPage(ui::Component* com, const char* controller, const std::string& page) {
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

ui::Component* AsCom(ui::Object* obj) { return dynamic_cast<ui::Component*>(obj); }

ui::Object* NormalLabel(ui::Object* card) {
  ui::Component* com = AsCom(card);
  return com != nullptr ? com->GetChild("normal") : nullptr;
}

// The face and the amount both belong to the card's "normal" child; a card without one is left as
// it is.
void Face(ui::Object* card, bool up) {
  ui::Object* normal = NormalLabel(card);
  if (normal != nullptr && !normal->isDisposed()) SetPage(AsCom(normal), "IsOn", up ? "True" : "False");
}

}  // namespace

// The share counts in ten-thousandths, and from 10000 up the full gift is returned unrounded.
// Smaller shares are cut down to a multiple of ratio, with ratio itself as the least: for a gift
// of 5000 and ratio 100, share 3333 gives 1666 and then 1600, while share 100 gives 50, then 0,
// and so returns 100. A ratio of 0 skips the division and returns 0 for these shares.
std::int64_t RedeemGuideDialogV5::GuideRewardNum(std::int64_t guideReward, std::int64_t ratio, std::int64_t share) {
  if (share > 9999) return guideReward;
  std::int64_t a = guideReward * share / 10000;
  a = ratio != 0 ? a / ratio * ratio : 0;
  return a < 1 ? ratio : a;
}

ui::Object* RedeemGuideDialogV5::Content(const char* path) const {
  return contentPane() != nullptr ? contentPane()->GetChildByPath(path) : nullptr;
}

void RedeemGuideDialogV5::InitData(const Orvane::Args& args) { _openStep = TryGetArgs<int>(args, 0, 0); }

void RedeemGuideDialogV5::OnInit() {
  RedeemLayoutContent::LoadCommon();
  SetContentWith(XRedeemHelper::redeemPkgV5, "指引页面", FixMode::Full);
  SetSortingOrder(kSortingOrder);
}

void RedeemGuideDialogV5::OnEnter() {
  const auto* found = std::find(gidV5_id.begin(), gidV5_id.end(), _openStep);
  // -1 marks a step that the table does not hold; the check below closes the guide before step()
  // could be asked with it.
  _guideIndex = found != gidV5_id.end() ? static_cast<int>(found - gidV5_id.begin()) : -1;
  bTestStop = false;
  if (ui::Object* test = Content("btnTest")) {
    test->SetVisible(Orvane::Util::IsTestMode.get());
    test->SetText("Stop");
  }
  if (_guideIndex < 0) {
    engine::Log::Warning("RedeemGuideDialogV5: the step " + std::to_string(_openStep) + " is not a guide step");
    Close();
    return;
  }
  Orvane::SPlayer::listener().OnUpdate(this, [this] { Frame(); });
  RemoveModalLayer();
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  // Some steps cannot be resumed where they stopped. 5007 goes back to index 6 because the cards
  // get their amounts and click handlers in DealCards. 5008 goes on to 9 if the gift was already
  // received and otherwise deals again. 5002 and 5003 skip to 4 once a game has been chosen. 5010
  // to 5012 close the guide when the home is not open, and the stored step stays.
  int entry = _guideIndex;
  switch (_openStep) {
    case 0:
    case 5001: entry = 0; break;
    case 5002:
    case 5003: entry = p.HasSelectGame() ? 4 : 0; break;
    case 5007: entry = 6; break;
    case 5008: entry = p.isReceiveGuideVal() ? 9 : 6; break;
    case 5010:
    case 5011:
    case 5012:
      redeemDialog = XRedeemDialogV5::instance();
      if (redeemDialog.get() == nullptr) {
        Close();
        return;
      }
      break;
    default: break;
  }
  _guideIndex = entry;
  SetPage(contentPane(), "gidV5_state", std::to_string(entry));
  if (entry == 0) {
    StepTimer(0.1f, [this] { Enter(0); });
  } else {
    Enter(entry);
  }
  SetTouchable(true);
  // Starts above the 0.5 that OnBtnTap asks for, so the first tap counts at once.
  dt = 1.f;
  // The top bar's redeem button, which step 5009 points at; without one that step shows no
  // finger and moves on when the player opens the home.
  if (ui::Object* b = RedeemGuideSeams::redeemButton()) {
    _redeemButton = b;
    // After the button's own action: the home is open when step 5009 looks for it.
    _redeemHandler = b->onClick().Add([this] { OnRedeemButtonTap(); });
  }
}

void RedeemGuideDialogV5::InitTouchListener() {
  if (ui::Object* bg = Content("BG")) bg->onClick().Add([this] { OnBgTap(); });
  if (ui::Object* btn = Content("Btn")) btn->onClick().Add([this] { OnBtnTap(); });
  if (ui::Object* test = Content("btnTest")) test->onClick().Add([this] { OnTestTap(); });
}

// The redeem and back buttons belong to other screens and can outlive the guide, so handlers that
// capture this have to come off them here.
void RedeemGuideDialogV5::OnClose() {
  DetachHandlers();
  _timer.Clear();
}

void RedeemGuideDialogV5::DetachHandlers() {
  if (ui::Object* b = _redeemButton.get(); b != nullptr && _redeemHandler != 0) b->onClick().Remove(_redeemHandler);
  _redeemHandler = 0;
  if (ui::Object* b = _backButton.get(); b != nullptr && _backHandler != 0) b->onClick().Remove(_backHandler);
  _backHandler = 0;
}

void RedeemGuideDialogV5::Frame() {
  if (!isOpen()) return;
  // Grows by a fixed amount per frame, not by elapsed time, so the 0.5 that OnBtnTap waits for is
  // about ten frames at any frame rate.
  dt += 0.05f;
  _timer.Update(engine::Engine::Current().GetTime().deltaTime());
}

// Keeps one timer per step, keyed by the step number: setting a new one cancels the one before,
// and Leave can remove it without knowing what it was for. An empty callback means Leave.
void RedeemGuideDialogV5::StepTimer(float seconds, std::function<void()> then) {
  const std::string key = std::to_string(step());
  _timer.RemoveTimer(key);
  _timer.SetTimer(seconds, then ? std::move(then) : std::function<void()>([this] { Leave(); }), key);
}

// Looks the home up again if the kept reference is gone or closed. On false the guide has already
// been closed, so the caller must return at once.
bool RedeemGuideDialogV5::NeedHome() {
  if (redeemDialog.get() == nullptr || !static_cast<XRedeemDialogV5*>(redeemDialog.get())->isOpen())
    redeemDialog = XRedeemDialogV5::instance();
  if (redeemDialog.get() != nullptr) return true;
  Close();
  return false;
}

void RedeemGuideDialogV5::GoTo(int index) {
  _guideIndex = index;
  Enter(index);
}

// The step is stored before its action runs, so a guide interrupted during a step comes back to
// that step, subject to the mapping in OnEnter. Some steps set no timer and wait instead: 5003 for
// the game choice to close, 5007 for a card, 5009 for the redeem button and 5013 for the back
// button.
void RedeemGuideDialogV5::Enter(int index) {
  if (!isOpen()) return;
  if (index == 0) index = 1;  // the start is the first intro page
  _guideIndex = index;
  const int s = step();
  XRedeemPresenter::Instance().set_guideId(s);
  SetPage(contentPane(), "gidV5_state", std::to_string(index));
  switch (s) {
    case 5001:
      RedeemEventTrack::TrackGuideEventV5_Session(1);
      StepTimer(s3);
      break;
    case 5002:
      RedeemEventTrack::TrackGuideEventV5_Session(2);
      StepTimer(s2);
      break;
    case 5003: OpenGameChoice(); break;
    case 5004:
      if (ui::Object* icon = Content("5004.gameType"))
        RedeemGameIcons::Show(icon, XRedeemPresenter::Instance().firstSelectGame());
      StepTimer(s3);
      break;
    case 5005: StepTimer(s3); break;
    case 5006:
      RedeemEventTrack::TrackGuideEventV5_Session(3);
      if (ui::Component* come = AsCom(Content("5005"))) {
        if (ui::Transition* t = come->GetTransition("come")) t->Play();
      }
      // The cards lie face up until the timer runs out; Leave then turns them over and goes on to
      // 5007.
      DealCards();
      StepTimer(s1);
      break;
    case 5007: break;  // the face-down cards wait for a tap
    case 5008: PayoutSequence(); break;
    case 5009: {
      RedeemEventTrack::ShowRedeemV5_Finger();
      ui::Object* target = RedeemGuideSeams::redeemButton();
      if (target != nullptr) {
        SetFingerMask(target, 10.f);
      } else if (ui::Object* finger = Content("finger")) {
        finger->SetVisible(false);
      }
      break;
    }
    case 5010: {
      if (!NeedHome()) return;
      RedeemEventTrack::TrackGuideEventV5_Redeem_ID();
      auto* home = static_cast<XRedeemDialogV5*>(redeemDialog.get());
      ui::Component* box = AsCom(home->contentPane() != nullptr ? home->contentPane()->GetChild("userBox") : nullptr);
      ui::Object* input = box != nullptr ? box->GetChild("inputBox") : nullptr;
      // Falls back to the whole user box when it has no input box, so the step still lights
      // something up.
      ui::Object* target = input != nullptr ? input : box;
      if (target != nullptr) {
        SetMask(target);
        // The tip sits just below the highlighted input box.
        if (ui::Object* tip = Content("5010"); tip != nullptr && contentPane() != nullptr) {
          const ui::Vec2 at = target->TransformPoint({0.f, 0.f}, tip->parent());
          tip->SetXY(at.x, at.y + target->height());
        }
      }
      StepTimer(s5);
      break;
    }
    case 5011:
    case 5012: {
      if (!NeedHome()) return;
      if (s == 5011) {
        RedeemEventTrack::TrackGuideEventV5_Redeem_Reward();
      } else {
        RedeemEventTrack::TrackGuideEventV5_Redeem_Task();
      }
      auto* home = static_cast<XRedeemDialogV5*>(redeemDialog.get());
      // For 5012, guide2 is used just when keys and tasks are both on; with one of them alone it
      // is guide3. Leave skips this step when both are off.
      const char* name = s == 5011                                                     ? "guide1"
                         : XRedeemPresenter::openKey() && XRedeemPresenter::openTask() ? "guide2"
                                                                                       : "guide3";
      ui::Object* target = home->contentPane() != nullptr ? home->contentPane()->GetChild(name) : nullptr;
      if (target != nullptr) {
        SetMask(target);
        PlaceTip(s == 5011 ? "5011" : "5012", target);
      }
      StepTimer(s5);
      break;
    }
    case 5013: {
      if (!NeedHome()) return;
      RedeemEventTrack::ShowRedeemV5_Back();
      auto* home = static_cast<XRedeemDialogV5*>(redeemDialog.get());
      ui::Object* back = home->contentPane() != nullptr ? home->contentPane()->GetChild("btnBack") : nullptr;
      if (back != nullptr) {
        SetFingerMask(back, 0.f);
        _backButton = back;
        AttachBackHandler();
      }
      break;
    }
    default: break;
  }
}

// The step's own timer is removed first, so one left early by a tap does not fire later. Indexes
// passed to GoTo are positions in gidV5_id and have to follow any change to that table.
void RedeemGuideDialogV5::Leave() {
  if (!isOpen() || _guideIndex < 0) return;
  const int s = step();
  _timer.RemoveTimer(std::to_string(s));
  switch (s) {
    case 5006:
      TurnCards();
      GoTo(7);
      break;
    case 5008: GoTo(9); break;
    case 5009:
      // SetFingerMask may have mirrored the finger for the redeem button; this turns it back
      // before the home steps.
      if (ui::Object* finger = Content("finger")) finger->SetScale(std::abs(finger->scaleX()), finger->scaleY());
      GoTo(10);
      break;
    case 5011: GoTo(XRedeemPresenter::openKey() || XRedeemPresenter::openTask() ? 12 : 13); break;
    case 5013: break;  // only the back button ends the guide
    default:
      if (_guideIndex + 1 < guideLen) GoTo(_guideIndex + 1);
      break;
  }
}

void RedeemGuideDialogV5::OnBgTap() {
  // Just these four intro pages can be skipped by tapping the background; the choice, the cards
  // and the home steps have their own ways on.
  const int s = step();
  if (s == 5001 || s == 5002 || s == 5004 || s == 5005) Leave();
}

void RedeemGuideDialogV5::OnBtnTap() {
  const int s = step();
  // Taps that follow too quickly are dropped, so a double tap does not jump over a step. Frame
  // raises dt again after each accepted tap.
  if (s < 5010 || s > 5012 || dt < 0.5f) return;
  dt = 0.f;
  Leave();
}

void RedeemGuideDialogV5::OnRedeemButtonTap() {
  if (!isOpen()) return;
  if (redeemDialog.get() == nullptr) redeemDialog = XRedeemDialogV5::instance();
  // The button may be tapped during any step; the guide moves on from 5009 alone. Leave then
  // enters 5010, where NeedHome closes the guide if the tap did not open the home.
  if (step() == 5009) Leave();
}

void RedeemGuideDialogV5::OnTestTap() {
  if (!Orvane::Util::IsTestMode.get()) return;
  bTestStop = !bTestStop;
  ui::Object* test = Content("btnTest");
  if (bTestStop) {
    if (test != nullptr) test->SetText("Play");
    // Pausing removes just the current step's timer. Playing sets a new one of two seconds that
    // ends in Leave, whatever time was left before.
    _timer.RemoveTimer(std::to_string(step()));
  } else {
    if (test != nullptr) test->SetText("Stop");
    StepTimer(2.f);
  }
}

void RedeemGuideDialogV5::OpenGameChoice() {
  SelectGameDialogV5* choice = Orvane::SDialogManager::instance().GetDialog<SelectGameDialogV5>();
  // One already open is the one whose closing moves the guide on.
  if (choice == nullptr) {
    choice = SelectGameDialogV5::OpenDialog();
    if (choice != nullptr) choice->SetSortingOrder(kSortingOrder + 1);
  }
  if (choice == nullptr) return;
  // The choice dialog may close after the guide has gone, so its handler holds a reference and
  // tests it. The step check keeps a late close from pushing a further step on.
  ui::Ref<ui::Object> self = this;
  choice->onClose().Add([self] {
    auto* guide = dynamic_cast<RedeemGuideDialogV5*>(self.get());
    if (guide != nullptr && guide->isOpen() && guide->step() == 5003) guide->Leave();
  });
}

void RedeemGuideDialogV5::DealCards() {
  const RedeemConfig* config = XRedeemPresenter::redeemConfig();
  ui::Component* cards = AsCom(Content("5006"));
  if (config == nullptr || cards == nullptr) return;
  // The configuration's names are matched to the card children, and a name without a card is
  // skipped. A share of 10000 or more marks the card with the full gift, the same limit that
  // GuideRewardNum uses.
  for (const auto& [name, share] : config->guideRewardV5) {
    ui::Object* card = cards->GetChild(name);
    if (card == nullptr) continue;
    const std::int64_t amount = GuideRewardNum(config->guideReward, config->guideRewardRatio, share);
    ui::Object* normal = NormalLabel(card);
    if (normal != nullptr && !normal->isDisposed()) normal->SetText(XRedeemRewardUtil::ToDiamondString(amount));
    Face(card, true);
    if (share >= 10000) btn_5006_rewardCard = card;
    XRedeemPresenter::Instance().LogDebug("新手卡牌" + name + "  奖励万分比：" + std::to_string(share) +
                                          "  奖励数值：" + XRedeemRewardUtil::ToDiamondString(amount) + "  进位制：" +
                                          std::to_string(config->guideRewardRatio));
    card->onClick().Add([this, ref = ui::Ref<ui::Object>(card)] {
      if (ref.get() != nullptr) OnGuideRewardClick(ref.get());
    });
  }
}

// Turns the cards face down, slides them to the x of card "2" and back to their own places. Each x
// is read before its tween starts. The trip takes 0.1 + 0.2 + 0.2 + 0.2 = 0.7 seconds, and the
// first card to finish makes them tappable.
void RedeemGuideDialogV5::TurnCards() {
  const RedeemConfig* config = XRedeemPresenter::redeemConfig();
  ui::Component* cards = AsCom(Content("5006"));
  if (config == nullptr || cards == nullptr) return;
  ui::Object* mid = cards->GetChild("2");
  const float midX = mid != nullptr ? mid->x() : 0.f;
  for (const auto& [name, share] : config->guideRewardV5) {
    ui::Object* card = cards->GetChild(name);
    if (card == nullptr) continue;
    Face(card, false);
    const float x = card->x();
    tw::RunTween(card, tw::Sequence({tw::Delay(0.1f), tw::MoveToX(0.2f, midX), tw::Delay(0.2f), tw::MoveToX(0.2f, x),
                                     tw::SeqCallback([this] { _cardsTappable = true; })}));
  }
  ui::Ref<ui::Component> ref = cards;
  // After 1.3 seconds, when the cards are back in place, they start to pulse without end, unless
  // one was tapped already. OnGuideRewardClick stops the pulse.
  tw::RunTween(this, tw::Callback(0.1f + 0.6f + 0.6f, [this, ref] {
                 ui::Component* c = ref.get();
                 if (!isOpen() || c == nullptr || bCardClick) return;
                 for (ui::Object* card : c->children()) {
                   tw::RunTween(card, tw::Sequence({tw::ScaleTo(0.7f, 0.95f, tw::Ease::InOutSine),
                                                    tw::ScaleTo(0.5f, 1.f, tw::Ease::InOutSine)}))
                       .SetLoops(-1);
                 }
               }));
}

void RedeemGuideDialogV5::OnGuideRewardClick(ui::Object* card) {
  // Accepts one tap per dialog, and none before the shuffle is over. bCardClick is set straight
  // away, so a second tap cannot open another overlay.
  if (bCardClick || !_cardsTappable || step() != 5007) return;
  bCardClick = true;
  RedeemEventTrack::TrackGuideEventV5_CardClick();
  ui::Component* cards = AsCom(Content("5006"));
  if (cards != nullptr) {
    for (ui::Object* other : cards->children()) {
      // The endless pulse may stop at any size, so the scale is put back to 1 after the tweens
      // end.
      tw::StopAllTween(other);
      other->SetScale(1.f, 1.f);
      if (other != card) other->SetVisible(false);
    }
    SetPage(cards, "show", "True");
  }
  // Whatever card is tapped, it shows the whole gift.
  const RedeemConfig* config = XRedeemPresenter::redeemConfig();
  const std::string full = XRedeemRewardUtil::ToDiamondString(
      config != nullptr ? GuideRewardNum(config->guideReward, config->guideRewardRatio, 10000) : std::int64_t{0});
  Face(card, true);
  if (ui::Object* normal = NormalLabel(card)) normal->SetText(full);
  btn_5006_rewardCard = card;
  RedeemEventTrack::ShowGuideRewardV5();
  // Goes on to 5008, which starts PayoutSequence; its timers pay the gift and later close the
  // overlay opened below.
  Leave();
  if (cards != nullptr) cards->SetVisible(false);
  RedeemGuideConDialogV5* con = RedeemGuideConDialogV5::OpenDialogWith(full);
  if (con != nullptr) con->SetSortingOrder(kSortingOrder + 1);
}

// The timers are nested because StepTimer keeps one per step: set side by side they would cancel
// each other. Counted from the start, the gift is paid at 2 seconds, the overlay closes at 2.5 and
// the guide moves on at 4.3.
void RedeemGuideDialogV5::PayoutSequence() {
  StepTimer(1.f, [this] {
    StepTimer(1.f, [this] {
      GuideRewardClaim();
      StepTimer(0.5f, [this] {
        for (const char* hide : {"BG_Icon", "5005"})
          if (ui::Object* o = Content(hide)) o->SetVisible(false);
        Orvane::SDialogManager::instance().CloseDialog<RedeemGuideConDialogV5>();
        StepTimer(1.8f, [this] {
          if (XRedeemDialogV5::instance() == nullptr) {
            GoTo(9);
          } else {
            // With the home already open, nobody needs to be shown the redeem button. Setting the
            // index without Enter skips the finger and event of 5009, and Leave goes straight on
            // to 5010.
            _guideIndex = 9;
            Leave();
          }
        });
      });
    });
  });
}

void RedeemGuideDialogV5::GuideRewardClaim() {
  XRedeemPresenter& p = XRedeemPresenter::Instance();
  // The flag lives in the presenter, so a guide opened again does not pay twice. It is set before
  // the reward is added.
  if (p.isReceiveGuideVal()) return;
  p.set_isReceiveGuideVal(true);
  const RedeemConfig* config = XRedeemPresenter::redeemConfig();
  XRedeemRewardUtil::AddReward(GameOutType::Diamond, config != nullptr ? config->guideReward : std::int64_t{0}, true);
  RedeemEventTrack::GetGuideRewardV5();
}

// The target's corner is converted into the sprite's parent, so it does not matter which dialog
// holds the target.
void RedeemGuideDialogV5::SetMask(ui::Object* target) {
  ui::Object* sprite = Content("mask.maskSprite");
  if (sprite == nullptr || target == nullptr) return;
  // Placed where the target is on screen, whatever holds it.
  const ui::Vec2 at = target->TransformPoint({0.f, 0.f}, sprite->parent());
  sprite->SetSize(target->width(), target->height());
  sprite->SetXY(at.x, at.y);
}

// Puts the finger to the right of the target, or mirrored at its left if the target's centre is
// within 250 of the right edge: with a root 1080 wide, that means beyond x 830. The absolute scale
// keeps repeated calls from flipping it back.
void RedeemGuideDialogV5::SetFingerMask(ui::Object* target, float offset) {
  SetMask(target);
  ui::Object* finger = Content("finger");
  if (finger == nullptr || target == nullptr) return;
  finger->SetVisible(true);
  const ui::Vec2 centre = target->LocalToGlobal({target->width() / 2, target->height() / 2});
  const ui::Vec2 at = target->TransformPoint({0.f, 0.f}, finger->parent());
  const float rootWidth = ui::Stage::Current().root()->width();
  const float sx = std::abs(finger->scaleX());
  if (centre.x > rootWidth - 250.f) {
    finger->SetScale(-sx, finger->scaleY());
    finger->SetXY(at.x - offset, at.y);
  } else {
    finger->SetScale(sx, finger->scaleY());
    finger->SetXY(at.x + target->width() + offset, at.y);
  }
}

void RedeemGuideDialogV5::PlaceTip(const char* tipName, ui::Object* target) {
  ui::Object* tip = Content(tipName);
  if (tip == nullptr) return;
  const ui::Vec2 at = target->TransformPoint({0.f, 0.f}, tip->parent());
  // Centred above the target with a gap of 20: for a target at (100, 500), 300 wide, and a tip of
  // 200 by 80, the tip goes to (150, 400) and ends at y 480.
  tip->SetXY(at.x + (target->width() - tip->width()) / 2, at.y - (tip->height() + 20.f));
}

void RedeemGuideDialogV5::AttachBackHandler() {
  ui::Object* back = _backButton.get();
  // A handler still attached is kept, so one tap cannot be counted twice.
  if (back == nullptr || _backHandler != 0) return;
  // After the back button's own action: the home is closing when the guide ends.
  _backHandler = back->onClick().Add([this] {
    RedeemEventTrack::ClickRedeemV5_Back();
    // Takes itself off before Close, and DetachHandlers then finds an id of 0. The stored step
    // goes from 5013 to 5014, past the last one that Enter handles, which marks the guide as
    // finished.
    if (ui::Object* b = _backButton.get(); b != nullptr && _backHandler != 0) b->onClick().Remove(_backHandler);
    _backHandler = 0;
    XRedeemPresenter& p = XRedeemPresenter::Instance();
    p.set_guideId(p.guideId() + 1);
    Close();
  });
}

// [SECTION] Card overlay

void RedeemGuideConDialogV5::InitData(const Orvane::Args& args) {
  // The title arrives as finished text, the same string put on the tapped card, so overlay and
  // card show the same amount.
  _titleStr = TryGetArgs<std::string>(args, 0, std::string());
}

void RedeemGuideConDialogV5::OnInit() {
  RedeemLayoutContent::LoadCommon();
  SetContentWith(XRedeemHelper::redeemPkgV5, "新手卡牌展示", FixMode::Full);
}

void RedeemGuideConDialogV5::OnEnter() {
  if (ui::Object* title = contentPane() != nullptr ? contentPane()->GetChildByPath("hide.title") : nullptr)
    title->SetText(_titleStr);
}

}  // namespace Redeem

// [SECTION] Screen openers

void RedeemScreens::OpenRedeemGuideDialogV5(int guideId) { Redeem::RedeemGuideDialogV5::OpenDialogWith(guideId); }

bool RedeemScreens::IsRedeemGuideDialogV5Open() { return Redeem::RedeemGuideDialogV5::isShowing(); }
