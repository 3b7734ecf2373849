/*
 * Runs three dialogs: signing in day by day, the list of daily tasks, and the reward of one task,
 * which a video can raise. The sign-in and task dialogs draw from the award and game presenters
 * and redraw on their events. A click on a task hands its entry to the reward dialog and closes
 * the list. The reward dialog starts at most one claim, either plain or after a video's reward
 * event, and short timers let the numbers count up or the skin cards show before the claim is
 * passed to the award presenter.
 */
#include "economy/AwardDialogs.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "economy/AwardMgr.h"
#include "economy/RewardPresenter.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/STopUILayer.h"
#include "framework/SUiKitExtend.h"
#include "framework/Util.h"
#include "game/GamePresenter.h"
#include "redeem/RedeemConfig.h"
#include "redeem/SkinRewardChips.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemHelper.h"
#include "redeem/XRedeemTestModeDialog.h"
#include "redeem_side/SkinUtil.h"
#include "sdk/AdSdkIdentify.h"
#include "sdk/AdSdkPresenter.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Stage.h"
#include "ui/Text.h"
#include "ui/Tweens.h"
#include "ui/Widgets.h"

namespace Award {

namespace {

using Configure::Ad::SdkIdentify;
using GameSdk::AdSdkPresenter;

constexpr float kClickInterval = 0.5f;

AwardPresenter& Awards() { return AwardPresenter::Instance(); }
GamePresenter& Game() { return GamePresenter::Instance(); }
Reward::RewardPresenter& Wallet() { return Reward::RewardPresenter::Instance(); }

// A null component or a controller the layout does not have is passed over in silence.
void SetPage(ui::Component* com, const char* controller, const std::string& page) {
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

// Gives null for a null component or a child that is not a text field. SetVar accepts null, so the
// two can be nested without a check between them.
ui::TextField* TextAt(ui::Component* com, const char* path) {
  return com != nullptr ? dynamic_cast<ui::TextField*>(com->GetChildByPath(path)) : nullptr;
}

void SetVar(ui::TextField* text, const char* name, const std::string& value) {
  if (text == nullptr) return;
  text->SetVar(name, value);
  text->FlushVars();
}

// A number as short text: 2 as "2", 1.5 as "1.5".
std::string PlainNumber(double value) {
  // std::to_string writes six decimals: 1.5 comes as "1.500000" and loses its zeros, 2 comes as
  // "2.000000" and loses the point as well. Looking for the point first keeps the zeros of a whole
  // number such as "100".
  std::string s = std::to_string(value);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

// A timer that runs while `owner` lives (and is dropped with it).
tween::Tween TimerOn(ui::Object* owner, float seconds) {
  // `owner` must not be null. The test for life goes through a Ref and not the raw pointer, so it
  // can still be asked once the object is gone.
  ui::Ref<ui::Object> ref = owner->ref();
  tween::Tween t = ui::Stage::Current().tweens().manager().Empty(seconds);
  t.SetTarget(ref.key(), [ref] { return ref.alive(); });
  return t;
}

// A templated text ("{count} gold") takes the count as its variable; a plain one as its text.
void ShowCount(ui::Object* obj, const std::string& count) {
  // The search leaves out the closing brace, so a placeholder that carries more after the name
  // also matches. CountText comes here on each step, and the kind of text is tested anew each
  // time.
  auto* text = dynamic_cast<ui::TextField*>(obj);
  if (text != nullptr && text->text().find("{count") != std::string::npos) {
    SetVar(text, "count", count);
  } else if (obj != nullptr) {
    obj->SetText(count);
  }
}

// Counts a text from `from` to `to` in `seconds`, linear, each step written by `format`.
void CountText(ui::Object* text, double from, double to, float seconds, std::function<std::string(double)> format) {
  if (text == nullptr) return;
  ui::Ref<ui::Object> ref = text->ref();
  // Shared by the getter and the setter, which both outlive this call. A float holds about seven
  // digits: 123456789 becomes 123456792, which is why the completion handler writes `to` from the
  // double.
  auto value = std::make_shared<float>(static_cast<float>(from));
  tween::Tween t = ui::Stage::Current().tweens().manager().To<float>([value] { return *value; },
                                                                     [value, ref, format](float v) {
                                                                       *value = v;
                                                                       ShowCount(ref.get(), format(v));
                                                                     },
                                                                     static_cast<float>(to), seconds);
  t.SetEase(tween::Ease::Linear).SetTarget(ref.key(), [ref] { return ref.alive(); });
  // The last step shows the exact end value, not a float's neighbour of it.
  t.OnComplete([ref, to, format] { ShowCount(ref.get(), format(to)); });
}

// "btnTest" of the sign-in and task dialogs: shown in test mode only, while the redeem test
// panel has not taken test buttons off, and only once its panel is part of the game.
void BindTestButton(Orvane::SDialog& dialog, const std::function<void()>& open) {
  // Decided once, as the dialog is entered; a flag that changes later leaves an open dialog's
  // button as it is. An empty `open` also hides the button.
  ui::Object* btn = dialog.contentPane()->GetChild("btnTest");
  if (btn == nullptr) return;
  const bool shown = open && Orvane::Util::IsTestMode.get() && !XRedeemTestModeDialog::HideTestBtn.get();
  btn->SetVisible(shown);
  if (shown) dialog.AddButtonClick(btn, [open] { open(); });
}

}  // namespace

// [SECTION] Sign-in

void SignDialog::OnInit() { SetContentWith(AwardMgr::awardPkg, "签到弹窗", FixMode::Center); }

// Days count from 0; one outside the ladder gives null.
ui::Object* SignDialog::DayButton(int day) const {
  return day >= 0 && day < AwardPresenter::signTotalDay ? _days[day].get() : nullptr;
}

void SignDialog::OnEnter() {
  ui::Component* content = contentPane();
  _finger = content->GetChild("finger");
  _tipsLabel = content->GetChild("tipsLabel");
  for (int i = 0; i < AwardPresenter::signTotalDay; ++i) {
    // The layout names its days from 1 while the code counts from 0: day 0 is "sign_1" and shows
    // 1.
    ui::Object* btn = content->GetChild("sign_" + std::to_string(i + 1));
    _days[i] = btn;
    auto* com = dynamic_cast<ui::Component*>(btn);
    if (com == nullptr) continue;
    SetVar(TextAt(com, "dayText"), "day", std::to_string(i + 1));
    // A day beyond a short ladder has no amount to show.
    const std::optional<int> reward = Awards().SignReward(i);
    if (ui::Object* tips = com->GetChild("tips")) {
      tips->SetVisible(reward.has_value());
      if (reward) tips->SetText("+" + std::to_string(*reward));
    }
    // Every day button found gets a handler, whatever its state; OnDayClick decides at the time of
    // the click whether the day can be taken.
    AddButtonClick(btn, [this, i] { OnDayClick(i); });
  }
  BindTestButton(*this, AwardMgr::testPanels->openSignTest);
  RefreshDays();
  RefreshTips();
  Awards().listener.OnSignChange(this, [this] { RefreshDays(); });
  Game().listener.OnTipCntChange(this, [this] { RefreshTips(); });
}

void SignDialog::InitTouchListener() {
  AddButtonClick(
      "btnClose", [this] { Close(); }, kClickInterval);
}

void SignDialog::RefreshDays() {
  // SignDay() is the index of the next day to take, and IsSign() tells whether it can be taken
  // now. With day 2 open, days 0 and 1 are "HaveGot", 2 is "Now" and the rest "UnLock"; with
  // signing closed, day 2 is "UnLock" too.
  const bool isNewSign = Awards().IsSign();
  const int signDay = Awards().SignDay();
  bool fingerShown = false;
  for (int i = 0; i < AwardPresenter::signTotalDay; ++i) {
    auto* btn = dynamic_cast<ui::Component*>(_days[i].get());
    if (btn == nullptr) continue;
    if (isNewSign && i == signDay) {
      SetPage(btn, "state", "Now");
      if (ui::Object* finger = _finger.get()) {
        // The finger is a child of the content pane, not of the button, so the button's centre is
        // converted to the pane's coordinates before the offset is added.
        const ui::Vec2 centre = Orvane::SUiKitExtend::ConvertToTargetXY(btn, contentPane(), 0.5f, 0.5f);
        finger->SetPosition(centre.x + 20.f, centre.y + 40.f);
        fingerShown = true;
      }
    } else {
      SetPage(btn, "state", i < signDay ? "HaveGot" : "UnLock");
    }
  }
  // Hidden when no day can be taken, so it does not stay on a day that has just been signed.
  if (ui::Object* finger = _finger.get()) finger->SetVisible(fingerShown);
}

void SignDialog::RefreshTips() {
  if (ui::Object* label = _tipsLabel.get()) label->SetText(Orvane::Util::ToThousandsString(AwardMgr::tipsNum()));
}

void SignDialog::OnDayClick(int day) {
  if (!Awards().IsSign() || day != Awards().SignDay()) return;
  ui::Object* btn = DayButton(day);
  if (ui::Object* finger = _finger.get()) finger->SetVisible(false);
  // The hint icons start on the day's button, in the top layer's coordinates.
  engine::Vector2 xy{};
  // Without a button or a top layer the sign-in still goes ahead, with the default point.
  Orvane::STopUILayer* layer = Orvane::STopUILayer::instance();
  if (btn != nullptr && layer != nullptr) {
    const ui::Vec2 at = Orvane::SUiKitExtend::ConvertToTargetXY(btn, layer, 0.5f, 0.5f);
    xy = {at.x, at.y};
  }
  Awards().Sign(xy);
}

// [SECTION] Daily tasks

void DailyTaskDialog::OnInit() { SetContentWith(AwardMgr::awardPkg, "任务弹窗", FixMode::Center); }

void DailyTaskDialog::OnEnter() {
  ui::Component* content = contentPane();
  _list = content->GetChild<ui::List>("list");
  // Refresh pairs rows, titles and entries by index, so these vectors must keep the same order.
  _entries = Awards().GetTaskList();
  if (ui::List* list = _list.get()) {
    list->RemoveChildrenToPool();
    for (std::size_t n = 0; n < _entries.size(); ++n) {
      auto* item = dynamic_cast<ui::Component*>(list->AddItemFromPool(kItemUrl));
      if (item == nullptr) continue;
      _items.emplace_back(item);
      // Paired with the RemoveObserver call in OnExit.
      Orvane::LanguageMgr::AddObserver(item);
      _progressTitles.emplace_back(TextAt(item, "btnNoClaim.title"));
      if (ui::Object* claim = item->GetChild("btnClaim")) {
        // Captures the index and not the entry, so the click reads the entry as the last Refresh
        // left it.
        AddButtonClick(claim, [this, n] { OnTaskClick(static_cast<int>(n)); });
      }
    }
    list->ResizeToFit();
  }
  BindTestButton(*this, AwardMgr::testPanels->openDailyTaskTest);
  Refresh();
  // Claims, online time and used hints can each move a task forward, so all three events lead to
  // the same full refresh.
  Awards().listener.OnTaskChange(this, [this] { Refresh(); });
  Game().listener.OnOnlineChange(this, [this] { Refresh(); });
  Game().listener.OnUseTipChange(this, [this] { Refresh(); });
}

void DailyTaskDialog::InitTouchListener() {
  AddButtonClick(
      "btnClose", [this] { Close(); }, kClickInterval);
}

void DailyTaskDialog::OnExit() {
  // Observers are removed only while a session is current. Rows that are already gone give null
  // and are skipped.
  if (!Orvane::Session::HasCurrent()) return;
  for (auto& item : _items) {
    if (ui::Component* com = item.get()) Orvane::LanguageMgr::RemoveObserver(com);
  }
}

void DailyTaskDialog::Refresh() {
  // Updates the stored entries in place first; the rows below are drawn from the new values.
  Awards().UpdateTaskList(_entries);
  auto& adapter = XRedeemHelper::configAdapter();
  for (std::size_t n = 0; n < _items.size() && n < _entries.size(); ++n) {
    ui::Component* item = _items[n].get();
    if (item == nullptr) continue;
    const DailyTaskEntry& e = _entries[n];
    // Anything that is neither gold nor skin, None included, gets the diamond icon.
    const GameOutType kind = e.rewardType == TaskRewardType::Gold   ? GameOutType::Gold
                             : e.rewardType == TaskRewardType::Skin ? GameOutType::Skin
                                                                    : GameOutType::Diamond;
    const std::string icon = adapter.GetRewardTypeIcon(kind);
    for (const char* name : {"btnNoClaim", "btnClaim"}) {
      if (ui::Object* btn = item->GetChild(name)) btn->SetIcon(icon);
    }
    // A claimed task stays "IsClaim" whatever its count. Otherwise 3 of 5 is "NoClaim" and 5 of 5
    // is "WaitClaim".
    SetPage(item, "ClaimState", e.isClaim ? "IsClaim" : e.curCollect < e.collectTarget ? "NoClaim" : "WaitClaim");
    SetPage(item, "TaskType", TaskTypeName(e.taskType));
    // Each of the four labels gets the target, so this code need not know which one the "TaskType"
    // page shows; a missing label is skipped.
    for (const char* name : {"LevelText", "VideoCountText", "TipsCountText", "OnlineTimeText"}) {
      SetVar(dynamic_cast<ui::TextField*>(item->GetChild(name)), "count", e.collectTargetStr);
    }
    if (ui::TextField* title = n < _progressTitles.size() ? _progressTitles[n].get() : nullptr) {
      // Both variables are set before the one flush, so the title is not written with a new count
      // beside an old target.
      title->SetVar("cur", e.curCollectStr);
      title->SetVar("target", e.collectTargetStr);
      title->FlushVars();
    }
  }
}

void DailyTaskDialog::OnTaskClick(int n) {
  // The flag is not cleared here, so a second tap while the dialog is closing cannot open another
  // reward dialog.
  if (_clicked || n < 0 || n >= static_cast<int>(_entries.size())) return;
  _clicked = true;
  RewardDialog::OpenDialogWith(RewardType::DailyTask, _entries[static_cast<std::size_t>(n)]);
  Close();
}

// [SECTION] Reward

const SdkIdentify& RewardDialog::jiVideo() { return SdkIdentify::ji_2; }

// Arguments are read by position, type first and entry second, in the order OnTaskClick passes
// them. The default task type and an empty entry are the fallbacks.
void RewardDialog::InitData(const Orvane::Args& args) {
  _type = TryGetArgs<RewardType>(args, 0, RewardType::DailyTask);
  if (_type == RewardType::DailyTask) _entry = TryGetArgs<DailyTaskEntry>(args, 1, DailyTaskEntry{});
}

void RewardDialog::OnInit() {
  SetContentWith(AwardMgr::awardPkg, "奖励弹窗", FixMode::Center);
  AdSdkPresenter::Instance().listener().OnVideoAdReward(this, [this](const SdkIdentify& adkey) {
    // The event also arrives for other video placements; only this dialog's own one counts here.
    if (adkey.Name != jiVideo().Name) return;
    // Every paid video counts for the video task, also one that comes after the claim.
    Game().SetWatchVideoCnt(Game().WatchVideoCnt() + 1);
    OnVideoReward();
  });
}

void RewardDialog::OnEnter() {
  ui::Component* content = contentPane();
  if (_type != RewardType::DailyTask) return;
  // Comes before the page and the amounts are set, since those read the entry this call updates.
  Awards().UpdateTaskList_Reward(_entry);
  SetPage(content, "rewardType", TaskRewardTypeName(_entry.rewardType));
  switch (_entry.rewardType) {
    case TaskRewardType::Skin: ShowSkinGroup(); break;
    case TaskRewardType::Diamond:
      SetVar(TextAt(content, "DiamondLabel.title"), "count", Wallet().ToDiamondString(_entry.rewardVal));
      break;
    case TaskRewardType::Gold:
      SetVar(TextAt(content, "GoldLabel.title"), "count", Wallet().ToGoldString(_entry.rewardVal));
      break;
    case TaskRewardType::None: break;
  }
  SetVar(TextAt(content, "btnAD.title"), "count", PlainNumber(_entry.doubleFactor));
  PreShow(jiVideo());
}

void RewardDialog::ShowSkinGroup() {
  // Until it is added to the layer the new group belongs to nobody, so each early return past the
  // null check disposes of it. _skinGroup then stays empty, and neither button can grant the skin.
  ui::Object* made = XRedeemHelper::GetSkinRewardGroup(1);
  if (made == nullptr) return;
  if (dynamic_cast<SkinRewardChips*>(made) == nullptr) {
    engine::Log::Error(
        "RewardDialog: the skin reward group is not a SkinRewardChips (the skin-chip widgets' "
        "factory must make one); the skin claim is left for later");
    made->Dispose();
    return;
  }
  Orvane::STopUILayer* layer = Orvane::STopUILayer::instance();
  if (layer == nullptr) {
    made->Dispose();
    return;
  }
  // The group hangs on the top layer and not in the dialog, so closing the dialog does not take it
  // away: a claim's timer or OnExit has to.
  _skinGroup = made;
  layer->AddChild(made);
  // PlaceSkinGroup aims at the centre of the slot, so the pivot is moved to the middle first.
  made->SetPivot(0.5f, 0.5f, true);
  PlaceSkinGroup();
}

void RewardDialog::PlaceSkinGroup() {
  ui::Object* group = _skinGroup.get();
  ui::Object* slot = contentPane()->GetChild("SkinGroup");
  Orvane::STopUILayer* layer = Orvane::STopUILayer::instance();
  // The position is copied once and does not follow the slot, hence the second call after the show
  // animation. A group that has left the layer is not moved.
  if (group == nullptr || slot == nullptr || layer == nullptr || group->parent() != layer) return;
  const ui::Vec2 at = Orvane::SUiKitExtend::ConvertToTargetXY(slot, layer, 0.5f, 0.5f);
  group->SetPosition(at.x, at.y);
}

void RewardDialog::OnShowAnimationFinish() {
  Orvane::SDialogX<RewardDialog>::OnShowAnimationFinish();
  // The dialog has settled where it stays: the group sits on its place.
  PlaceSkinGroup();
}

void RewardDialog::InitTouchListener() {
  AddButtonClick(
      "btnAD", [this] { OnVideo(); }, kClickInterval);
  AddButtonClick(
      "btnNoThanks", [this] { OnNoThanks(); }, kClickInterval);
}

void RewardDialog::OnVideo() {
  // Asking for the video does not start the claim. If no reward event follows, "btnNoThanks" still
  // works; the flag is set in OnVideoReward.
  if (_claimStarted) return;
  AdSdkPresenter::Instance().CheckShowReward(jiVideo());
}

void RewardDialog::OnNoThanks() {
  if (_claimStarted) return;
  // Set before the claim, so a video reward that arrives later is counted but cannot claim again.
  _claimStarted = true;
  switch (_entry.rewardType) {
    case TaskRewardType::Gold:
    case TaskRewardType::Diamond: Awards().ClaimTask(&_entry, false, 1); break;
    case TaskRewardType::Skin:
      // Close() follows at once, so the grant is told not to close the dialog itself. Without a
      // group nothing is claimed.
      if (_skinGroup.get() != nullptr) GrantSkinLater(1, false, false);
      break;
    case TaskRewardType::None: break;
  }
  Close();
}

void RewardDialog::OnVideoReward() {
  if (_claimStarted || _type != RewardType::DailyTask) return;
  _claimStarted = true;
  const TaskRewardType kind = _entry.rewardType;
  if (kind == TaskRewardType::Skin) {
    auto* group = dynamic_cast<ui::Component*>(_skinGroup.get());
    if (group == nullptr) return;
    // Cards are multiplied by a whole number: a factor of 2.5 gives 2.
    const int mul = static_cast<int>(std::floor(_entry.doubleFactor));
    const int cards = dynamic_cast<SkinRewardChips*>(group)->SkinCount();
    for (int n = 1; n <= cards; ++n) {
      ui::Object* label = group->GetChildByPath("card_" + std::to_string(n) + ".chipCount");
      if (label == nullptr) continue;
      std::string shown = label->text();
      // The amount is read back from the label, so the thousands commas must go before strtod,
      // which would stop at the first one. "1,234.5" becomes 1234.5, then 12345000 units of a
      // ten-thousandth; with a multiplier of 2 the label ends at 24690000 units.
      std::erase(shown, ',');
      const double chips = std::strtod(shown.c_str(), nullptr);
      const auto units = static_cast<std::int64_t>(chips * 10000.0);
      label->SetText(SkinUtil::ToValueString(units * mul));
      CountText(label, static_cast<double>(units), static_cast<double>(units * mul), 0.3f,
                [](double v) { return SkinUtil::ToValueString(static_cast<std::int64_t>(v)); });
    }
    GrantSkinLater(mul, true, true);
    return;
  }
  if (kind != TaskRewardType::Gold && kind != TaskRewardType::Diamond) return;
  // Called at once, while ClaimTask waits for the timer; GrantSkinLater makes the same pair of
  // calls.
  Awards().WaitClaimTask(_entry, true);
  const bool gold = kind == TaskRewardType::Gold;
  ui::Object* label = contentPane()->GetChildByPath(gold ? "GoldLabel.title" : "DiamondLabel.title");
  // Only the label is multiplied here: 500 with a factor of 1.5 counts up to 750. ClaimTask gets
  // the entry and the double flag, not the raised amount.
  CountText(label, _entry.rewardVal, _entry.rewardVal * _entry.doubleFactor, 0.3f, [gold](double v) {
    return gold ? Reward::RewardPresenter::Instance().ToGoldString(v)
                : Reward::RewardPresenter::Instance().ToDiamondString(v);
  });
  // The first timer claims after 0.3 s, as the count ends, and the second closes 0.3 s later. Both
  // run on the dialog and reach it through the Ref, so they do nothing if it has gone.
  ui::Ref<ui::Object> self = ref();
  TimerOn(this, 0.3f).OnComplete([self] {
    auto* d = dynamic_cast<RewardDialog*>(self.get());
    if (d == nullptr) return;
    Awards().ClaimTask(&d->_entry, true, 1);
    TimerOn(d, 0.3f).OnComplete([self] {
      if (auto* dialog = dynamic_cast<RewardDialog*>(self.get())) dialog->Close();
    });
  });
}

void RewardDialog::GrantSkinLater(int mul, bool bDouble, bool thenClose) {
  ui::Object* group = _skinGroup.get();
  if (group == nullptr) return;
  Awards().WaitClaimTask(_entry, bDouble);
  // The delay runs on the group, which outlives the dialog when the plain claim has closed it.
  ui::Ref<ui::Object> groupRef = group->ref();
  ui::Ref<ui::Object> self = ref();
  // A copy, because the dialog and its _entry may be gone when the timer fires. The lambda is
  // mutable so that ClaimTask can take a non-const pointer to it.
  DailyTaskEntry entry = _entry;
  TimerOn(group, kSkinGrantDelay).OnComplete([groupRef, self, entry, mul, bDouble, thenClose]() mutable {
    ui::Object* g = groupRef.get();
    // If the group has gone, neither the chips nor the claim is made.
    if (g == nullptr) return;
    if (auto* widget = dynamic_cast<SkinRewardChips*>(g)) widget->RewardChip(mul);
    // The widget frees itself once its cards have flown.
    g->RemoveFromParent();
    Awards().ClaimTask(&entry, bDouble, 1);
    // The claim does not depend on the dialog; only closing does, and only after a video, since
    // OnNoThanks has already closed it.
    if (auto* d = dynamic_cast<RewardDialog*>(self.get()); d != nullptr && thenClose) d->Close();
  });
}

void RewardDialog::OnExit() {
  // A group no claim has started on would stay on the top layer for ever.
  if (!_claimStarted) {
    // Once a claim has started, the timer in GrantSkinLater still needs the group, so it is left
    // alone.
    if (ui::Object* g = _skinGroup.get()) g->Dispose();
  }
  // Sent on each exit within a session, claimed or not, so that an open task list redraws.
  if (Orvane::Session::HasCurrent()) Awards().listener.EmitEvent(AwardPresenter::EventType::OnTaskChange);
}

}  // namespace Award
