/*
 * Draws the newbie tasks by day, lets the player claim finished ones, and hands over the final
 * prize when the progress is full. The task data and its rules live in NewbieTaskPresenter; the
 * dialog reads its entries and builds rows for the chosen tab. A claimed row reports back through
 * a callback, which moves the progress bar and rebuilds the list from the new data. The prize
 * claim either gives a queue place or, when the main game has no account, opens the binding
 * prompt, and closes the dialog in both cases.
 */
#include "economy/NewbieTaskDialog.h"

#include <algorithm>
#include <string>

#include "economy/Welfare.h"
#include "framework/LanguageMgr.h"
#include "framework/Session.h"
#include "game/BigTips.h"
#include "game/CoreDataPresenter.h"
#include "game/QueueDialog.h"
#include "redeem/XRedeemPresenter.h"
#include "sdk/Track.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Text.h"
#include "ui/Tweens.h"

namespace {

// A missing component or controller is skipped, so a layout without that controller does not stop
// the rest from being drawn.
void SetPage(ui::Component* com, const char* controller, const std::string& page) {
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) c->SetSelectedPage(page);
}

void SetVar(ui::Object* obj, const char* name, const std::string& value) {
  if (auto* text = dynamic_cast<ui::TextField*>(obj)) {
    text->SetVar(name, value);
    text->FlushVars();
  }
}

NewbieTaskPresenter& Newbie() { return NewbieTaskPresenter::Instance(); }

}  // namespace

// [SECTION] Tab

void NewbieDayLabel::Init(int day) {
  _day = day;
  SetVar(GetChild("title"), "day", std::to_string(day));
  SetVar(GetChild("title2"), "day", std::to_string(day));
  // With DayIndex 2, tabs 1 and 2 are unlocked and tab 3 is locked. At DayIndex 0 all three are
  // locked.
  SetPage(this, "State", Newbie().DayIndex() < day ? "Lock" : "UnLock");
}

void NewbieDayLabel::SetClick(std::function<void(int)> callback) {
  onClick().Set([this, callback = std::move(callback)] {
    // Days count from 1 and pages from 0, so the tab of day 3 passes 2 to ChangePage.
    if (callback) callback(_day - 1);
  });
}

// [SECTION] Row

void NewbieTaskItem::Init(const NTaskEntry& entry) {
  // The row keeps the index and not the entry, so a later click looks up the task as it is then.
  _index = entry.index;
  SetPage(this, "TaskType", entry.type == NewbieTaskPresenter::kTypeLevel ? "Level" : "Tip");
  SetPage(this, "State", NTaskStateName(entry.state));
  Orvane::LanguageMgr::AddObserver(this, false);
  SetVar(GetChild("taskText"), "count", std::to_string(entry.targetValue));
  SetVar(GetChild("taskTipText"), "count", std::to_string(entry.targetValue));
  if (ui::Object* btn = GetChild("btnTask")) {
    // The count is capped at the target: 8 of 5 reads "5/5".
    btn->SetText(std::to_string(std::min(entry.curValue, entry.targetValue)) + "/" + std::to_string(entry.targetValue));
  }
  if (ui::Object* t = GetChild("progressText")) {
    t->SetText(std::string("+").append(std::to_string(entry.progressValue)).append("%"));
  }
}

void NewbieTaskItem::SetClaim(std::function<void()> callback) {
  ui::Object* btn = GetChild("btnClaim");
  if (btn == nullptr) return;
  // Rows come back from the list's pool, so the handler is Set and not Added; a reused row must
  // not also run the claim of an earlier use.
  btn->onClick().Set([this, callback = std::move(callback)] {
    const NTaskEntry* e = Newbie().Entry(_index);
    if (e == nullptr) return;
    // Copied before the claim, so the tip below does not depend on what claiming does to the
    // entry.
    const int share = e->progressValue;
    // A row shown in another state (a badly authored page) claims nothing.
    if (!Newbie().ClaimFromRow(_index)) return;
    BigTips::ShowTips(std::string("+").append(std::to_string(share)).append("%"));
    // Comes last because the dialog's callback rebuilds the list, which sends this very row back
    // to the pool.
    if (callback) callback();
  });
}

void NewbieTaskItem::DisposeContent() {
  // Undoes the AddObserver made in Init. A row can outlive the session at shutdown, and then there
  // is no current session to remove it from.
  if (Orvane::Session::HasCurrent()) Orvane::LanguageMgr::RemoveObserver(this);
  ui::Label::DisposeContent();
}

// [SECTION] Dialog

void NewbieTaskDialog::BindClasses() {
  ui::Package::SetExtension<NewbieDayLabel>(NewbieDayLabel::kUrl);
  ui::Package::SetExtension<NewbieTaskItem>(NewbieTaskItem::kUrl);
}

void NewbieTaskDialog::OnInit() {
  // The classes must be bound before the content is created, or the tabs and rows would not be
  // made as NewbieDayLabel and NewbieTaskItem and the casts to them would give null.
  BindClasses();
  // The prize pictures are the common package's.
  if (ui::Package::GetByName("Common") == nullptr) ui::Package::AddPackage("ui/Common");
  SetContentWith("Newbie", "弹窗_新手任务", FixMode::Center);
}

void NewbieTaskDialog::OnEnter() {
  sdk::SdkTrack::Track512Commit("welfare_show");
  ui::Component* content = contentPane();
  _list = content->GetChild<ui::List>("list");
  _progress = content->GetChild<ui::ProgressBar>("progress");
  for (int i = 0; i < 3; ++i) {
    NewbieDayLabel* tab = content->GetChild<NewbieDayLabel>("tab" + std::to_string(i + 1));
    _tabs[i] = tab;
    // A missing tab leaves its slot null, which ChangePage checks for.
    if (tab == nullptr) continue;
    tab->Init(i + 1);
    tab->SetClick([this](int index) { ChangePage(index); });
  }
  const int price = CoreDataPresenter::GameCoreConfig().newbieTaskPrice;
  const std::string code = Welfare::MainGameCode();
  if (auto* box = content->GetChild<ui::Loader>("boxLoader")) {
    // No game chosen yet: the plain gift of the package.
    box->SetURL(code.empty() ? std::string("ui://Newbie/giftBox") : "ui://Common/福利-货币" + code);
  }
  if (auto* money = content->GetChild<ui::Loader>("moneyLoader")) {
    money->SetURL(code.empty() ? std::string() : "ui://Common/货币" + code);
  }
  const std::string prize = Welfare::PrizeText(price);
  if (ui::Object* t = content->GetChild("moneyText")) t->SetText(prize);
  if (ui::Object* label = content->GetChild("shownOnlyText")) label->SetVisible(!prize.empty());
  // Before the clock's first new day (day 0) the first tab shows, locked.
  ChangePage(std::clamp(Newbie().DayIndex() - 1, 0, 2));
  // The maximum is set before the value, so the bar is filled against the right range. The first
  // fill is not animated; later ones, after a claim, are.
  if (ui::ProgressBar* bar = _progress.get()) bar->SetMax(NewbieTaskPresenter::kFullProgress);
  RefreshProgress(false);
}

void NewbieTaskDialog::OnExit() {
  // Stops a fill or shake of the bar that is still running when the dialog closes.
  if (ui::ProgressBar* bar = _progress.get()) ui::Stage::Current().tweens().KillTarget(bar->ref().key());
}

void NewbieTaskDialog::InitTouchListener() {
  AddButtonClick("n0.btnClose", [this] { Close(); });
  AddButtonClick("btnClaim", [this] { OnClaimPrize(); });
}

void NewbieTaskDialog::ChangePage(int index) {
  _tab = std::clamp(index, 0, 2);
  for (int i = 0; i < 3; ++i) {
    if (NewbieDayLabel* tab = _tabs[i].get()) SetPage(tab, "Trigger", i == _tab ? "Choose" : "Normal");
  }
  RebuildList();
  if (ui::Object* tip = contentPane()->GetChild("lockTipText")) {
    // A locked day can still be opened: its rows are listed and this tip names the day it unlocks.
    // At DayIndex 1, page 1 shows the tip with day 2.
    tip->SetVisible(Newbie().DayIndex() < _tab + 1);
    SetVar(tip, "day", std::to_string(_tab + 1));
  }
}

void NewbieTaskDialog::RebuildList() {
  ui::List* list = _list.get();
  if (list == nullptr) return;
  // The old rows are returned to the pool first, and AddItemFromPool below can then reuse them.
  // Init therefore has to set everything a row shows.
  list->RemoveChildrenToPool();
  for (const NTaskEntry& e : Newbie().taskEntries()) {
    // unLockDay counts from 1 and _tab from 0, so page 0 takes the entries of day 1.
    if (e.unLockDay != _tab + 1) continue;
    auto* row = dynamic_cast<NewbieTaskItem*>(list->AddItemFromPool(NewbieTaskItem::kUrl));
    if (row == nullptr) continue;
    row->Init(e);
    row->SetClaim([this] {
      RefreshProgress(true);
      RebuildList();
    });
  }
  list->ResizeToFit();
}

void NewbieTaskDialog::RefreshProgress(bool tween) {
  const int value = Newbie().ProgressValue();
  SetPage(contentPane(), "State", Newbie().ProgressFull() ? "Claim" : "Task");
  ui::ProgressBar* bar = _progress.get();
  if (bar == nullptr) return;
  // The shares can add up to more than a full bar; the surplus is not drawn.
  const double shown = std::min(value, NewbieTaskPresenter::kFullProgress);
  if (tween) {
    bar->TweenValue(shown, 0.8f);
  } else {
    bar->SetValue(shown);
  }
}

void NewbieTaskDialog::OnClaimPrize() {
  NewbieTaskPresenter& p = Newbie();
  // Not full yet: the bar shakes and the dialog stays open. _shaking drops further presses until
  // the shake ends, and the Ref check skips the reset if the dialog has gone by then.
  if (!p.ProgressFull()) {
    if (_shaking) return;
    _shaking = true;
    ui::Ref<ui::Object> self = ref();
    Welfare::Shake(_progress.get(), 2, [this, self] {
      if (self.alive()) _shaking = false;
    });
    return;
  }
  // Without an account nothing is recorded, so the prize can still be claimed after one has been
  // bound.
  if (!Welfare::HasMainAccount()) {
    BindingDialog::OpenDialog();
  } else {
    p.SetIsClaim(true);
    // Gives the place that the next line reads, so it has to run before QueueDialog opens.
    p.InitQueueIndex();
    QueueDialog::OpenDialog(p.QueueIndex());
    sdk::SdkTrack::Track512Commit("welfare_reward_claim");
  }
  Close();
}

// [SECTION] Binding prompt

void BindingDialog::InitTouchListener() {
  AddButtonClick("n0.btnClose", [this] { Close(); });
  AddButtonClick("btnConfirm", [this] { Close(); });
}
