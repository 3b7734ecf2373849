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
    : script_(std::move(script)), router_(router) {}

void ScriptPlayer::Advance(double dt) {
  if (dt > 0.0) elapsed_ += dt;
  while (next_ < script_.events.size() && script_.events[next_].time <= elapsed_ + kTimeSlack) {
    router_.Feed(script_.events[next_++]);
  }
}

}  // namespace host
