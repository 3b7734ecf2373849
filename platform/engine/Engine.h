#pragma once

// The frame driver.
//
// Index
//   Engine::Step runs one frame in these phases:
//     1. time advances (scaled by the time scale, frame count + 1)
//     2. FramePhase::BeginFrame callbacks (input is fed before Step, through host::InputRouter)
//     3. the input frame begins (input edges of the last frame become held state)
//     4. pending scene loads advance and may activate
//     5. scheduled calls that are due (Invoke, NextFrame, After), by due time then order
//     6. Start of behaviours that have not started
//     7. Update of every started, enabled behaviour on an active object
//     8. FramePhase::AfterUpdate callbacks (the tween manager)
//     9. FixedUpdate in fixed steps taken from the accumulated scaled time (at most 1/3 s
//        of catch-up per frame; a longer gap is dropped); after each step's FixedUpdate
//        pass, FramePhase::FixedStep callbacks (the 2D physics step)
//    10. end-of-frame destruction (Destroy, and delayed Destroy that is due)
//    11. FramePhase::EndOfFrame callbacks (the UI stage frees disposed objects)
//    12. memory of objects destroyed so far is freed
//   Behaviours are visited in the order they were created (AddComponent, Instantiate),
//   across all scenes, so within a scene in creation order.
//   Each behaviour call and each frame callback that throws is logged as an exception
//   (engine::Log::Exception) naming the class, call and object; the frame goes on.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
struct MethodInfo;

enum class FramePhase { BeginFrame, AfterUpdate, FixedStep, EndOfFrame };

struct EngineOptions {
  float fixedDeltaTime = 0.02f;
  // The authored data folder (Resources).
  std::filesystem::path assetsDir;
  // Where saves live: the preferences file is <dataDir>/prefs.db, and this is the
  // persistent data path. Empty: preferences in memory (tests), nothing written.
  std::filesystem::path dataDir;
  // Device facts; tests inject a clock, a zone, a platform or a language here.
  Device device;
  uint32_t randomSeed = Random::kDefaultSeed;
};

class Engine {
 public:
  // Throws std::logic_error when another engine is alive.
  explicit Engine(EngineOptions options = {});
  // Destroys every object (OnDisable, OnDestroy) and frees them.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Throws std::logic_error when no engine is alive.
  static Engine& Current();
  static bool HasCurrent() { return current_ != nullptr; }

  // Runs one frame of `dt` unscaled seconds. Throws std::logic_error when called from
  // inside a frame or with a negative or non-finite dt.
  void Step(float dt);
  bool inFrame() const { return inFrame_; }

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  SceneManager& Scenes() { return *scenes_; }
  Preferences& Prefs() { return *prefs_; }
  Resources& GetResources() { return *resources_; }
  Input& GetInput() { return input_; }
  Device& GetDevice() { return device_; }
  Random& GetRandom() { return random_; }

  // Callbacks run in the order they were added. A callback removed during a dispatch is
  // not called again; one added during a dispatch runs from the next dispatch.
  int AddFrameCallback(FramePhase phase, std::function<void()> fn);
  void RemoveFrameCallback(int id);

  // Delivers OnApplicationPause(paused) to every live behaviour that has had its Awake,
  // when the state changes.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // Delivers OnApplicationQuit once, then saves the preferences (the store writes itself
  // out when the application exits), and marks the engine as quitting; the application's
  // frame loop stops when it sees quitRequested().
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  // Live behaviours, for diagnostics and tests.
  size_t behaviourCount() const;

  // Per-engine state of the engine's parts and the libraries on it (the screen, template
  // classes, audio, the 2D physics world, sprites, the game's tweens): made on first use as
  // `T(Engine&)`, destroyed with the engine after its objects, in reverse order of creation.
  template <class T>
  T& Extension() {
    for (const auto& e : extensions_) {
      if (*e.type == typeid(T)) return *static_cast<T*>(e.value.get());
    }
    auto made = std::make_shared<T>(*this);
    T& ref = *made;
    extensions_.push_back({&typeid(T), std::move(made)});
    return ref;
  }
  // The extension if it was made, else nullptr.
  template <class T>
  T* FindExtension() const {
    for (const auto& e : extensions_) {
      if (*e.type == typeid(T)) return static_cast<T*>(e.value.get());
    }
    return nullptr;
  }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class SceneManager;
  friend void Destroy(Object*);
  friend void Destroy(Object*, float);
  friend void DestroyImmediate(Object*);

  // [SECTION] Objects
  void OnBehaviourAdded(Behaviour* b);
  void ForgetBehaviour(Behaviour* b);
  void DestroyNow(Object* object);
  void DestroyTree(GameObject* go);
  void DestroyComponent(Component* c);
  void ScheduleDestroy(Object* object, double due);
  void RetireObject(std::unique_ptr<Object> object);

  // [SECTION] Scheduled calls
  enum class CallKind { Invoke, NextFrame, After };
  struct ScheduledCall {
    Behaviour* owner = nullptr;
    CallKind kind = CallKind::Invoke;
    const MethodInfo* method = nullptr;
    std::function<void()> fn;
    double due = 0.0;      // scaled time, or the request time for NextFrame
    int64_t dueFrame = 0;  // NextFrame only
    uint64_t seq = 0;
    bool cancelled = false;
  };
  void Schedule(Behaviour* owner, CallKind kind, const MethodInfo* method, std::function<void()> fn, double delay);
  void CancelCalls(Behaviour* owner, const std::string* methodName, bool waitsOnly);
  bool HasCall(const Behaviour* owner, const std::string* methodName) const;
  void RunScheduledCalls();

  // [SECTION] Frame
  void BeginInputFrame();
  void RunCallbacks(FramePhase phase);
  void RunStarts();
  void RunUpdates();
  void RunFixedSteps();
  void RunDestroys();
  void EndFrameCleanup();

  static inline Engine* current_ = nullptr;

  Time time_;
  Device device_;
  Random random_;
  Input input_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<SceneManager> scenes_;

  std::vector<Behaviour*> behaviours_;  // creation order; destroyed ones are nulled
  size_t nulledBehaviours_ = 0;
  std::vector<Behaviour*> pendingStart_;
  std::vector<std::unique_ptr<Object>> retired_;

  struct PendingDestroy {
    ObjectId id;
    double due = 0.0;
  };
  std::vector<PendingDestroy> pendingDestroy_;

  std::vector<std::unique_ptr<ScheduledCall>> calls_;
  uint64_t nextCallSeq_ = 1;

  struct FrameCallback {
    int id = 0;
    FramePhase phase = FramePhase::BeginFrame;
    std::function<void()> fn;
    bool removed = false;
  };
  std::deque<FrameCallback> callbacks_;
  int nextCallbackId_ = 1;
  int callbackDispatchDepth_ = 0;

  struct ExtensionSlot {
    const std::type_info* type = nullptr;
    std::shared_ptr<void> value;
  };
  std::vector<ExtensionSlot> extensions_;

  double fixedAccumulator_ = 0.0;
  bool inFrame_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
