#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "render/Fonts.h"
#include "render/Frame.h"
#include "ui/UI.h"

namespace render_test {

// Colours as 0xRRGGBB, compared with a little room for rounding and blending.
inline bool Near(uint32_t a, uint32_t b, int tolerance = 3) {
  for (int shift : {16, 8, 0}) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

inline uint32_t Rgb(ui::Color c) {
  auto byte = [](float v) { return static_cast<uint32_t>(v * 255.f + 0.5f); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

inline const uint32_t kBackground = Rgb(render::FrameColors{}.background);
inline const uint32_t kLetterbox = Rgb(render::FrameColors{}.letterbox);

// A stage of the design size whose packages come from the render tests' data.
inline ui::StageOptions DrawDataStage() {
  ui::StageOptions options;
  options.assetsRoot = BT_SOURCE_DIR "/tests/render/data";
  return options;
}

// The board of known shapes (tests/render/data/ui/Draw.json) on a stage of the design size.
class BoardTest : public ::testing::Test {
 protected:
  BoardTest() {
    ui::Package::AddPackage("ui/Draw");
    board = ui::Package::CreateObject("Draw", "Board")->As<ui::Component>();
    stage.root()->AddChild(board);
  }
  ~BoardTest() override { ui::Package::RemoveAllPackages(); }

  ui::Object* Child(const char* name) const { return board->GetChild(name); }

  engine::LogCapture log;
  ui::Stage stage{DrawDataStage()};
  render::Fonts fonts;
  ui::Component* board = nullptr;
};

}  // namespace render_test
