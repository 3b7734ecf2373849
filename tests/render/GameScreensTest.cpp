// The game's own screens drawn offscreen: the loading scene, the main scene with level 1 and
// the level-reward dialog over it. Each must show something, and each must differ from the
// others where its content differs. The in-level question is drawn in one place of the
// design picture whatever the window's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "game/Dialog_LevelReward.h"
#include "game/LoadingScene.h"
#include "host/Run.h"
#include "host/Viewport.h"
#include "levels/GameControllers.h"
#include "render/Fonts.h"
#include "render/Frame.h"
#include "support/RoadStage.h"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

std::vector<uint32_t> Picture(const testsupport::RoadStage& game, render::Fonts& fonts) {
  render::Offscreen shot(kWidth, kHeight, &fonts);
  shot.Draw(game.stage.get());
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels.push_back(shot.Pixel(x, y));
  }
  return pixels;
}

// Share of pixels that differ from the most common colour (the background).
double Content(const std::vector<uint32_t>& p) {
  std::unordered_map<uint32_t, size_t> counts;
  size_t most = 0;
  for (uint32_t c : p) most = std::max(most, ++counts[c]);
  return 1.0 - static_cast<double>(most) / static_cast<double>(p.size());
}

double Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  size_t differ = 0;
  for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i] ? 1 : 0;
  return static_cast<double>(differ) / static_cast<double>(a.size());
}

TEST(GameScreens, LoadingMainAndRewardScreensAreDrawnAndDiffer) {
  testsupport::RoadStage game;
  render::Fonts fonts;

  game.engine->Scenes().LoadScene(LoadingScene::kSceneName);
  game.Frames(30);
  const auto loading = Picture(game, fonts);

  game.OpenMain();
  game.Frames(30);
  const auto main = Picture(game, fonts);

  GameControllers::Instance->EffectCheck(true, {}, true, 0.f);
  game.Run(2.f);
  ASSERT_TRUE(Dialog_LevelReward::isShowing());
  const auto reward = Picture(game, fonts);

  for (const auto* p : {&loading, &main, &reward}) EXPECT_GT(Content(*p), 0.02) << "a screen is blank";
  EXPECT_GT(Difference(loading, main), 0.05);
  EXPECT_GT(Difference(main, reward), 0.05) << "the reward dialog shows over the level";
}

// The box of the question's light text pixels below the header, in design units (the stage's:
// origin top-left, y down), as a window of w x h pixels shows level 1.
struct Box {
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

Box QuestionBox(int w, int h, render::Fonts& fonts) {
  testsupport::RoadStage game;
  const host::Viewport vp(w, h);
  host::FitScreen(game.stage.get(), vp);
  game.OpenMain();
  game.Frames(30);
  render::Offscreen shot(w, h, &fonts);
  shot.Draw(game.stage.get());
  const float k = vp.contentScale();
  Box box;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const ui::Vec2 d{(static_cast<float>(x) - static_cast<float>(vp.screenX())) / k,
                       (static_cast<float>(y) - static_cast<float>(vp.screenY())) / k};
      // Below the header bar, above the level's objects.
      if (d.x < 0.f || d.x > host::Viewport::kDesignWidth || d.y < 230.f || d.y > 700.f) continue;
      const uint32_t c = shot.Pixel(x, y);
      if (((c >> 16) & 0xFF) < 200 || ((c >> 8) & 0xFF) < 200 || (c & 0xFF) < 200) continue;
      box.left = std::min(box.left, d.x);
      box.right = std::max(box.right, d.x);
      box.top = std::min(box.top, d.y);
      box.bottom = std::max(box.bottom, d.y);
    }
  }
  return box;
}

TEST(GameScreens, TheQuestionIsDrawnInOnePlaceOfTheDesignAtEveryWindowSize) {
  render::Fonts fonts;
  const Box full = QuestionBox(1080, 1920, fonts);
  ASSERT_LT(full.left, full.right) << "no question drawn under the header";
  // Design place of the question: centred at x 540, within its authored band (y 250..390).
  EXPECT_NEAR((full.left + full.right) / 2.f, 540.f, 20.f);
  EXPECT_GE(full.top, 250.f);
  EXPECT_LE(full.bottom, 390.f);
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{600, 800}, Case{1600, 900}, Case{540, 960}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Box b = QuestionBox(c.w, c.h, fonts);
    ASSERT_LT(b.left, b.right) << "no question drawn under the header";
    // The text is drawn at a smaller pixel size, so its edges move by a few design units.
    EXPECT_NEAR(b.left, full.left, 12.f);
    EXPECT_NEAR(b.right, full.right, 12.f);
    EXPECT_NEAR(b.top, full.top, 12.f);
    EXPECT_NEAR(b.bottom, full.bottom, 12.f);
  }
}

}  // namespace
