// The game's own screens drawn offscreen: the loading scene, the main scene with level 1 and
// the level-reward dialog over it. Each must show something, and each must differ from the
// others where its content differs.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "game/Dialog_LevelReward.h"
#include "game/LoadingScene.h"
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

}  // namespace
