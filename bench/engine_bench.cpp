// Cost of one frame with many trivial behaviours.

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {

class Ticker : public engine::Behaviour {
 public:
  void Update() override { ++ticks; }
  int ticks = 0;
};

void BM_StepTrivialUpdates(benchmark::State& state) {
  engine::Engine e;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::GameObject::Create("T")->AddComponent<Ticker>();
  e.Step(1.f / 60.f);  // every behaviour has started
  for (auto _ : state) e.Step(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepTrivialUpdates)->Arg(1000)->Arg(10000);

// Creation and end-of-frame destruction of objects each frame, over a steady population.
void BM_StepWithChurn(benchmark::State& state) {
  engine::Engine e;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::GameObject::Create("T")->AddComponent<Ticker>();
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      engine::Destroy(engine::GameObject::Create("Short")->AddComponent<Ticker>()->gameObject());
    }
    e.Step(1.f / 60.f);
  }
}
BENCHMARK(BM_StepWithChurn)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
