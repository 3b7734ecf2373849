#include "framework/SPlayer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SAudioManager.h"
#include "framework/SDataManager.h"
#include "framework/SDateManager.h"
#include "framework/SPresenter.h"
#include "framework/SVibrationManager.h"
#include "game/BigTips.h"
#include "game/PresenterRegistry.h"
#include "sdk/Loom.h"
#include "sdk/Sdk.h"
#include "ui/Stage.h"

namespace Orvane {

namespace {

// The presenters and per-frame callbacks of one session; the presenters are destroyed with it.
struct PlayerState {
  std::vector<std::unique_ptr<SPresenter>> owned;
  std::vector<SPresenter*> list;
  std::vector<ISRemoveAbleContainer*> listeners;
  std::vector<std::pair<std::type_index, SPresenter*>> types;
  std::vector<SPlayer::UpdateCallback> updates;
  // The frame's copy of `updates` (callbacks may add and remove callbacks), kept so that
  // the copy reuses its memory from frame to frame; in use while a pass runs.
  std::vector<SPlayer::UpdateCallback> updatesPass;
  bool updatesPassBusy = false;
  ~PlayerState() {
    // Newest first, as the session destroys its objects.
    while (!owned.empty()) owned.pop_back();
  }
};

PlayerState& State() { return Session::Current().Get<PlayerState>(); }
std::vector<std::unique_ptr<SPresenter>>& OwnedPresenters() { return State().owned; }
std::vector<SPresenter*>& PresenterList() { return State().list; }
std::vector<ISRemoveAbleContainer*>& PresenterListeners() { return State().listeners; }
std::vector<std::pair<std::type_index, SPresenter*>>& PresenterTypes() { return State().types; }
std::vector<SPlayer::UpdateCallback>& UpdateCallbacks() { return State().updates; }

}  // namespace

SPlayer& SPlayer::instance() { return Session::Current().Get<SPlayer>(); }
STimer& SPlayer::timer() { return Session::Current().Get<STimer>(); }
SPlayer::Listener& SPlayer::listener() { return Session::Current().Get<Listener>(); }

// [SECTION] Listener

void SPlayer::Listener::OnGameInitFinish(const void* owner, Callback callback) {
  if (SPlayer::instance()._isGameInitFinish) {
    if (callback) callback();
    return;
  }
  Add(owner, EventType::OnGameInitFinish, std::move(callback));
}

// [SECTION] Start-up

void SPlayer::CheckInit() {
  if (_isInit) return;
  _isInit = true;
  // The dispatcher exists before any SDK callback can arrive.
  sdk::utils::InitializeLoom();
  if (*ConfigureLibraries) (*ConfigureLibraries)();
  SDataManager::instance().CheckInit();
  // What a power cut must not take within the store's checkpoint delay: the wallet, the
  // level's progress and the reward of a level solved but not yet claimed.
  SDataManager::SetUrgentRecords({"Reward.RewardData", "LevelPresenterData", "PendingLevelReward"});
  SDataManager::ShowCannotSave = [] {
    if (!ui::Stage::HasCurrent()) return;
    std::string text;
    if (!LanguageMgr::Instance().GetTextByKey("CannotSaveProgress", text)) text = "CannotSaveProgress";
    try {
      BigTips::ShowTips(text);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("SPlayer: the cannot-save toast failed: ") + e.what());
    }
  };
  SDateManager& clock = SDateManager::instance();
  clock.CheckInit();
  clock.AddNewDayCallback([this] { OnNewDay(); });
  clock.AddTimeUpdateCallback([this](int64_t t) { OnTimeUpdate(t); });
  clock.AddRequestServerTimeImpl([this] { RequestServerTime(); });

  // The frame's commit comes after everything else of the frame (tween and UI callbacks
  // included), so all that changed in a frame lands in one transaction.
  engine::Engine::Current().AddFrameCallback(engine::FramePhase::EndOfFrame, [] {
    if (!Session::HasCurrent()) return;
    SDataManager& store = SDataManager::instance();
    if (store.isInit()) store.Update(engine::Engine::Current().GetTime().unscaledDeltaTime());
  });

  engine::GameObject* root = engine::GameObject::Create("[GPlayer]");
  engine::DontDestroyOnLoad(root);
  _component = root->AddComponent<SPlayerComponent>();
  _component->_player = this;
  root->AddComponent<SAudioManager>();
  root->AddComponent<SVibrationManager>();

  LoadAllPresenter();
  // Each pass completes for every presenter before the next begins.
  for (SPresenter* p : PresenterList()) p->OnAwake();
  for (SPresenter* p : PresenterList()) p->OnInit();
  for (SPresenter* p : PresenterList()) p->OnEnter();
  _isInitAllPresenter = true;

  clock.SendGetTimeRequest();
}

void SPlayer::OnEnterMainScene() {
  for (SPresenter* p : PresenterList()) p->OnEnterMainScene();
}

void SPlayer::OnExitMainScene() {
  for (SPresenter* p : PresenterList()) p->OnExitMainScene();
}

void SPlayer::OnGameInitFinish() {
  _isGameInitFinish = true;
  listener().EmitEvent(EventType::OnGameInitFinish);
}

// [SECTION] Per-frame callbacks

void SPlayer::AddUpdate(const UpdateCallback& update) {
  if (!update) return;
  auto& list = UpdateCallbacks();
  std::erase(list, update);
  list.push_back(update);
}

void SPlayer::RemoveUpdate(const UpdateCallback& update) { std::erase(UpdateCallbacks(), update); }

// [SECTION] Running state

bool SPlayer::isRunning() { return _isRunning && _pauseGame < 1 && !_isPauseGameOtherTag; }

void SPlayer::SetRunning(bool running) {
  _isRunning = running;
  UpdateRunningState();
}

void SPlayer::AddPauseGame() {
  ++_pauseGame;
  UpdateRunningState();
}

void SPlayer::CostPauseGame() {
  --_pauseGame;
  UpdateRunningState();
}

void SPlayer::SetPauseGameOtherTag(bool value) {
  _isPauseGameOtherTag = value;
  UpdateRunningState();
}

void SPlayer::UpdateRunningState() {
  const int32_t state = isRunning() ? 1 : 0;
  if (state == _runningState) return;
  _runningState = state;
  // Physics would follow the running state here when OrvaneConst::ValidPausePhysic2D/3D is
  // on; both are off, so physics never pauses.
  listener().EmitEvent(EventType::OnRunningChange);
}

// [SECTION] Listeners

void SPlayer::RemoveAllListener(const void* owner) {
  for (ISRemoveAbleContainer* hub : PresenterListeners()) hub->Remove(owner);
  listener().Remove(owner);
}

void SPlayer::RemoveAllListenerGone(const void* owner) {
  for (ISRemoveAbleContainer* hub : PresenterListeners()) hub->RemoveGone(owner);
  listener().RemoveGone(owner);
}

// [SECTION] Clock channel

void SPlayer::OnTimeUpdate(int64_t time) {
  curTime = time;
  const int64_t offline = SDateManager::instance().offlineTime();
  if (offline > 10 && _isInitAllPresenter) {
    for (SPresenter* p : PresenterList()) p->OnOfflineTimeTick(offline);
  }
}

void SPlayer::OnNewDay() {
  if (Util::IsLog) engine::Log::Info("Player:on new day:" + std::to_string(curTime));
  for (SPresenter* p : PresenterList()) p->OnNewDay();
  listener().EmitEvent(EventType::OnNewDay);
}

void SPlayer::RequestServerTime() {
  if (!useNetworkTime) return;
  int64_t time = 0;
  if (sdk::Sdk::HadInitNtpTime()) time = sdk::Sdk::GetCurrentNtpTime() / 1000;
  ResponseServerTime(time);
}

void SPlayer::ResponseServerTime(int64_t time) { SDateManager::instance().OnTimeResponse(time); }

bool SPlayer::isTimeOk() { return curTime >= 1 && SDateManager::requestTimeOk(); }
float SPlayer::totalPlayTime() { return SDateManager::instance().playTime(); }
float SPlayer::offlineTime() { return static_cast<float>(SDateManager::instance().offlineTime()); }
int64_t SPlayer::countdownNewDay() { return SDateManager::instance().countdownNewDay(); }

// [SECTION] Frame

void SPlayer::Update() {
  if (!_isInit) return;
  const engine::Time& time = engine::Engine::Current().GetTime();
  const float dt = time.deltaTime();
  _secondTickInterval += dt;
  timer().Update(dt);
  if (PlayerState& state = State(); !state.updates.empty()) {
    // A pass started from inside a callback takes a copy of its own.
    std::vector<UpdateCallback> nested;
    const bool outer = !state.updatesPassBusy;
    std::vector<UpdateCallback>& callbacks = outer ? state.updatesPass : nested;
    callbacks.assign(state.updates.begin(), state.updates.end());
    struct PassScope {
      PlayerState& state;
      std::vector<UpdateCallback>& callbacks;
      bool outer;
      ~PassScope() {
        callbacks.clear();  // the pass's references go, as a copy's would
        if (outer) state.updatesPassBusy = false;
      }
    } scope{state, callbacks, outer};
    if (outer) state.updatesPassBusy = true;
    for (const UpdateCallback& cb : callbacks) {
      if (cb && *cb) (*cb)();
    }
  }
  listener().EmitEvent(EventType::OnUpdate);
  for (SPresenter* p : PresenterList()) p->Update(dt);
  SDateManager::instance().Update(time.unscaledDeltaTime());
  if (_secondTickInterval >= 1.0f) {
    _secondTickInterval -= 1.0f;
    if (_isInitAllPresenter) {
      for (SPresenter* p : PresenterList()) p->OnSecondTick();
    }
    listener().EmitEvent(EventType::OnSecondTick);
  }
  if (isRunning() && *UpdateManualTweens) (*UpdateManualTweens)(dt);
}

// [SECTION] Presenters

void SPlayer::AddPresenterBase(std::unique_ptr<SPresenter> presenter, std::type_index type) {
  if (!presenter) throw std::logic_error("SPlayer::AddPresenter: null presenter");
  SPresenter* raw = presenter.get();
  if (ISRemoveAbleContainer* hub = raw->listenerContainer()) PresenterListeners().push_back(hub);
  OwnedPresenters().push_back(std::move(presenter));
  PresenterTypes().emplace_back(type, raw);
  auto& list = PresenterList();
  list.push_back(raw);
  std::stable_sort(list.begin(), list.end(),
                   [](SPresenter* a, SPresenter* b) { return a->Priority() > b->Priority(); });
}

SPresenter* SPlayer::FindPresenter(std::type_index type) {
  for (auto& [t, p] : PresenterTypes()) {
    if (t == type) return p;
  }
  return nullptr;
}

void SPlayer::LoadAllPresenter() {
  const std::vector<PresenterRegistration>& table = *presenterTable != nullptr ? **presenterTable : PresenterRegistry();
  for (const PresenterRegistration& entry : table) {
    if (HasPresenter(entry.type)) continue;
    AddPresenterBase(entry.create(), entry.type);
  }
}

const std::vector<SPresenter*>& SPlayer::presenters() { return PresenterList(); }

// [SECTION] Root component

void SPlayer::SPlayerComponent::Update() {
  if (_player != nullptr) _player->Update();
}

void SPlayer::SPlayerComponent::OnApplicationPause(bool paused) {
  if (paused) {
    SDataManager::SaveAllDataOnPause();
    return;
  }
  SDateManager::instance().EnterForeground();
}

void SPlayer::SPlayerComponent::OnApplicationQuit() { SDataManager::SaveAllDataOnQuit(); }

}  // namespace Orvane
