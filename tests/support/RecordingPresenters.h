#pragma once

#include <string>
#include <vector>

#include "framework/SPlayer.h"
#include "framework/SPresenter.h"
#include "framework/Session.h"

namespace testsupport {

// Calls seen by the recording presenters of the current session, as "<name>.<call>", in order.
inline std::vector<std::string>& PresenterCalls() {
  struct Calls {
    std::vector<std::string> list;
  };
  return Orvane::Session::Current().Get<Calls>().list;
}

// A presenter that records its life-cycle calls; N only makes distinct classes.
template <int N, int P>
class RecordingPresenter : public Orvane::Presenter<RecordingPresenter<N, P>> {
 public:
  enum class EventType { Changed = 0 };
  struct Hub : Orvane::SEventDispatch<EventType> {};

  int Priority() override { return P; }
  // Appending rather than `"P" + std::to_string(N)`: GCC 12 at -O2 reports a false
  // -Wrestrict inside that operator+ (and -Werror makes it fatal).
  std::string logTag() const override {
    std::string tag = "P";
    tag += std::to_string(N);
    return tag;
  }
  void OnAwake() override { Record("OnAwake"); }
  void OnInit() override { Record("OnInit"); }
  void OnEnter() override { Record("OnEnter"); }
  void OnSecondTick() override { Record("OnSecondTick"); }
  void OnNewDay() override { Record("OnNewDay"); }
  void OnOfflineTimeTick(int64_t t) override { Record("OnOfflineTimeTick(" + std::to_string(t) + ")"); }
  void OnEnterMainScene() override { Record("OnEnterMainScene"); }
  Orvane::ISRemoveAbleContainer* listenerContainer() override { return &listener; }

  Hub listener;

 private:
  void Record(const std::string& call) { PresenterCalls().push_back(logTag() + "." + call); }
};

template <class T>
Orvane::PresenterRegistration Registration() {
  return {typeid(T), [] { return std::unique_ptr<Orvane::SPresenter>(new T()); }};
}

}  // namespace testsupport
