// The end-of-frame commit of the shipped records on a real file: every record the game saves
// is dirtied and the frame's store step writes and commits them in one transaction. Reports
// the median and the 99.9th percentile over 10,000 commits (run it on an idle disk, and
// again with the disk loaded, e.g. by a parallel `dd` to the same file system).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "economy/RewardPresenter.h"
#include "engine/Preferences.h"
#include "framework/EngineAccess.h"
#include "framework/SDataManager.h"
#include "framework/Session.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "sdk/AdData.h"

namespace {

constexpr int kCommits = 10000;

struct TempStore {
  TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "store_bench_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    prefs = engine::Preferences::OpenFile(dir / "prefs.db");
    Orvane::EngineAccess::Use(prefs.get(), nullptr);
  }
  ~TempStore() {
    Orvane::EngineAccess::Use(nullptr, nullptr);
    prefs.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<engine::Preferences> prefs;
};

void BM_EndOfFrameCommitOfShippedRecords(benchmark::State& state) {
  Orvane::Session session;  // the records live in it
  TempStore store;
  Orvane::SDataManager::SetUrgentRecords({"Reward.RewardData", "LevelPresenterData"});
  auto& game = Orvane::SDataManager::GetOption<GameData>();
  auto& level = Orvane::SDataManager::GetOption<LevelPresenterData>();
  auto& reward = Orvane::SDataManager::GetOption<Reward::RewardData>();
  auto& ad = Orvane::SDataManager::GetOption<Ad::Bean::AdData>();
  Orvane::SDataManager& manager = Orvane::SDataManager::instance();
  std::vector<double> micros;
  micros.reserve(kCommits);
  for (auto _ : state) {
    ++level.data.levelNum;
    Orvane::ISDataOption* const records[] = {&game, &level, &reward, &ad};
    for (Orvane::ISDataOption* option : records) option->SetDirty();
    const auto start = std::chrono::steady_clock::now();
    manager.Update(1.f / 60.f);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    micros.push_back(took.count() * 1e6);
  }
  if (manager.FailedCommits() != 0) state.SkipWithError("a commit failed");
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99.9_us"] = at(0.999);
  state.counters["max_us"] = micros.back();
  state.counters["checkpoints"] = static_cast<double>(store.prefs->CheckpointCount());
}
BENCHMARK(BM_EndOfFrameCommitOfShippedRecords)->Iterations(kCommits)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
