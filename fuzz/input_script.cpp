// Input scripts (engine::InputScript::Parse): a script comes from the command line, so any
// bytes must parse into events and skipped lines, never crash, and keep the events in time
// order. The events are then played through the input router into an engine and a UI
// stage, as --input plays them: positions, finger ids and key names are the script's.
#include "engine/InputScript.h"

#include <cmath>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "host/InputRouter.h"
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
  double time = 0.0;
  int frames = 0;
  for (const engine::InputScriptEvent& event : script.events) {
    // A frame between lines of different times, as the player steps; a few hundred at most.
    if (event.time > time && frames < 256) {
      engine.Step(1.f / 60.f);
      stage.Update(1.f / 60.f);
      stage.EndFrame();
      ++frames;
    }
    time = event.time;
    router.Feed(event);
  }
  engine.Step(1.f / 60.f);
  return 0;
}
