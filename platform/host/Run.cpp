/*
 * Runs an engine for a number of fixed steps with no window, with the engine's screen, the stage
 * and the input router all working from one viewport size.
 */
#include "host/Run.h"

#include <optional>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "host/InputRouter.h"
#include "host/ScriptPlayer.h"
#include "ui/Stage.h"

namespace host {

void FitScreen(ui::Stage* stage, const Viewport& vp) {
  if (engine::Screen::width() != vp.screenWidth() || engine::Screen::height() != vp.screenHeight()) {
    engine::Screen::SetSize(vp.screenWidth(), vp.screenHeight());
  }
  if (stage == nullptr) return;
  const auto w = static_cast<float>(vp.screenWidth()), h = static_cast<float>(vp.screenHeight());
  if (stage->screenSize() != ui::Vec2{w, h}) stage->SetScreenSize(w, h);
}

int RunHeadless(engine::Engine& engine, ui::Stage* stage, const HeadlessOptions& o) {
  const Viewport vp(o.width, o.height);
  FitScreen(stage, vp);
  InputRouter router(engine, stage, vp);
  std::optional<ScriptPlayer> player;
  if (o.script != nullptr) player.emplace(*o.script, router);
  int run = 0;
  while (run < o.frames && !engine.quitRequested()) {
    if (o.beforeFrame) o.beforeFrame();
    if (player) player->Advance(o.dt);
    engine.Step(o.dt);
    ++run;
    // The frame is already counted here: when afterFrame returns false on the third frame, the
    // result is 3. An empty afterFrame never ends the run.
    if (o.afterFrame && !o.afterFrame()) break;
  }
  return run;
}

}  // namespace host
