// One frame's step of 750 running float tweens: ours against the same work done with the
// header-only tweeny library, in one program, with a line comparing the two at the end.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <tweeny/tweeny.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tween/Manager.h"

namespace {

constexpr int kTweens = 750;
constexpr float kFrame = 1.f / 60.f;
// Long enough that no tween finishes during the run, so every step does full work.
constexpr float kSeconds = 1e6f;

void BM_TweenStep(benchmark::State& state) {
  tween::Manager m;
  m.SetCapacity(kTweens, 0);
  std::vector<float> values(kTweens, 0.f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    m.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 100.f + static_cast<float>(i),
                kSeconds)
        .SetEase(tween::Ease::OutQuad);
  }
  for (auto _ : state) {
    m.Update(kFrame);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
}
// Repeated so that the closing comparison uses medians: other work on the machine shifts
// single runs by more than the difference being measured.
BENCHMARK(BM_TweenStep)->Repetitions(11);

void BM_TweenyStep(benchmark::State& state) {
  std::vector<float> values(kTweens, 0.f);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    tweens.push_back(tweeny::from(0.f)
                         .to(100.f + static_cast<float>(i))
                         .during(static_cast<uint32_t>(kSeconds * 1000.f))
                         .via(tweeny::easing::quadraticOut));
  }
  const auto frameMs = static_cast<int32_t>(kFrame * 1000.f);
  for (auto _ : state) {
    for (size_t i = 0; i < tweens.size(); ++i) values[i] = tweens[i].step(frameMs);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TweenyStep)->Repetitions(11);

// Prints as usual and keeps each benchmark's time per iteration for the closing line.
class ComparingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median is kept, otherwise the single run.
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median) {
        times_[name] = run.GetAdjustedRealTime();
        medians_[name] = true;
      } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians_[name]) {
        times_[name] = run.GetAdjustedRealTime();
      }
    }
  }
  void PrintComparison() const {
    auto ours = times_.find("BM_TweenStep");
    auto theirs = times_.find("BM_TweenyStep");
    if (ours == times_.end() || theirs == times_.end() || theirs->second <= 0.0) return;
    std::printf("step of %d float tweens: ours %.0f ns, tweeny %.0f ns, ratio ours/tweeny %.2f\n",
                kTweens, ours->second, theirs->second, ours->second / theirs->second);
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, bool> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // Interleave the repetitions of the two, so that a busy spell on the machine falls on both
  // alike; a flag on the command line still overrides this.
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  argv = args.data();
  argc = count;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ComparingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintComparison();
  benchmark::Shutdown();
  return 0;
}
