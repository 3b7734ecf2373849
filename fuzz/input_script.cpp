// Input scripts (engine::InputScript::Parse): a script comes from the command line, so any
// bytes must parse into events and skipped lines, never crash, and keep the events in time
// order. The events are then played by the script player through the input router into an
// engine and a UI stage, as --input plays them: positions, finger ids and key names are the
// script's.
#include "engine/InputScript.h"

#include <cmath>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "host/InputRouter.h"
#include "host/ScriptPlayer.h"
#include "ui/Stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const engine::InputScript script = engine::InputScript::Parse(fuzz::Text(data, size), "fuzz");
  double last = 0.0;
  for (const engine::InputScriptEvent& event : script.events) {
    if (!std::isfinite(event.time) || event.time < last) fuzz::Fail("event times are not finite and rising");
    last = event.time;
  }

  engine::Engine engine;
  ui::Stage stage;
  host::InputRouter router(engine, &stage);
  // Played as --input plays them: the script player feeds the router, the stand-in lines
  // (shake, turn, tilt) and the keys through the desktop's stand-ins.
  std::vector<double> times;
  for (const engine::InputScriptEvent& event : script.events) {
    if (times.empty() || event.time > times.back()) times.push_back(event.time);
  }
  host::ScriptPlayer player(script, router);
  int frames = 0;
  for (double time : times) {
    // A frame at each time of the script, as the player steps; a few hundred at most, then
    // the rest at once.
    if (frames >= 256) break;
    player.Advance(time - player.elapsed());
    engine.Step(1.f / 60.f);
    stage.Update(1.f / 60.f);
    stage.EndFrame();
    ++frames;
  }
  if (!times.empty()) player.Advance(times.back() - player.elapsed() + 1.0);
  engine.Step(1.f / 60.f);
  return 0;
}
