#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/DataDir.h"
#include "engine/Engine.h"
#include "engine/Camera.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "economy/RewardPresenter.h"
#include "framework/CsText.h"
#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "game/Dialog_LevelReward.h"
#include "game/GameScenes.h"
#include "game/LevelPresenter.h"
#include "game/LoadingScene.h"
#include "game/MainScene.h"
#include "levels/GameControllers.h"
#include "sdk/Sdk.h"
#include "ui/UI.h"

namespace {

constexpr int kFrameRate = 60;
// Without --frames, a session ends at its script's Escape or after a minute of frames.
constexpr int kDefaultFrames = 60 * kFrameRate;

void PrintHelp() {
  std::puts(
      "Usage: brainteaser [options]\n"
      "  --help            show this text\n"
      "  --headless        run without a window\n"
      "  --frames N        stop after N frames\n"
      "  --data-dir DIR    where saves live (default $XDG_DATA_HOME/brainteaser)\n"
      "  --assets DIR      the authored data folder\n"
      "  --input FILE      input script for the headless session (default: scripts/play.txt)");
}

struct Options {
  bool help = false;
  bool headless = false;
  int frames = kDefaultFrames;
  std::filesystem::path dataDir;
  std::filesystem::path assets = BT_ASSETS_DIR;
  std::filesystem::path input;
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
    } else if (std::strcmp(a, "--data-dir") == 0) {
      const char* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      o.dataDir = v;
    } else if (std::strcmp(a, "--input") == 0) {
      const char* v = value(i, a);
      if (v == nullptr) return std::nullopt;
      o.input = v;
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
    line += std::string(" verdict=") + (gc->_checkComplete ? "right" : gc->_checkFalse ? "wrong" : "none");
  }
  if (auto* d = Orvane::SDialogManager::instance().GetDialog<Dialog_LevelReward>()) {
    line += " reward=gold:" + Orvane::CsText(d->info().goldAmount()) +
            ",diamond:" + Orvane::CsText(d->info().diamondAmount());
  }
  auto& wallet = Reward::RewardPresenter::Instance();
  line += " gold=" + wallet.goldString() + " diamond=" + wallet.diamondString();
  return line;
}

// The UI stage hears the primary pointer (its y runs down, the engine's up).
void FeedStage(engine::Engine& e, ui::Stage& stage) {
  const engine::Input& in = e.GetInput();
  engine::Float2 p = in.MousePosition();
  float y = static_cast<float>(engine::Screen::height()) - p.y;
  if (in.GetMouseButtonDown(0)) stage.TouchBegin(0, p.x, y);
  if (in.GetMouseButtonUp(0)) stage.TouchEnd(0, p.x, y);
}

// The scripted session. Paced: one frame per 1/60 s of real time (no window exists yet);
// otherwise frames run back to back.
void RunSession(engine::Engine& e, const Options& o, bool paced) {
  ui::Package::SetAssetsRoot(o.assets);
  ui::Stage stage;
  {
    engine::LogCapture quiet;
    sdk::Sdk::OnGameInit();
  }
  RegisterGameScenes(e.Scenes());
  e.Scenes().LoadScene(LoadingScene::kSceneName);
  std::filesystem::path file = o.input.empty() ? o.assets / "scripts" / "play.txt" : o.input;
  std::optional<engine::InputScript> script = engine::InputScript::Load(file);
  if (!script) throw std::runtime_error("cannot read the input script " + file.string());
  engine::InputScriptPlayer player(std::move(*script), e.GetInput());
  int stage_cb = e.AddFrameCallback(engine::FramePhase::AfterUpdate, [&] { FeedStage(e, stage); });
  std::string last;
  const int frames = o.frames;
  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  for (int i = 0; i < frames && !e.quitRequested(); ++i) {
    if (paced) {
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFrameRate));
      std::this_thread::sleep_until(next);
    }
    player.Advance(1.0 / kFrameRate);
    e.Step(1.f / kFrameRate);
    if (e.GetInput().GetKeyDown("Escape")) break;
    std::string line = StepLine(e);
    if (line != last) std::printf("%s\n", line.c_str());
    last = line;
  }
  std::fflush(stdout);
  e.RemoveFrameCallback(stage_cb);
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
    engine::EngineOptions eo;
    eo.assetsDir = options->assets;
    eo.dataDir = engine::PrepareDataDir("brainteaser", options->dataDir);
    engine::Engine e(std::move(eo));
    // No window exists yet: without --headless the same session runs at real-time pace.
    RunSession(e, *options, !options->headless);
    e.Quit();
  } catch (const std::exception& ex) {
    engine::Log::Error(std::string("brainteaser: ") + ex.what());
    return 1;
  }
  return 0;
}
