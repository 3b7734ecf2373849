/*
 * Joins each stored task with its configuration row, moves it from Lock through UnLock and Claim
 * to Over as days pass and levels or hints are counted, and writes each step back to the saved
 * record. Launcher builds the working list in _entries once. Until it has run, counting, unlocking
 * and automatic claiming return at once. The record stays the source of state and count, while
 * unlock day, target, type and share come from the configuration at launch. Claiming adds a task's
 * share to the stored progress.
 */
#include "economy/NewbieTaskPresenter.h"

#include <algorithm>
#include <cstdlib>

#include "economy/NewbieTaskDialog.h"
#include "economy/Welfare.h"
#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "game/BottomView.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "game/GamePresenter.h"
#include "sdk/Track.h"

const char* NTaskStateName(NTaskState state) {
  switch (state) {
    case NTaskState::Lock: return "Lock";
    case NTaskState::UnLock: return "UnLock";
    case NTaskState::Claim: return "Claim";
    case NTaskState::Over: return "Over";
  }
  // Reached only by a number outside the four states, such as one cast from stored data.
  return "Lock";
}

bool NewbieTaskPresenter::OpenNewbie() {
  // The configuration is read once the main scene is entered; before, the feature is closed.
  if (!CoreDataPresenter::Instance().hadEnterMainScene) return false;
  // A missing A/B record counts as closed, so callers need no null check of their own.
  const auto ab = CoreDataPresenter::GameAbData();
  if (ab == nullptr || !ab->openMoney() || !ab->openNewbie()) return false;
  return CoreDataPresenter::GameCoreConfig().newbieTaskPrice != 0;
}

void NewbieTaskPresenter::OnInit() {
  _option = &Orvane::SDataManager::GetOption<NewbieData>();
  // An entry given earlier in this session (a test's stand-in) is kept.
  if (BottomView::Feature(ButtonType::Newbie) == nullptr) {
    BottomFeature f;
    f.isOpen = [] { return OpenNewbie(); };
    f.open = [] { NewbieTaskDialog::OpenDialog(); };
    // The stored place shows only once the prize is claimed; until then the view gets kNotQueued.
    f.queuePlace = [] {
      const NewbieTaskPresenter& p = Instance();
      return p.IsClaim() ? p.QueueIndex() : Welfare::kNotQueued;
    };
    // Registered under the owner's address, the same key removeListeners uses to drop it.
    f.onListChange = [](const void* owner, std::function<void()> cb) {
      CoreDataPresenter::Instance().listener.OnAbUpdate(owner, std::move(cb));
    };
    f.removeListeners = [](const void* owner) { CoreDataPresenter::Instance().listener.RemoveGone(owner); };
    BottomView::ProvideFeature(ButtonType::Newbie, std::move(f));
  }
}

// The launch is tried again on each A/B update, so a feature switched on later in the session
// still gets its list. Repeats are harmless, as _hadLauncher stops them. The counting callbacks
// are registered even while the feature is closed, since Count checks that itself.
void NewbieTaskPresenter::OnEnterMainScene() {
  Launcher();
  CoreDataPresenter::Instance().listener.OnAbUpdate(this, [this] { Launcher(); });
  GamePresenter::Instance().listener.OnCompleteLevel(this, [this] { CheckCompleteLevel(); });
  GamePresenter::Instance().listener.OnReduceTip(this, [this] { CheckUseTip(); });
}

void NewbieTaskPresenter::OnNewDay() {
  // The day must move first, because CheckUnLock compares against it: going from 1 to 2 opens the
  // tasks with unLockDay 2. Before the launch CheckUnLock does nothing, and the isNewDay flag
  // makes Launcher catch up.
  SetDayIndex(D().dayIndex + 1);
  SetIsNewDay(true);
  CheckUnLock();
  // Without this test the "not queued" mark would be lowered as if it were a place.
  if (D().queueIndex != Welfare::kNotQueued) SetQueueIndex(Welfare::LowerQueuePlace(D().queueIndex));
}

// [SECTION] Record

NewbieData& NewbieTaskPresenter::D() const {
  // _option is mutable so that the const getters can fetch the record too.
  if (_option == nullptr) _option = &Orvane::SDataManager::GetOption<NewbieData>();
  return _option->data;
}

void NewbieTaskPresenter::Dirty() {
  // Called for its side effect: it fills _option before the next line uses it.
  D();
  _option->SetDirty();
}

void NewbieTaskPresenter::SetDayIndex(int value) {
  D().dayIndex = value;
  Dirty();
}

void NewbieTaskPresenter::SetProgressValue(int value) {
  D().progressValue = value;
  Dirty();
}

void NewbieTaskPresenter::SetIsClaim(bool value) {
  D().isClaim = value;
  Dirty();
}

void NewbieTaskPresenter::SetIsNewDay(bool value) {
  D().isNewDay = value;
  Dirty();
}

void NewbieTaskPresenter::SetQueueIndex(int value) {
  D().queueIndex = Welfare::ClampQueuePlace(value);
  Dirty();
}

void NewbieTaskPresenter::InitQueueIndex() {
  // Repeated calls keep the place already held.
  if (D().queueIndex == Welfare::kNotQueued) SetQueueIndex(Welfare::FirstQueuePlace());
}

// Index 7 is looked up as "7". The pointer leads into the map itself, so writes through it change
// the record.
NewbieData::NewbieTask* NewbieTaskPresenter::Stored(int index) {
  auto it = D().taskDic.find(std::to_string(index));
  return it != D().taskDic.end() ? &it->second : nullptr;
}

// Only state and count go back; forceOpen is left as CheckForceOpenDelay set it.
void NewbieTaskPresenter::StoreEntry(const NTaskEntry& e) {
  if (NewbieData::NewbieTask* t = Stored(e.index)) {
    t->state = e.state;
    t->cur = e.curValue;
  }
  Dirty();
}

// The pointer leads into _entries and is void once that vector is rebuilt.
const NTaskEntry* NewbieTaskPresenter::Entry(int index) const {
  for (const NTaskEntry& e : _entries) {
    if (e.index == index) return &e;
  }
  return nullptr;
}

// [SECTION] Launch

void NewbieTaskPresenter::Launcher() {
  if (!OpenNewbie() || _hadLauncher) return;
  const GameCoreConfig& config = CoreDataPresenter::GameCoreConfig();
  // Seeds the record from the configuration only when it is empty, so later starts keep the stored
  // states and counts. Of two rows with one index, emplace keeps the first.
  if (D().taskDic.empty()) {
    for (const auto& row : config.newbieTasks) {
      NewbieData::NewbieTask task;
      task.index = row.index;
      D().taskDic.emplace(std::to_string(row.index), task);
    }
    Dirty();
  }
  int shares = 0;
  for (const auto& row : config.newbieTasks) shares += row.progressValue;
  if (shares != kFullProgress) {
    engine::Log::Warning("NewbieTaskPresenter: the newbieTasks shares sum to " + std::to_string(shares) +
                         ", not 100; the prize opens at 100 or more");
  }
  // In the tasks' order, whatever the order of the stored keys' texts.
  std::vector<const NewbieData::NewbieTask*> stored;
  for (const auto& [key, task] : D().taskDic) stored.push_back(&task);
  // As text "10" comes before "2"; by number task 2 comes first.
  std::sort(stored.begin(), stored.end(), [](const auto* a, const auto* b) { return a->index < b->index; });
  _entries.clear();
  for (const NewbieData::NewbieTask* task : stored) {
    const GameCoreConfig::NewbieTaskInfo* row = config.GetTaskInfo(task->index);
    if (row == nullptr) {
      // A changed configuration: the task keeps its stored state and is left out of the views.
      engine::Log::Warning("NewbieTaskPresenter: stored task " + std::to_string(task->index) +
                           " has no row in newbieTasks; it is kept and not shown");
      continue;
    }
    NTaskEntry e;
    e.index = task->index;
    e.state = task->state;
    e.curValue = task->cur;
    e.unLockDay = row->unlockDay;
    e.targetValue = row->targetValue;
    e.progressValue = row->progressValue;
    e.type = row->type;
    _entries.push_back(e);
  }
  // Must be set before CheckAllTask, which returns while it is false.
  _hadLauncher = true;
  if (D().isNewDay) CheckAllTask();
}

// [SECTION] Tasks

void NewbieTaskPresenter::Count(int type) {
  if (!OpenNewbie() || !_hadLauncher) return;
  for (NTaskEntry& e : _entries) {
    // All unlocked tasks of the type advance on one event; a finished task stops counting.
    if (e.state != NTaskState::UnLock || e.type != type) continue;
    e.curValue += 1;
    // With a target of 5, the fifth event moves the task to Claim. It then leaves UnLock, so the
    // finish is tracked once.
    if (e.curValue >= e.targetValue) {
      e.state = NTaskState::Claim;
      sdk::SdkTrack::Track512Commit("welfare_finish", e.unLockDay, e.type);
    }
    StoreEntry(e);
  }
}

// Does not look at the state: a second call would add the share again, so both callers check
// first. An unknown index changes nothing.
void NewbieTaskPresenter::ClaimTask(int index) {
  for (NTaskEntry& e : _entries) {
    if (e.index != index) continue;
    e.state = NTaskState::Over;
    StoreEntry(e);
    SetProgressValue(D().progressValue + e.progressValue);
    return;
  }
}

bool NewbieTaskPresenter::ClaimFromRow(int index) {
  const NTaskEntry* e = Entry(index);
  if (e == nullptr) return false;
  // The second half covers a target lowered in the configuration: 7 stored against a new target of
  // 5 is done without another event.
  const bool done = e->state == NTaskState::Claim || (e->state == NTaskState::UnLock && e->curValue >= e->targetValue);
  if (!done) return false;
  sdk::SdkTrack::Track512Commit("welfare_task_claim", e->unLockDay, e->type);
  ClaimTask(index);
  return true;
}

void NewbieTaskPresenter::CheckUnLock() {
  if (!OpenNewbie() || !_hadLauncher) return;
  for (NTaskEntry& e : _entries) {
    // Comparing with "later than today" also opens tasks whose day was skipped.
    if (e.unLockDay > D().dayIndex || e.state != NTaskState::Lock) continue;
    e.state = NTaskState::UnLock;
    StoreEntry(e);
  }
}

void NewbieTaskPresenter::CheckAutoClaim() {
  if (!OpenNewbie() || !_hadLauncher) return;
  for (const NTaskEntry& e : _entries) {
    if (e.unLockDay > D().dayIndex) continue;
    const bool done = e.state == NTaskState::Claim || (e.state == NTaskState::UnLock && e.curValue >= e.targetValue);
    // ClaimTask changes the entry in place and never resizes _entries, so the loop stays valid.
    if (done) ClaimTask(e.index);
  }
}

void NewbieTaskPresenter::CheckAllTask() {
  if (!OpenNewbie() || !_hadLauncher) return;
  // Unlocking comes first, so a task opened today with its target already met is claimed in the
  // same pass.
  CheckUnLock();
  CheckAutoClaim();
  SetIsNewDay(false);
}

void NewbieTaskPresenter::CheckForceOpenDelay() {
  if (!OpenNewbie() || !_hadLauncher) return;
  bool any = false;
  for (auto& [key, task] : D().taskDic) {
    // Tasks without a configuration row are passed over, as the dialog would have nothing to show
    // for them.
    if (task.state != NTaskState::Claim || task.forceOpen || Entry(task.index) == nullptr) continue;
    task.forceOpen = true;
    any = true;
  }
  if (!any) return;
  Dirty();
  // One dialog is queued however many tasks were marked in this pass.
  Orvane::SDialogManager::instance().AddDialogToWaitList([] { NewbieTaskDialog::OpenDialog(); });
}
