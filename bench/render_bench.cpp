// Drawing a busy screen offscreen with the software renderer: the cost of one frame of a
// screen full of boxes and texts, with the line textures kept from frame to frame.
#include <benchmark/benchmark.h>

#include <string>

#include "render/Fonts.h"
#include "render/Frame.h"
#include "ui/UI.h"

namespace {

// 12 rows of 6 cells, each a box with a caption-sized text over it: 144 objects.
void BuildScreen(ui::Root* root) {
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 6; ++c) {
      auto* cell = ui::Create<ui::Image>();
      cell->SetXY(static_cast<float>(20 + c * 175), static_cast<float>(40 + r * 155));
      cell->SetSize(160, 140);
      cell->SetColor({0.2f + 0.05f * static_cast<float>(c), 0.4f, 0.8f - 0.05f * static_cast<float>(r), 1.f});
      root->AddChild(cell);
      auto* text = ui::Create<ui::TextField>();
      text->SetXY(cell->x(), cell->y() + 50.f);
      text->SetAutoSize(ui::AutoSizeType::None);
      text->SetSize(160, 40);
      text->SetFontSize(32);
      text->SetColor(ui::Color::White());
      text->SetAlign(ui::AlignType::Center);
      text->SetText("Level " + std::to_string(r * 6 + c + 1));
      root->AddChild(text);
    }
  }
}

void BM_DrawScreen(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  ui::Stage stage;
  BuildScreen(stage.root());
  render::Fonts fonts;
  render::Offscreen out(width, width * 16 / 9, &fonts);
  for (auto _ : state) {
    out.Draw(&stage);
    benchmark::DoNotOptimize(out.Pixel(10, 10));
  }
}
BENCHMARK(BM_DrawScreen)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
