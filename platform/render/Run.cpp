#include "render/Run.h"

#include <chrono>
#include <memory>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "host/DeviceStandIns.h"
#include "host/InputRouter.h"
#include "render/FontMeasurer.h"
#include "render/Window.h"
#include "ui/Stage.h"

namespace render {

namespace {

// While render draws a stage, its text is measured with the fonts it is drawn with; the
// stage's own measurer comes back afterwards.
class FontMeasuring {
 public:
  FontMeasuring(ui::Stage* stage, Fonts* fonts) : stage_(fonts != nullptr ? stage : nullptr) {
    if (stage_ == nullptr) return;
    previous_ = stage_->installedTextMeasurer();
    stage_->SetTextMeasurer(std::make_shared<FontMeasurer>(*fonts));
  }
  ~FontMeasuring() {
    if (stage_ != nullptr) stage_->SetTextMeasurer(std::move(previous_));
  }
  FontMeasuring(const FontMeasuring&) = delete;
  FontMeasuring& operator=(const FontMeasuring&) = delete;

 private:
  ui::Stage* stage_;
  std::shared_ptr<const ui::TextMeasurer> previous_;
};

}  // namespace

void RunWindow(engine::Engine& engine, ui::Stage* stage, Window& window, int frames) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFrameRate));
  FontMeasuring measuring(stage, window.fonts());
  host::InputRouter router(engine, stage, window.viewport());
  host::DeviceStandIns standIns(router);
  host::FitScreen(stage, window.viewport());
  auto last = Clock::now();
  auto next = last + period;
  for (int i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i) {
    if (!window.PumpEvents(standIns)) break;
    host::FitScreen(stage, window.viewport());
    auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    standIns.Advance(dt);
    engine.Step(dt);
    last = now;
    // A frame shown with vsync has waited for the display; one not shown (nothing
    // changed), one shown without vsync, or one whose vsync did not wait, sleeps out the
    // rest of its time. Only this loop sleeps: headless and screenshot runs and the tests
    // step their frames themselves.
    const bool shown = window.Present(stage);
    if (!shown || !window.vsync() || Clock::now() < next - period / 2) std::this_thread::sleep_until(next);
    next += period;
    if (next < Clock::now()) next = Clock::now() + period;  // fell behind: do not try to catch up
  }
}

bool RunScreenshot(engine::Engine& engine, ui::Stage* stage, Fonts* fonts, const ScreenshotOptions& o) {
  Offscreen out(o.width, o.height, fonts);
  out.canvas().SetDebugDraw(o.debugDraw);
  FontMeasuring measuring(stage, fonts);
  host::HeadlessOptions run;
  run.frames = o.frames;
  run.dt = o.dt;
  run.script = o.script ? &*o.script : nullptr;
  run.width = out.viewport().targetWidth();
  run.height = out.viewport().targetHeight();
  host::RunHeadless(engine, stage, run);
  out.Draw(stage);
  if (!out.SavePng(o.file)) return false;
  engine::Log::Info("render: wrote " + o.file.string() + " after " + std::to_string(o.frames) + " frames");
  return true;
}

}  // namespace render
