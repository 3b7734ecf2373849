// The main road's costs: boot to the first playable frame of level 1 (a fresh process each
// time, from fork to the frame), one idle frame of the main scene with a level loaded, and
// the slowest of 10,000 frames that each change the wallet and save (on a real file).
// The frames' heap allocations are counted through the global operator new of this program.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "economy/RewardPresenter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/SDataManager.h"
#include "framework/SPlayer.h"
#include "framework/Session.h"
#include "game/GamePresenter.h"
#include "game/GameScenes.h"
#include "game/LevelPresenter.h"
#include "game/LoadingScene.h"
#include "game/MainScene.h"
#include "game/PresenterRegistry.h"
#include "sdk/Sdk.h"
#include "ui/UI.h"

namespace {
// Every allocation of the process, the store's thread included (relaxed: only the totals
// before and after a run of frames are read).
std::atomic<std::uint64_t> gAllocations{0};
}  // namespace

// GCC sees the replaced delete's free() inlined against the replaced new and takes it for a
// mismatch; both are replaced together, so the pair matches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static void* CountedAlloc(std::size_t size, std::size_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  void* p = align <= alignof(std::max_align_t) ? std::malloc(size)
                                               : std::aligned_alloc(align, (size + align - 1) / align * align);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
// Every form is replaced, so that no allocation meets a delete of another family.
void* operator new(std::size_t size) { return CountedAlloc(size, 0); }
void* operator new[](std::size_t size) { return CountedAlloc(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return CountedAlloc(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return CountedAlloc(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size, 0);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size, 0);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr float kDt = 1.f / 60.f;

// Allocations per iteration of the benchmark's timed loop.
void CountAllocations(benchmark::State& state, std::uint64_t before) {
  const auto made = gAllocations.load(std::memory_order_relaxed) - before;
  state.counters["allocs_per_frame"] =
      static_cast<double>(made) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// The game as the headless program boots it, up to level 1 on screen (the loading scene's
// countdown included, as frames run back to back).
struct Game {
  Orvane::Session session;  // made first, so that it outlives the engine and the stage
  engine::LogCapture quiet;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<ui::Stage> stage;

  explicit Game(const std::filesystem::path& dataDir = {}) {
    engine::EngineOptions options;
    options.assetsDir = BT_ASSETS_DIR;
    options.dataDir = dataDir;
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

bool AnyRecordDirty() {
  for (const auto& option : Orvane::SDataManager::Options()) {
    if (option->isDirty) return true;
  }
  return false;
}

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "road_bench_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// An idle frame with no dirty record, on a real data folder: frames that save (the date
// manager's and the counters' periodic writes) run but are neither timed nor counted;
// BM_FramesWithSaves measures those. A frame saves when a record is dirty before it or after
// its updates or a fixed step (callbacks look, before the end-of-frame commit), or when the store commits
// in it or is left with a write for a later commit.
void BM_IdleFrameWithLevel(benchmark::State& state) {
  const std::filesystem::path dir = MakeTempDir();
  {
    Game game(dir);
    bool saving = false;
    for (engine::FramePhase phase : {engine::FramePhase::AfterUpdate, engine::FramePhase::FixedStep}) {
      game.engine->AddFrameCallback(phase, [&saving] {
        if (AnyRecordDirty()) saving = true;
      });
    }
    engine::Preferences& prefs = game.engine->Prefs();
    // Two seconds first: the level's behaviours start, and kept buffers reach their size.
    for (int i = 0; i < 120; ++i) game.engine->Step(kDt);
    std::uint64_t allocations = 0;
    std::int64_t savingFrames = 0;
    for (auto _ : state) {
      for (;;) {
        saving = AnyRecordDirty();
        const std::uint64_t commits = prefs.CommitCount();
        const auto allocated = gAllocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        game.engine->Step(kDt);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const auto made = gAllocations.load(std::memory_order_relaxed) - allocated;
        if (saving || prefs.CommitCount() != commits || prefs.HasUnsavedChanges()) {
          ++savingFrames;
          continue;
        }
        allocations += made;
        state.SetIterationTime(took.count());
        break;
      }
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["saving_frames_left_out"] = static_cast<double>(savingFrames);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IdleFrameWithLevel)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Every frame pays one gold (the wallet's events run, the top bar updates) and dirties the
// level's progress, so every frame ends with a commit, and the urgent records ask the store's
// thread for a checkpoint. Goal: no frame above 2 ms.
void BM_FramesWithSaves(benchmark::State& state) {
  const std::filesystem::path dir = MakeTempDir();
  {
    Game game(dir);
    auto& level = Orvane::SDataManager::GetOption<LevelPresenterData>();
    auto& counters = Orvane::SDataManager::GetOption<GameData>();
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    const auto before = gAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      Reward::RewardPresenter::Instance().Add(RewardItemType::Gold, 1);
      level.SetDirty();
      counters.SetDirty();
      game.engine->Step(kDt);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      state.SetIterationTime(took.count());
      micros.push_back(took.count() * 1e6);
    }
    CountAllocations(state, before);
    if (Orvane::SDataManager::instance().FailedCommits() != 0) state.SkipWithError("a commit failed");
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99.9_us"] = micros[std::min(micros.size() - 1, micros.size() * 999 / 1000)];
    state.counters["max_us"] = micros.back();
    state.counters["over_2ms"] =
        static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 2000.0));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FramesWithSaves)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
