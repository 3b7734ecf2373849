// Event dispatch against libsigc++ signals, and the cost of writing one record.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/Preferences.h"
#include "framework/EngineAccess.h"
#include "framework/SDataManager.h"
#include "framework/SEventDispatch.h"
#include "framework/Session.h"

#if __has_include(<sigc++/sigc++.h>)
#include <sigc++/sigc++.h>
// Defined only when the compiler finds the libsigc++ header. Without it the comparison benchmark
// is left out and its ratio is not printed.
#define BT_HAVE_SIGC 1
#endif

namespace {

enum class Ev { Changed = 0, Other = 1 };
constexpr int kSubscribers = 100;

// [SECTION] Events

void BM_EmitTo100Subscribers(benchmark::State& state) {
  Orvane::SEventDispatch<Ev> hub;
  // Sized once and never grown, so the 100 element addresses used as owners stay distinct and
  // valid while the hub holds them.
  std::vector<int> owners(kSubscribers);
  int64_t sum = 0;
  for (int i = 0; i < kSubscribers; ++i) {
    hub.Add(&owners[static_cast<size_t>(i)], Ev::Changed,
            Orvane::SEventDispatch<Ev>::Callback([&sum, i] { sum += i; }));
  }
  for (auto _ : state) {
    hub.EmitEvent(Ev::Changed);
    // Keeps the compiler from dropping the additions as unused; each emit adds 0 + 1 + ... + 99 =
    // 4950.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_EmitTo100Subscribers);

#ifdef BT_HAVE_SIGC
void BM_SigcEmitTo100Slots(benchmark::State& state) {
  sigc::signal<void()> signal;
  int64_t sum = 0;
  // Same body and subscriber count as the hub's callbacks, so the ratio reflects dispatch rather
  // than the work done in the handlers.
  for (int i = 0; i < kSubscribers; ++i) signal.connect([&sum, i] { sum += i; });
  for (auto _ : state) {
    signal.emit();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SigcEmitTo100Slots);
#endif

// [SECTION] Records

struct BenchRecord {
  static constexpr const char* kStoreName = "Bench.BenchRecord";
  int64_t gold = 1234567890;
  int64_t diamonds = 98765;
  int level = 321;
  std::string name = "player";
  // The parentheses matter: fifty elements of value 3, where braces would give the two elements 50
  // and 3.
  std::vector<int> stars = std::vector<int>(50, 3);
  std::map<std::string, int> counters = {{"daily_pass", 7}, {"hints", 2}, {"videos", 5}};
  static void DeclareFields(Orvane::RecordFields<BenchRecord>& f) {
    f.Field("gold", &BenchRecord::gold)
        .Field("diamonds", &BenchRecord::diamonds)
        .Field("level", &BenchRecord::level)
        .Field("name", &BenchRecord::name)
        .Field("stars", &BenchRecord::stars)
        .Field("counters", &BenchRecord::counters);
  }
};

struct PrefsFile {
  // The process id keeps two runs at the same time off each other's file.
  PrefsFile() : path(std::filesystem::temp_directory_path() / ("bt_bench_" + std::to_string(getpid()) + ".db")) {
    prefs = engine::Preferences::OpenFile(path);
    Orvane::EngineAccess::Use(prefs.get(), nullptr);
  }
  ~PrefsFile() {
    // The raw pointer handed out in the constructor is withdrawn before the store dies, and the
    // store is destroyed before its files are deleted.
    Orvane::EngineAccess::Use(nullptr, nullptr);
    prefs.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
  }
  std::filesystem::path path;
  std::unique_ptr<engine::Preferences> prefs;
};

// JSON, Base64 and the preference write of one dirty record, without the save.
void BM_WriteDirtyRecord(benchmark::State& state) {
  PrefsFile file;
  auto& option = Orvane::SDataManager::GetOption<BenchRecord>();
  for (auto _ : state) {
    // A new value each round, so the record's content really differs from the last one written.
    ++option.data.level;
    option.SetDirty();
    Orvane::SDataManager::SaveDataNow(option);
  }
  // Outside the timed loop, so the commit is not part of the measured write.
  file.prefs->Save();
}
BENCHMARK(BM_WriteDirtyRecord);

// One save (commit) of the preference store after a record write.
void BM_SaveAfterWrite(benchmark::State& state) {
  PrefsFile file;
  auto& option = Orvane::SDataManager::GetOption<BenchRecord>();
  for (auto _ : state) {
    // The record write is only preparation here; the clock runs again just for the save.
    state.PauseTiming();
    ++option.data.level;
    option.SetDirty();
    Orvane::SDataManager::SaveDataNow(option);
    state.ResumeTiming();
    file.prefs->Save();
  }
}
BENCHMARK(BM_SaveAfterWrite);

// Prints the ratios after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    // Called in batches as benchmarks finish, so times gather by name; a repeated name keeps its
    // last time. Times are in each run's own unit, so both sides of a ratio must use the same one.
    for (const Run& run : reports) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(reports);
  }
  void PrintRatios() const {
    auto ratio = [&](const char* a, const char* b) {
      auto ia = times_.find(a), ib = times_.find(b);
      // A benchmark that was filtered out or not built has no entry, and its ratio is skipped.
      if (ia == times_.end() || ib == times_.end() || ib->second == 0) return;
      std::printf("%s / %s = %.2f\n", a, b, ia->second / ib->second);
    };
    ratio("BM_EmitTo100Subscribers", "BM_SigcEmitTo100Slots");
    ratio("BM_SaveAfterWrite", "BM_WriteDirtyRecord");
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  Orvane::Session session;  // the records the benchmarks save live in it
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
