// The main road's costs: boot to the first playable frame of level 1 (a fresh process each
// time, from fork to the frame), and one idle frame of the main scene with a level loaded.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/SPlayer.h"
#include "framework/Session.h"
#include "game/GameScenes.h"
#include "game/LoadingScene.h"
#include "game/MainScene.h"
#include "game/PresenterRegistry.h"
#include "sdk/Sdk.h"
#include "ui/UI.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// The game as the headless program boots it, up to level 1 on screen (the loading scene's
// countdown included, as frames run back to back).
struct Game {
  Orvane::Session session;  // made first, so that it outlives the engine and the stage
  engine::LogCapture quiet;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<ui::Stage> stage;

  Game() {
    engine::EngineOptions options;
    options.assetsDir = BT_ASSETS_DIR;
    engine = std::make_unique<engine::Engine>(std::move(options));
    stage = std::make_unique<ui::Stage>();
    sdk::Sdk::OnGameInit();
    RegisterGameScenes(engine->Scenes());
    engine->Scenes().LoadScene(LoadingScene::kSceneName);
    while (MainScene::Instance == nullptr || !MainScene::Instance->levelObj.alive()) engine->Step(kDt);
  }
};

void BM_BootToLevelOne(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      { Game game; }
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the boot failed");
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_BootToLevelOne)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_IdleFrameWithLevel(benchmark::State& state) {
  static Game* game = new Game();  // one boot per process; the framework's start-up runs once
  for (auto _ : state) game->engine->Step(kDt);
}
BENCHMARK(BM_IdleFrameWithLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
