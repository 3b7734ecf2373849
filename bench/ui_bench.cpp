// Hit testing and click dispatch on a large tree; building a big component from a package.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Log.h"
#include "ui/UI.h"

namespace {

// 20 panels x 10 rows x 10 cells, plus the panels and rows: 2,220 objects.
ui::Component* BuildTree(ui::Root* root, int& clicks) {
  auto* screen = ui::Create<ui::Component>();
  screen->SetSize(1080, 1920);
  root->AddChild(screen);
  for (int p = 0; p < 20; ++p) {
    auto* panel = ui::Create<ui::Component>();
    panel->SetSize(1080, 1920);
    // All 20 panels cover the full screen and lie on top of each other, so one point has a row of
    // each panel under it, or the same gap in each.
    panel->SetOpaque(false);
    screen->AddChild(panel);
    for (int r = 0; r < 10; ++r) {
      auto* row = ui::Create<ui::Component>();
      row->SetXY(0, static_cast<float>(r * 190));
      row->SetSize(1080, 180);
      row->SetOpaque(false);
      panel->AddChild(row);
      for (int c = 0; c < 10; ++c) {
        auto* cell = ui::Create<ui::Image>();
        // Cells are 100 wide at a pitch of 108, and panel p is shifted right by p, so a fixed x
        // meets cells in some panels and gaps in others. At x = 540, panel 0 has cell 5 (540 to
        // 640), panel 3 has a gap (535 to 543) and panel 19 has cell 4 (451 to 551).
        cell->SetXY(static_cast<float>(c * 108 + p), 0);
        cell->SetSize(100, 170);
        row->AddChild(cell);
      }
    }
    // The handlers keep a reference to the caller's counter, so it must live as long as clicks can
    // arrive. Panels and screen share it: it counts handler calls, not taps.
    panel->onClick().Add([&clicks] { ++clicks; });
  }
  screen->onClick().Add([&clicks](ui::EventContext&) { ++clicks; });
  return screen;
}

void BM_HitTest2000(benchmark::State& state) {
  engine::LogCapture quiet;
  ui::Stage stage;
  int clicks = 0;
  BuildTree(stage.root(), clicks);
  float y = 5.f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(stage.HitTest({540.f, y}));
    // Walks 50 heights, 5, 42, 79 and so on up to 1818, then starts again. Some fall between rows:
    // 375 lies in the gap from 370 to 380.
    y = y > 1800.f ? 5.f : y + 37.f;
  }
}
BENCHMARK(BM_HitTest2000);

void BM_TapAndClickDispatch2000(benchmark::State& state) {
  engine::LogCapture quiet;
  ui::Stage stage;
  int clicks = 0;
  BuildTree(stage.root(), clicks);
  float y = 5.f;
  for (auto _ : state) {
    stage.Tap(540.f, y);
    y = y > 1800.f ? 5.f : y + 37.f;
  }
  benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_TapAndClickDispatch2000);

// Builds 200 children in a grid of ten columns, 50 of each kind. Child 137 is an image (137 % 4 =
// 1) at x 700, y 1170.
std::string BigPackage() {
  const char* kinds[] = {
      R"("type": "text", "text": "label", "fontSize": 28)",
      R"("type": "image", "src": "dot")",
      R"("type": "graph", "size": [90, 80], "shape": "rect", "fillColor": "#FF00FF00")",
      R"("type": "component", "src": "Button", "title": "go")",
  };
  std::string children;
  for (int i = 0; i < 200; ++i) {
    if (i > 0) children.append(",");
    children.append("{\"name\": \"c").append(std::to_string(i)).append("\", \"pos\": [");
    children.append(std::to_string((i % 10) * 100)).append(", ").append(std::to_string((i / 10) * 90));
    children.append("], ").append(kinds[i % 4]).append("}");
  }
  std::string pkg = R"({"name": "Bench",
    "images": [{"name": "dot", "size": [90, 80], "color": "#FFFF0000"}],
    "components": [
      {"name": "Button", "kind": "button", "size": [90, 80], "children": [
        {"type": "image", "name": "bg", "src": "dot"},
        {"type": "text", "name": "title", "size": [90, 80], "text": "ok"}]},
      {"name": "Big", "size": [1080, 1920], "children": [)";
  pkg.append(children).append("]}]}");
  return pkg;
}

void BM_CreateComponentOf200Children(benchmark::State& state) {
  engine::LogCapture quiet;
  ui::Stage stage;
  // Added once before the timed loop, so its cost is not measured.
  ui::Package::AddPackageFromText(BigPackage(), "ui/Bench.json");
  for (auto _ : state) {
    ui::Object* big = ui::Package::CreateObjectFromURL("ui://Bench/Big");
    stage.root()->AddChild(big);
    // Each pass disposes of its component, so the tree does not grow from one iteration to the
    // next; the time covers creation, adding, disposal and the end of the frame.
    big->Dispose();
    stage.EndFrame();
  }
  ui::Package::RemoveAllPackages();
}
BENCHMARK(BM_CreateComponentOf200Children)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
