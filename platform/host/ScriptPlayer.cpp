#include "host/ScriptPlayer.h"

#include <utility>

#include "host/InputRouter.h"

namespace host {

namespace {

// Float steps (1/60 s) added up drift below the written times; a little slack keeps a line
// written at 1.00 in the frame that reaches 1.00.
constexpr double kTimeSlack = 1e-6;

}  // namespace

ScriptPlayer::ScriptPlayer(engine::InputScript script, InputRouter& router)
    : script_(std::move(script)), router_(router), standIns_(router) {}

void ScriptPlayer::Advance(double dt) {
  if (dt > 0.0) elapsed_ += dt;
  standIns_.Advance(dt);
  while (next_ < script_.events.size() && script_.events[next_].time <= elapsed_ + kTimeSlack) {
    Feed(script_.events[next_++]);
  }
}

void ScriptPlayer::Feed(const engine::InputScriptEvent& e) {
  using Op = engine::InputScriptEvent::Op;
  using Button = DeviceStandIns::Button;
  // Script positions are screen pixels; the stand-ins, as the window, take target pixels.
  const engine::Float2 t = router_.viewport().ScreenToTarget(e.x, e.y);
  switch (e.op) {
    case Op::Down: standIns_.MouseDown(Button::Left, t.x, t.y); break;
    case Op::Move: standIns_.MouseMove(t.x, t.y); break;
    case Op::Up: standIns_.MouseUp(Button::Left, t.x, t.y); break;
    case Op::Key:
      standIns_.KeyDown(e.key);
      standIns_.KeyUp(e.key);
      break;
    case Op::KeyDown: standIns_.KeyDown(e.key); break;
    case Op::KeyUp: standIns_.KeyUp(e.key); break;
    case Op::Shake: standIns_.Shake(); break;
    case Op::Turn: standIns_.Turn(e.orientation); break;
    case Op::Tilt: standIns_.SetTilt(e.x, e.y); break;
    default: router_.Feed(e); break;
  }
}

}  // namespace host
