#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/AudioSource.h"
#include "engine/DataDir.h"
#include "engine/Engine.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "render/Fonts.h"
#include "render/InputRouter.h"
#include "render/MixerAudio.h"
#include "render/Run.h"
#include "render/Window.h"
#include "ui/Package.h"
#include "ui/Stage.h"

namespace {

constexpr int kFrameRate = render::kFrameRate;
// Without --frames, a run without a window lasts about one second of frames; a window
// stays until it is closed.
constexpr int kDefaultFrames = kFrameRate;

void PrintHelp() {
  std::puts(
      "Usage: brainteaser [options]\n"
      "  --help            show this text\n"
      "  --headless        run without a window\n"
      "  --frames N        stop after N frames\n"
      "  --screenshot FILE draw offscreen after the frames and write the picture as PNG\n"
      "  --input FILE      feed an input script (see docs/input-scripts.md) as the frames run\n"
      "  --data-dir DIR    where saves live (default $XDG_DATA_HOME/brainteaser)\n"
      "  --assets DIR      the authored data folder");
}

struct Options {
  bool help = false;
  bool headless = false;
  int frames = kDefaultFrames;
  bool framesGiven = false;
  std::filesystem::path screenshot;
  std::filesystem::path input;
  std::filesystem::path dataDir;
  std::filesystem::path assets = BT_ASSETS_DIR;
};

// Returns nothing (after printing why) when the command line is wrong.
std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  auto value = [&](int& i, const char* flag) -> const char* {
    if (i + 1 >= argc) {
      std::fprintf(stderr, "brainteaser: %s needs a value\n", flag);
      return nullptr;
    }
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      o.help = true;
    } else if (std::strcmp(a, "--headless") == 0) {
      o.headless = true;
    } else if (std::strcmp(a, "--frames") == 0) {
      const char* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (*v == '\0' || *end != '\0' || n < 0 || n > 100'000'000) {
        std::fprintf(stderr, "brainteaser: --frames wants a whole number >= 0, not \"%s\"\n", v);
        return std::nullopt;
      }
      o.frames = static_cast<int>(n);
      o.framesGiven = true;
    } else if (std::strcmp(a, "--screenshot") == 0) {
      const char* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      o.screenshot = v;
    } else if (std::strcmp(a, "--input") == 0) {
      const char* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      o.input = v;
    } else if (std::strcmp(a, "--data-dir") == 0) {
      const char* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      o.dataDir = v;
    } else if (std::strcmp(a, "--assets") == 0) {
      const char* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      o.assets = v;
    } else {
      std::fprintf(stderr, "brainteaser: unknown option \"%s\" (see --help)\n", a);
      return std::nullopt;
    }
  }
  return o;
}

// The real-time loop without a window: one Step per 1/60 s, each given the time that
// really passed, the script fed as at the window.
void RunRealTime(engine::Engine& e, ui::Stage& stage, int frames, const std::optional<engine::InputScript>& script) {
  render::InputRouter router(e.GetInput(), &stage, render::Viewport(1080, 1920));
  std::optional<render::ScriptFeeder> player;
  if (script) player.emplace(*script, router);
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / kFrameRate));
  auto last = Clock::now();
  auto next = last + period;
  for (int i = 0; i < frames && !e.quitRequested(); ++i) {
    std::this_thread::sleep_until(next);
    auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    if (player) player->Advance(dt);
    e.Step(dt);
    last = now;
    next += period;
    if (next < now) next = now + period;  // fell behind: do not try to catch up
  }
}

int Run(const Options& options) {
  std::optional<engine::InputScript> script;
  if (!options.input.empty()) {
    script = engine::InputScript::Load(options.input);
    if (!script) return 2;  // Load logged why
  }
  engine::EngineOptions eo;
  eo.assetsDir = options.assets;
  eo.dataDir = engine::PrepareDataDir("brainteaser", options.dataDir);
  engine::Engine e(std::move(eo));
  engine::AudioClips::SetRoot(options.assets / "audio");
  ui::Package::SetAssetsRoot(options.assets);
  // The stage the window draws and feeds. The game's start-up ties it (and the tweens) to
  // the engine's frame (Orvane::LibraryFrame).
  ui::Stage stage;

  int rc = 0;
  if (!options.screenshot.empty()) {
    render::Fonts fonts;
    render::ScreenshotOptions so;
    so.file = options.screenshot;
    so.frames = options.frames;
    so.script = std::move(script);
    if (!render::RunScreenshot(e, &stage, &fonts, so)) rc = 1;
  } else if (options.headless) {
    render::RunHeadless(e, &stage, options.frames, script ? &*script : nullptr);
  } else {
    render::Fonts fonts;
    if (auto window = render::Window::Open("brainteaser", &fonts)) {
      render::MixerAudio audio(options.assets / "audio");
      stage.SetSoundPlayer([&audio, root = options.assets](const std::string& file, float volume) {
        audio.PlayFile(root, file, volume);
      });
      render::RunWindow(e, &stage, *window, options.framesGiven ? options.frames : -1);
      stage.SetSoundPlayer(nullptr);
    } else {
      engine::Log::Info("brainteaser: running without a window");
      RunRealTime(e, stage, options.frames, script);
    }
  }
  e.Quit();
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = Parse(argc, argv);
  if (!options) return 2;
  if (options->help) {
    PrintHelp();
    return 0;
  }
  try {
    return Run(*options);
  } catch (const std::exception& ex) {
    engine::Log::Error(std::string("brainteaser: ") + ex.what());
    return 1;
  }
}
