#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/GameObject.h"
#include "framework/LibraryFrame.h"
#include "framework/SEventDispatch.h"
#include "framework/STimer.h"
#include "framework/Session.h"
#include "framework/Util.h"

namespace Orvane {

class SPresenter;

// One entry of the presenter registration table: the class and how to make one.
struct PresenterRegistration {
  std::type_index type;
  std::function<std::unique_ptr<SPresenter>()> create;
};

// The framework root: one-time start-up, the presenters, and everything per frame.
class SPlayer {
 public:
  enum class EventType { OnGameInitFinish = 0, OnSecondTick = 1, OnRunningChange = 2, OnUpdate = 3, OnNewDay = 4 };

  class Listener : public SEventDispatch<EventType> {
   public:
    using SEventDispatch<EventType>::Add;
    // Runs at once, without storing, when the game has already finished its initialisation.
    void OnGameInitFinish(const void* owner, Callback callback);
    void OnSecondTick(const void* owner, Callback callback) {
      Add(owner, EventType::OnSecondTick, std::move(callback));
    }
    void OnRunningChange(const void* owner, Callback callback) {
      Add(owner, EventType::OnRunningChange, std::move(callback));
    }
    void OnUpdate(const void* owner, Callback callback) { Add(owner, EventType::OnUpdate, std::move(callback)); }
    void OnNewDay(const void* owner, Callback callback) { Add(owner, EventType::OnNewDay, std::move(callback)); }
  };

  // Per-frame callbacks are shared objects compared by address.
  using UpdateCallback = std::shared_ptr<const std::function<void()>>;
  static UpdateCallback MakeUpdateCallback(std::function<void()> fn) {
    return std::make_shared<const std::function<void()>>(std::move(fn));
  }

  // The engine component on "[GPlayer]" that forwards frames, pause and quit.
  class SPlayerComponent : public engine::Behaviour {
   public:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    SPlayer* _player = nullptr;
  };

  // The session's player.
  static SPlayer& instance();
  virtual ~SPlayer() = default;

  // [SECTION] Session state
  static STimer& timer();
  static Listener& listener();
  static inline SessionValue<int64_t> curTime{0};
  static inline SessionValue<bool> useNetworkTime{OrvaneConst::UseNetworkTime};
  static inline SessionValue<bool> IsEmptyPackage{false};

  // [SECTION] Start-up and scenes
  void CheckInit();
  void OnEnterMainScene();
  void OnExitMainScene();
  virtual void OnGameInitFinish();
  bool isInitValid() const { return _isInit; }
  bool isGameInitFinish() const { return _isGameInitFinish; }
  bool isInitAllPresenter() const { return _isInitAllPresenter; }
  SPlayerComponent* component() const { return _component; }

  // The toolkit and tween settings at start-up (with the libraries' frame callbacks), and
  // the manual tween step of each running frame; tests may replace either.
  static inline SessionValue<std::function<void()>> ConfigureLibraries{&LibraryFrame::ConfigureAtStartUp};
  static inline SessionValue<std::function<void(float dt)>> UpdateManualTweens{&LibraryFrame::UpdateManualTweens};

  // [SECTION] Per-frame callbacks
  static void AddUpdate(const UpdateCallback& update);
  static void RemoveUpdate(const UpdateCallback& update);

  // [SECTION] Running and pause state
  static bool isRunning();
  static void SetRunning(bool running);
  static void AddPauseGame();
  static void CostPauseGame();
  static bool isPauseGameOtherTag() { return _isPauseGameOtherTag; }
  static void SetPauseGameOtherTag(bool value);
  static void UpdateRunningState();
  static int32_t pauseCount() { return _pauseGame; }

  // [SECTION] Listeners
  static void RemoveAllListener(const void* owner);
  // The same for an owner that is going away: none of its callbacks runs after the call,
  // not even in an emit under way (see ISRemoveAbleContainer::RemoveGone).
  static void RemoveAllListenerGone(const void* owner);

  // [SECTION] Clock channel
  virtual void OnTimeUpdate(int64_t time);
  virtual void OnNewDay();
  virtual void Update();
  virtual void RequestServerTime();
  virtual void ResponseServerTime(int64_t time);
  static bool isTimeOk();
  static float totalPlayTime();
  static float offlineTime();
  static int64_t countdownNewDay();

  // [SECTION] Presenters
  template <class T>
  static T& AddPresenter(std::unique_ptr<T> presenter) {
    T& ref = *presenter;
    AddPresenterBase(std::move(presenter), typeid(T));
    return ref;
  }
  // The presenter of exactly class T, created (without start-up calls) when missing.
  template <class T>
  static T& GetPresenter() {
    // Read every frame by some callers: a presenter stays until its session ends, and
    // session ids are never reused, so the one found is kept with its session's id.
    static uint64_t cachedSession = 0;
    static T* cached = nullptr;
    const uint64_t session = Session::Current().id();
    if (cachedSession == session && cached != nullptr) return *cached;
    T* found = static_cast<T*>(FindPresenter(typeid(T)));
    if (found == nullptr) found = &AddPresenter<T>(std::make_unique<T>());
    cachedSession = session;
    cached = found;
    return *found;
  }
  static bool HasPresenter(std::type_index type) { return FindPresenter(type) != nullptr; }
  // Creates every presenter of the registration table that is not there yet.
  static void LoadAllPresenter();
  static const std::vector<SPresenter*>& presenters();
  // The table LoadAllPresenter uses: the game's, unless a test sets its own.
  static inline SessionValue<const std::vector<PresenterRegistration>*> presenterTable{nullptr};

 private:
  static void AddPresenterBase(std::unique_ptr<SPresenter> presenter, std::type_index type);
  static SPresenter* FindPresenter(std::type_index type);

  static inline SessionValue<int32_t> _pauseGame{0};
  static inline SessionValue<bool> _isPauseGameOtherTag{false};
  static inline SessionValue<bool> _isRunning{true};
  static inline SessionValue<int32_t> _runningState{1};

  bool _isInit = false;
  float _secondTickInterval = 0.f;
  bool _isGameInitFinish = false;
  bool _isInitAllPresenter = false;
  SPlayerComponent* _component = nullptr;
};

}  // namespace Orvane
