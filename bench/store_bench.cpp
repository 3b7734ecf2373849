// The end-of-frame commit of the shipped records on a real file: every record the game saves
// is dirtied and the frame's store step writes and commits them in one transaction. Reports
// the median and the 99.9th percentile over 10,000 commits, once on an otherwise idle disk and
// once with the disk loaded by a writer of its own that streams to the same file system and
// syncs after every chunk (what a download or another program's save does to the player).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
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

// Streams 1 MiB chunks to a file beside the store and syncs after each, until it ends.
class DiskLoad {
 public:
  explicit DiskLoad(const std::filesystem::path& file) : file_(file), thread_([this] { Run(); }) {}
  ~DiskLoad() {
    stop_ = true;
    thread_.join();
    std::filesystem::remove(file_);
  }
  DiskLoad(const DiskLoad&) = delete;
  DiskLoad& operator=(const DiskLoad&) = delete;
  double MiBWritten() const { return static_cast<double>(chunks_.load()); }

 private:
  void Run() {
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    const std::vector<char> chunk(1 << 20, 'x');
    while (!stop_) {
      if (::write(fd, chunk.data(), chunk.size()) != static_cast<ssize_t>(chunk.size())) break;
      ::fdatasync(fd);
      ++chunks_;
      // Start over every 64 MiB, so the load never fills the disk.
      if (chunks_ % 64 == 0 && ::lseek(fd, 0, SEEK_SET) != 0) break;
    }
    ::close(fd);
  }

  std::filesystem::path file_;
  std::atomic<bool> stop_{false};
  std::atomic<long> chunks_{0};
  std::thread thread_;
};

void BM_EndOfFrameCommitOfShippedRecords(benchmark::State& state) {
  Orvane::Session session;  // the records live in it
  TempStore store;
  std::unique_ptr<DiskLoad> load;
  if (state.range(0) != 0) load = std::make_unique<DiskLoad>(store.dir / "load.bin");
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
  if (load) state.counters["load_MiB"] = load->MiBWritten();
}
BENCHMARK(BM_EndOfFrameCommitOfShippedRecords)
    ->ArgName("loaded_disk")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kCommits)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
