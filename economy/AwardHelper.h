#pragma once

// The main scene's start-up step of the sign-in and the daily tasks: once per session it
// keeps where the sign-in's hint icons land and finishes a claim left pending by an earlier
// run.

#include "framework/Session.h"
#include "ui/Object.h"
#include "ui/Ref.h"

class AwardHelper {
 public:
  // The hint icon of the sign-in's flight.
  static constexpr const char* kTipUrl = "ui://Award/奖励Group";
  // `signBtn` is the bottom bar's sign-in button (not kept); `tipEndNode` the top bar's hint
  // button. Later calls in the same session do nothing.
  static void Init(ui::Object* signBtn, ui::Object* tipEndNode);
  static ui::Object* tipEndNode();
  static bool inited();

 private:
  struct State {
    bool inited = false;
    ui::Ref<ui::Object> tipEndNode;
  };
  static inline Orvane::SessionValue<State> s_state{};
};
