#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Orvane {

// The owner of everything one run of the game keeps outside the engine and the stage: the
// player (its timer, listener and presenters), the dialog, data and date managers, toasts,
// the localisation, the assets manager, the SDK's managers and bridge state, the scenes'
// current-instance pointers, every flag and pool a feature keeps for the whole run, and every
// "once" step (which therefore runs once per session). The names the game uses stay
// (`SPlayer::instance()`, `SDialogManager::instance()`, `Presenter<T>::Instance()`,
// `MainScene::Instance`, `Util::IsLog`): they are accessors that reach the current session.
//
// Who creates it: the application's boot (app/main.cpp, before the engine), and for tests
// the test support (tests/support/SessionGuard.cpp: a fresh session around every test); a
// restart test makes its own sessions one after another, each of which is current while it
// lives and hands back the one it hid when it ends.
//
// Lifetime: a session is made before the engine and the stage of its run and ends after
// both, because the engine's quit and the destruction of its objects still save records and
// remove subscriptions through the session. When a session ends, the tweens still running in
// a live engine's default manager are killed first (they belong to the run), then its
// objects are destroyed in the reverse order of their creation (a later object may use an
// earlier one, never the other way round); an object made during that teardown is destroyed
// in turn. Two sessions made one after another in one process behave as two runs of the
// program: the second sees only what the first stored through the engine (preferences, the
// data folder).
//
// The session is reached from the frame thread and from the SDK's callback threads; those
// threads lock what they share (the SDK keeps its own locks), the session itself is made
// and ended on the frame thread while no callback thread runs.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The session of the running game; throws std::logic_error when none was made.
  static Session& Current();
  static bool HasCurrent() { return s_current != nullptr; }
  // A number unique to this session in the process.
  uint64_t id() const { return _id; }

  // The session's object of class T, default-constructed on first use.
  template <class T>
  T& Get() {
    return Get<T>(&typeid(T), [] { return std::make_unique<T>(); });
  }
  // The same, made by `make` (for a class whose constructor only it may call).
  template <class T, class Make>
  T& GetWith(Make&& make) {
    return Get<T>(&typeid(T), std::forward<Make>(make));
  }
  // The session's object under `key` (the address of a static accessor, or a type), made by
  // `make` on first use.
  template <class T, class Make>
  T& Get(const void* key, Make&& make) {
    auto found = _index.find(key);
    if (found != _index.end()) return *static_cast<T*>(found->second);
    std::unique_ptr<T> made = make();
    T* raw = made.get();
    Adopt(key, raw, [p = made.release()]() { delete p; });
    return *raw;
  }

 private:
  struct Slot {
    const void* key;
    std::function<void()> destroy;
  };
  void Adopt(const void* key, void* object, std::function<void()> destroy);

  static inline Session* s_current = nullptr;
  Session* _previous = nullptr;
  uint64_t _id = 0;
  std::unordered_map<const void*, void*> _index;
  std::vector<Slot> _slots;
};

// A value kept per session behind a static name: `static inline SessionValue<bool> IsLog{false};`
// reads and writes the current session's copy, which starts as the given value in every
// session. The accessor itself holds nothing but that starting value.
template <class T>
class SessionValue {
 public:
  SessionValue() : _make([] { return std::make_unique<T>(); }) {}
  template <class V>
  explicit(false) SessionValue(V initial) : _make([initial] { return std::make_unique<T>(initial); }) {}
  SessionValue(const SessionValue&) = delete;
  SessionValue& operator=(const SessionValue&) = delete;

  T& get() const { return Session::Current().Get<T>(this, _make); }
  T& operator*() const { return get(); }
  T* operator->() const { return &get(); }
  explicit(false) operator T&() const { return get(); }
  template <class V>
  SessionValue& operator=(V&& value) {
    get() = std::forward<V>(value);
    return *this;
  }
  T& operator++() const { return ++get(); }
  T& operator--() const { return --get(); }
  T operator++(int) const { return get()++; }
  T operator--(int) const { return get()--; }
  template <class... A>
  decltype(auto) operator()(A&&... args) const {
    return get()(std::forward<A>(args)...);
  }
  template <class V>
  T& operator+=(const V& v) const {
    return get() += v;
  }
  template <class V>
  T& operator-=(const V& v) const {
    return get() -= v;
  }

 private:
  std::function<std::unique_ptr<T>()> _make;
};

// A raw pointer kept per session behind a static name (`MainScene::Instance`): starts as
// nullptr in every session and reads like the pointer it holds.
template <class T>
class SessionPointer {
 public:
  SessionPointer() = default;
  SessionPointer(const SessionPointer&) = delete;
  SessionPointer& operator=(const SessionPointer&) = delete;

  T*& get() const {
    return Session::Current().Get<Box>(this, [] { return std::make_unique<Box>(); }).ptr;
  }
  T* operator->() const {
    T* p = get();
    if (p == nullptr) throw std::logic_error("SessionPointer: used while no instance is set (is the scene open?)");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit(false) operator T*() const { return get(); }
  SessionPointer& operator=(T* p) {
    get() = p;
    return *this;
  }

 private:
  struct Box {
    T* ptr = nullptr;
  };
};

}  // namespace Orvane
