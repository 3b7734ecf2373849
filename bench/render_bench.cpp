// Drawing a busy screen offscreen with the software renderer, with the shipped art: the
// loading screen's picture under a grid of cards, each a button picture with an icon and a
// caption over it. The pictures and line textures are kept from frame to frame, so a
// frame draws what the last one drew; the allocations of a frame are counted too.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/Log.h"
#include "render/Fonts.h"
#include "render/Frame.h"
#include "ui/UI.h"

namespace {

std::atomic<size_t> allocations{0};

}  // namespace

// Every allocation of the program passes here to be counted. (GCC sees free() meet what
// the replaced new returned, which is its malloc.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// The cards of the grid and the pictures they show, all from the shipped packages.
constexpr std::array kCards = {"ui://Common/buttonBg", "ui://Main/claimBg", "ui://loading/yesBg", "ui://loading/noBg"};
constexpr std::array kIcons = {"ui://SlotMachine/cherry", "ui://SlotMachine/lemon", "ui://SlotMachine/bell",
                               "ui://SlotMachine/seven",  "ui://Common/closeIcon",  "ui://loading/tickBox",
                               "ui://loading/tickMark",   "ui://loading/closeBg"};

// The background and `objects` more in cards of three (picture, icon, caption): 144
// objects are 6 x 8 cards, 288 are 8 x 12, on the design screen of 1080 x 1920.
void BuildScreen(ui::Root* root, int objects) {
  auto* bg = ui::Create<ui::Image>();
  bg->SetSrc("ui://loading/loadingBg");
  bg->SetSize(1080, 1920);
  root->AddChild(bg);
  const int columns = objects <= 144 ? 6 : 8;
  const int rows = objects / 3 / columns;
  const float cw = 1040.f / static_cast<float>(columns), ch = 1800.f / static_cast<float>(rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int i = r * columns + c;
      const float x = 20.f + static_cast<float>(c) * cw, y = 60.f + static_cast<float>(r) * ch;
      auto* card = ui::Create<ui::Image>();
      card->SetSrc(kCards[static_cast<size_t>(i) % kCards.size()]);
      card->SetXY(x, y);
      card->SetSize(cw - 12.f, ch - 12.f);
      root->AddChild(card);
      auto* icon = ui::Create<ui::Image>();
      icon->SetSrc(kIcons[static_cast<size_t>(i) % kIcons.size()]);
      icon->SetXY(x + (cw - 12.f) / 2.f - 32.f, y + 8.f);
      icon->SetSize(64, 64);
      root->AddChild(icon);
      auto* text = ui::Create<ui::TextField>();
      text->SetXY(x, y + ch - 60.f);
      text->SetAutoSize(ui::AutoSizeType::None);
      text->SetSize(cw - 12.f, 40);
      text->SetFontSize(30);
      text->SetColor(ui::Color::White());
      text->SetAlign(ui::AlignType::Center);
      text->SetText("Level " + std::to_string(i + 1));
      root->AddChild(text);
    }
  }
}

ui::StageOptions ShippedArt() {
  ui::StageOptions options;
  options.assetsRoot = BT_ASSETS_DIR;
  return options;
}

// Args: the target's width (its height is 16:9 of it) and the objects over the background.
void BM_DrawScreen(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  engine::LogCapture quiet;
  ui::Stage stage(ShippedArt());
  for (const char* package : {"ui/Common", "ui/Main", "ui/loading", "ui/SlotMachine"}) ui::Package::AddPackage(package);
  BuildScreen(stage.root(), static_cast<int>(state.range(1)));
  render::Fonts fonts;
  render::Offscreen out(width, width * 16 / 9, &fonts);
  out.Draw(&stage);  // rasterises the pictures and lines once
  out.Draw(&stage);
  // RENDER_BENCH_PNG=folder: the frame as drawn, to look at.
  if (const char* dir = std::getenv("RENDER_BENCH_PNG")) {
    out.SavePng(std::string(dir) + "/render_bench_" + std::to_string(width) + "_" + std::to_string(state.range(1)) +
                ".png");
  }
  const size_t before = allocations.load(), rasterised = out.canvas().pictureRasterisations();
  for (auto _ : state) {
    out.Draw(&stage);
    benchmark::DoNotOptimize(out.Pixel(10, 10));
  }
  state.counters["allocs/frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["rasterised/frame"] =
      static_cast<double>(out.canvas().pictureRasterisations() - rasterised) / static_cast<double>(state.iterations());
  state.counters["covered"] = static_cast<double>(out.canvas().coveredDraws());
  ui::Package::RemoveAllPackages();
}
BENCHMARK(BM_DrawScreen)
    ->ArgNames({"width", "objects"})
    ->Args({540, 144})
    ->Args({540, 288})
    ->Args({1080, 144})
    ->Args({1080, 288})
    ->Unit(benchmark::kMillisecond);

// The same frames drawn the plain way (everything blended, nothing left out), to compare.
void BM_DrawScreenPlain(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  engine::LogCapture quiet;
  ui::Stage stage(ShippedArt());
  for (const char* package : {"ui/Common", "ui/Main", "ui/loading", "ui/SlotMachine"}) ui::Package::AddPackage(package);
  BuildScreen(stage.root(), static_cast<int>(state.range(1)));
  render::Fonts fonts;
  render::Offscreen out(width, width * 16 / 9, &fonts);
  out.canvas().SetFastPath(false);
  out.Draw(&stage);
  for (auto _ : state) {
    out.Draw(&stage);
    benchmark::DoNotOptimize(out.Pixel(10, 10));
  }
  ui::Package::RemoveAllPackages();
}
BENCHMARK(BM_DrawScreenPlain)
    ->ArgNames({"width", "objects"})
    ->Args({540, 288})
    ->Args({1080, 288})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
