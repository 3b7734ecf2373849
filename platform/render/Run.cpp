#include "render/Run.h"

#include <chrono>
#include <thread>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "render/InputRouter.h"
#include "render/Window.h"
#include "ui/Stage.h"

namespace render {

namespace {

// The engine's screen and the stage take the picture's size.
void FitScreen(ui::Stage* stage, const Viewport& vp) {
  if (engine::Screen::width() != vp.screenWidth() || engine::Screen::height() != vp.screenHeight()) {
    engine::Screen::SetSize(vp.screenWidth(), vp.screenHeight());
  }
  if (stage == nullptr) return;
  const auto w = static_cast<float>(vp.screenWidth()), h = static_cast<float>(vp.screenHeight());
  if (stage->screenSize() != ui::Vec2{w, h}) stage->SetScreenSize(w, h);
}

}  // namespace

void ScriptFeeder::Advance(double dt) {
  elapsed_ += dt;
  // The same slack as the engine's script player: summed frame steps that land a hair
  // short of a written time still reach it.
  constexpr double kSlack = 1e-6;
  while (next_ < script_.events.size() && script_.events[next_].time <= elapsed_ + kSlack) {
    router_.Feed(script_.events[next_++]);
  }
}

void RunWindow(engine::Engine& engine, ui::Stage* stage, Window& window, int frames) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFrameRate));
  InputRouter router(engine.GetInput(), stage, window.viewport());
  FitScreen(stage, window.viewport());
  auto last = Clock::now();
  auto next = last + period;
  for (int i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i) {
    if (!window.PumpEvents(router)) break;
    FitScreen(stage, window.viewport());
    auto now = Clock::now();
    engine.Step(std::chrono::duration<float>(now - last).count());
    last = now;
    window.Present(stage);
    std::this_thread::sleep_until(next);
    next += period;
    if (next < Clock::now()) next = Clock::now() + period;  // fell behind: do not try to catch up
  }
}

namespace {

void RunFrames(engine::Engine& engine, ui::Stage* stage, const Viewport& vp, int frames,
               const engine::InputScript* script, float dt) {
  FitScreen(stage, vp);
  InputRouter router(engine.GetInput(), stage, vp);
  std::optional<ScriptFeeder> feeder;
  if (script != nullptr) feeder.emplace(*script, router);
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
    if (feeder) feeder->Advance(dt);
    engine.Step(dt);
  }
}

}  // namespace

void RunHeadless(engine::Engine& engine, ui::Stage* stage, int frames, const engine::InputScript* script, float dt) {
  RunFrames(engine, stage, Viewport(static_cast<int>(Viewport::kDesignWidth), static_cast<int>(Viewport::kDesignHeight)),
            frames, script, dt);
}

bool RunScreenshot(engine::Engine& engine, ui::Stage* stage, Fonts* fonts, const ScreenshotOptions& o) {
  Offscreen out(o.width, o.height, fonts);
  RunFrames(engine, stage, out.viewport(), o.frames, o.script ? &*o.script : nullptr, o.dt);
  out.Draw(stage);
  if (!out.SavePng(o.file)) return false;
  engine::Log::Info("render: wrote " + o.file.string() + " after " + std::to_string(o.frames) + " frames");
  return true;
}

}  // namespace render
