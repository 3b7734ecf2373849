#pragma once

#include <cstdint>
#include <string>

#include "framework/SEventDispatch.h"
#include "framework/Util.h"

namespace Orvane {

// Base of every feature presenter: a singleton created at start-up and called through a
// fixed life cycle in descending Priority() order.
class SPresenter {
 public:
  SPresenter() = default;
  virtual ~SPresenter() = default;
  SPresenter(const SPresenter&) = delete;
  SPresenter& operator=(const SPresenter&) = delete;

  virtual int Priority() { return 0; }
  virtual void Update(float /*dt*/) {}
  virtual void OnSecondTick() {}
  virtual std::string logTag() const { return _logTag; }
  virtual void OnAwake() {}
  virtual void OnInit() = 0;
  virtual void OnNewDay() {}
  virtual void OnOfflineTimeTick(int64_t /*offlineTime*/) {}
  virtual void OnEnter() {}
  virtual void OnEnterMainScene() {}
  virtual void OnExitMainScene() {}

  // The presenter's event hub, or nullptr when it has none.
  virtual ISRemoveAbleContainer* listenerContainer() { return nullptr; }

  // Written only while Util::IsLog is on: tag, "->", the values, and a closing "->".
  template <class... V>
  void LogDebug(const V&... values) const {
    if (!Util::IsLog) return;
    Util::LogDebug(ToLogMessage(values...));
  }
  template <class... V>
  std::string ToLogMessage(const V&... values) const {
    return Util::ToLogMessage(logTag(), Args{std::any(values)...});
  }

 private:
  std::string _logTag = "Presenter";
};

// Typed access: Presenter<T>::Instance() finds or creates T's presenter in the current session.
template <class T>
class Presenter : public SPresenter {
 public:
  static T& Instance();
};

}  // namespace Orvane

#include "framework/SPlayer.h"

template <class T>
T& Orvane::Presenter<T>::Instance() {
  return SPlayer::GetPresenter<T>();
}
