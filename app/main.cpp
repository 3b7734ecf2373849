#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "economy/RewardPresenter.h"
#include "engine/AudioSource.h"
#include "engine/DataDir.h"
#include "engine/Engine.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "framework/CsText.h"
#include "framework/LanguageMgr.h"
#include "framework/SDialogManager.h"
#include "framework/Session.h"
#include "game/Dialog_LevelReward.h"
#include "game/GameScenes.h"
#include "game/LevelPresenter.h"
#include "game/LoadingScene.h"
#include "game/MainScene.h"
#include "game/SaveUnavailableDialog.h"
#include "host/FontMeasurer.h"
#include "host/Run.h"
#include "levels/GameControllers.h"
#include "render/Fonts.h"
#include "render/MixerAudio.h"
#include "render/Run.h"
#include "render/Window.h"
#include "sdk/DefaultProxy.h"
#include "sdk/Sdk.h"
#include "ui/Package.h"
#include "ui/Stage.h"

namespace {

constexpr int kFrameRate = host::kFrameRate;
// Without --frames, a session ends at its script's Escape or after a minute of frames, a
// screenshot is taken after one frame, and a window stays until it is closed.
constexpr int kDefaultSessionFrames = 60 * kFrameRate;

// The exit code of a session that could not use its data folder: another process holds it,
// or nothing could be written there (the session then ran on a memory-only store).
constexpr int kExitNotSaved = 3;

// A scripted session (without a window, or a screenshot) prints the same lines on every run
// unless --seed says otherwise; a played session draws its seed from the system.
constexpr uint32_t kScriptSeed = engine::Random::kDefaultSeed;

void PrintHelp() {
  std::puts(
      "Usage: brainteaser [options]\n"
      "  --help            show this text\n"
      "  --headless        run without a window\n"
      "  --frames N        stop after N frames\n"
      "  --screenshot FILE draw offscreen after the frames and write the picture as PNG\n"
      "  --size WxH        the screenshot's picture size in pixels (default 1080x1920); the\n"
      "                    design picture sits in it as in a window of that size\n"
      "  --input FILE      feed an input script (see docs/input-scripts.md) as the frames run;\n"
      "                    the session without a window defaults to scripts/play.txt\n"
      "  --level ID        once the main scene is up, show level template ID (for looking at one)\n"
      "  --language CODE   play in that language of the language table (en, fr, ar, ...) and keep\n"
      "                    it as the player's choice, as the settings' language list does\n"
      "  --data-dir DIR    where saves live (default $XDG_DATA_HOME/brainteaser)\n"
      "  --seed N          start the random numbers from N (0 to 4294967295); without it a\n"
      "                    session in a window draws a seed from the system at launch, a\n"
      "                    scripted one (headless, screenshot) uses a fixed one so its lines repeat\n"
      "  --assets DIR      the authored data folder\n"
      "  --test-mode       test mode: the test buttons and panels, and the game's debug lines\n"
      "                    (which the console then shows); off for a player\n"
      "  --debug-draw      draw names, bounds and colliders over the pictures (for developers)\n"
      "  --verbose         the console shows info lines too (without it: warnings, errors and\n"
      "                    the headless session's step lines)");
}

struct Options {
  bool help = false;
  bool headless = false;
  int frames = kDefaultSessionFrames;
  bool framesGiven = false;
  std::filesystem::path screenshot;
  int shotWidth = 1080, shotHeight = 1920;
  std::filesystem::path input;
  std::filesystem::path dataDir;
  std::filesystem::path assets = BT_ASSETS_DIR;
  int level = 0;
  std::string language;
  std::optional<uint32_t> seed;
  bool testMode = false;
  bool verbose = false;
  bool debugDraw = false;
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
  // A whole number 0..max for `flag`; nothing (after printing why) otherwise.
  auto number = [&](int& i, const char* flag, long max) -> std::optional<int> {
    const char* v = value(i, flag);
    if (v == nullptr) return std::nullopt;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (*v == '\0' || *end != '\0' || n < 0 || n > max) {
      std::fprintf(stderr, "brainteaser: %s wants a whole number from 0 to %ld, not \"%s\"\n", flag, max, v);
      return std::nullopt;
    }
    return static_cast<int>(n);
  };
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      o.help = true;
    } else if (std::strcmp(a, "--headless") == 0) {
      o.headless = true;
    } else if (std::strcmp(a, "--test-mode") == 0) {
      o.testMode = true;
    } else if (std::strcmp(a, "--debug-draw") == 0) {
      o.debugDraw = true;
    } else if (std::strcmp(a, "--verbose") == 0) {
      o.verbose = true;
    } else if (std::strcmp(a, "--frames") == 0) {
      const std::optional<int> n = number(i, a, 100'000'000);
      if (!n) return std::nullopt;
      o.frames = *n;
      o.framesGiven = true;
    } else if (std::strcmp(a, "--screenshot") == 0) {
      const char* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      o.screenshot = v;
    } else if (std::strcmp(a, "--size") == 0) {
      const char* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 16384 || h > 16384) {
        std::fprintf(stderr, "brainteaser: --size wants WIDTHxHEIGHT from 16 to 16384, not \"%s\"\n", v);
        return std::nullopt;
      }
      o.shotWidth = w;
      o.shotHeight = h;
    } else if (std::strcmp(a, "--input") == 0) {
      const char* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      o.input = v;
    } else if (std::strcmp(a, "--level") == 0) {
      const std::optional<int> n = number(i, a, 1'000'000);
      if (!n) return std::nullopt;
      o.level = *n;
    } else if (std::strcmp(a, "--language") == 0) {
      const char* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      o.language = v;
    } else if (std::strcmp(a, "--data-dir") == 0) {
      const char* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      o.dataDir = v;
    } else if (std::strcmp(a, "--seed") == 0) {
      const char* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      char* end = nullptr;
      errno = 0;
      const unsigned long long n = std::strtoull(v, &end, 10);
      if (*v < '0' || *v > '9' || *end != '\0' || errno != 0 || n > UINT32_MAX) {
        std::fprintf(stderr, "brainteaser: --seed wants a whole number from 0 to %u, not \"%s\"\n", UINT32_MAX, v);
        return std::nullopt;
      }
      o.seed = static_cast<uint32_t>(n);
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

// One line per step of the session: scene, level, verdict, reward and balances, printed
// whenever one of them changes.
std::string StepLine(engine::Engine& e) {
  std::string line = "scene=" + e.Scenes().activeScene().name();
  line += std::string(" consent=") + (e.Prefs().GetInt(LoadingScene::kAgreeKey, 0) == 1 ? "given" : "pending");
  if (MainScene::Instance == nullptr) return line;
  LevelPresenter& level = LevelPresenter::Instance();
  line += " level=" + std::to_string(level.LevelNum()) + " id=" + std::to_string(level.LevelID());
  if (GameControllers* gc = GameControllers::Instance) {
    const GameControllers::Verdict v = gc->verdict();
    line += std::string(" verdict=") + (v == GameControllers::Verdict::Right   ? "right"
                                        : v == GameControllers::Verdict::Wrong ? "wrong"
                                                                               : "none");
  }
  if (auto* d = Orvane::SDialogManager::instance().GetDialog<Dialog_LevelReward>()) {
    line += " reward=gold:" + Orvane::CsText(d->info().goldAmount()) +
            ",diamond:" + Orvane::CsText(d->info().diamondAmount());
  }
  auto& wallet = Reward::RewardPresenter::Instance();
  line += " gold=" + wallet.goldString() + " diamond=" + wallet.diamondString();
  return line;
}

// The scripted session without a window, through the host's run loop (so its taps take
// the window's road). Paced: one frame per 1/60 s of real time; otherwise frames run back
// to back.
void RunSession(engine::Engine& e, ui::Stage& stage, const Options& o, std::optional<engine::InputScript> script,
                bool paced) {
  if (!script) {
    std::filesystem::path file = o.assets / "scripts" / "play.txt";
    script = engine::InputScript::Load(file);
    if (!script) throw std::runtime_error("cannot read the input script " + file.string());
  }
  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  std::string last;
  host::HeadlessOptions run;
  run.frames = o.frames;
  run.dt = 1.f / kFrameRate;
  run.script = &*script;
  if (paced) {
    run.beforeFrame = [&next] {
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFrameRate));
      std::this_thread::sleep_until(next);
    };
  }
  run.afterFrame = [&e, &last] {
    if (e.GetInput().GetKeyDown("Escape")) return false;
    std::string line = StepLine(e);
    if (line != last) {
      // Flushed at once: a program reading the lines through a pipe (the kill loop) sees
      // each step in the frame that made it, after that frame's records were committed.
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    }
    last = line;
    return true;
  };
  host::RunHeadless(e, &stage, run);
  // The game ended itself (the player declined the privacy terms).
  if (e.quitRequested()) std::printf("quit\n");
  std::fflush(stdout);
}

int Run(const Options& options) {
  std::optional<engine::InputScript> script;
  if (!options.input.empty()) {
    script = engine::InputScript::Load(options.input);
    if (!script) return 2;  // Load logged why
  }
  // The run's session state; it outlives the engine and the stage (framework/Session.h).
  Orvane::Session session;
  // The desktop bridge's log flag, which the game takes as its test mode, before the SDK
  // starts and reads it.
  sdk::bridge::proxy::DefaultProxy::SetTestSwitchesOn(options.testMode);
  engine::EngineOptions eo;
  eo.assetsDir = options.assets;
  // The store makes the folder; one it cannot write gives a session on a memory-only store.
  eo.dataDir = engine::DataDirFor("brainteaser", options.dataDir);
  const bool scripted = options.headless || !options.screenshot.empty();
  eo.randomSeed = options.seed ? *options.seed : scripted ? kScriptSeed : std::random_device{}();
  const std::filesystem::path dataDir = eo.dataDir;
  engine::Engine e(std::move(eo));
  const bool unsaved = !e.Prefs().NotSavedReason().empty();
  // The stage the window draws and feeds. The game's start-up ties it (and the tweens) to
  // the engine's frame (Orvane::LibraryFrame).
  ui::Stage stage;
  // Text is measured with the fonts it is drawn with in every run, with or without a
  // window, so a headless session lays out what the screen would show.
  host::InstallFontMeasurer(stage);
  {
    engine::LogCapture quiet;  // the bridge's start-up lines are not the session's
    sdk::Sdk::OnGameInit();
  }
  RegisterGameScenes(e.Scenes());
  // Chosen before the first scene, so every screen comes up in it (an unknown code is
  // logged and leaves the language as it was).
  if (!options.language.empty()) Orvane::LanguageMgr::SetCurLanguageKey(options.language);
  e.Scenes().LoadScene(LoadingScene::kSceneName);
  // --level: swap the template in once the main scene has put up its own first level.
  if (options.level > 0) MainScene::ShowLevelTemplateOnceUp(options.level);

  // The player at the window (and its offscreen picture) is told once the main scene is up;
  // the log said it at start, which is all a headless session gets.
  int noticeCb = -1;
  if (unsaved && !options.headless) {
    noticeCb = e.AddFrameCallback(engine::FramePhase::BeginFrame, [&e, &noticeCb, &dataDir] {
      if (MainScene::Instance == nullptr || noticeCb < 0) return;
      SaveUnavailableDialog::OpenDialog(dataDir.string());
      e.RemoveFrameCallback(noticeCb);
      noticeCb = -1;
    });
  }

  int rc = 0;
  if (!options.screenshot.empty()) {
    render::Fonts fonts;
    render::ScreenshotOptions so;
    so.file = options.screenshot;
    so.frames = options.framesGiven ? options.frames : 1;
    so.width = options.shotWidth;
    so.height = options.shotHeight;
    so.script = std::move(script);
    so.debugDraw = options.debugDraw;
    if (!render::RunScreenshot(e, &stage, &fonts, so)) rc = 1;
  } else if (options.headless) {
    RunSession(e, stage, options, std::move(script), /*paced=*/false);
  } else {
    render::Fonts fonts;
    if (auto window = render::Window::Open("brainteaser", &fonts)) {
      window->SetDebugDraw(options.debugDraw);
      render::MixerAudio audio(e.GetResources().AssetsPath());
      stage.SetSoundPlayer([&audio, root = stage.assetsRoot()](const std::string& file, float volume) {
        audio.PlayFile(root, file, volume);
      });
      render::RunWindow(e, &stage, *window, options.framesGiven ? options.frames : -1);
      stage.SetSoundPlayer(nullptr);
    } else {
      engine::Log::Warning("brainteaser: no display; running the session without a window");
      if (noticeCb >= 0) e.RemoveFrameCallback(noticeCb);  // nobody would see it
      noticeCb = -1;
      if (!options.seed) e.GetRandom().Seed(kScriptSeed);  // before the first frame draws
      RunSession(e, stage, options, std::move(script), /*paced=*/true);
    }
  }
  if (noticeCb >= 0) e.RemoveFrameCallback(noticeCb);
  e.Quit();
  // Nothing of this session was kept: the caller must not take it for a saved one.
  if (rc == 0 && unsaved) rc = kExitNotSaved;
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
  // Debug lines are for whoever asked for them; a player's console shows what went wrong.
  engine::Log::SetConsoleLevel(options->verbose || options->testMode ? engine::LogLevel::Info
                                                                     : engine::LogLevel::Warning);
  try {
    return Run(*options);
  } catch (const engine::DataDirInUse& ex) {
    std::fprintf(stderr, "brainteaser: %s\n", ex.what());
    return kExitNotSaved;
  } catch (const std::exception& ex) {
    engine::Log::Error(std::string("brainteaser: ") + ex.what());
    return 1;
  }
}
