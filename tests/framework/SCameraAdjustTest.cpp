#include "framework/SCameraAdjust.h"

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "support/DialogStage.h"
#include "support/RoadStage.h"

namespace {

using Orvane::SCameraAdjust;

TEST(SCameraAdjust, FitFactorFollowsTallerScreensUpToTheCap) {
  const struct {
    int w, h;
    float expected;
  } rows[] = {{1080, 2340, 1.21875f}, {1080, 1920, 1.f}, {1440, 1920, 1.f}, {720, 1600, 1.25f},
              {1080, 4000, 1.5f}};
  for (const auto& r : rows) EXPECT_FLOAT_EQ(SCameraAdjust::FitScale(r.w, r.h, 1.5f), r.expected) << r.w << "x" << r.h;
}

TEST(SCameraAdjust, FollowersScaleWithTheFittedFieldOfView) {
  testsupport::DialogStage s;
  s.stage->SetScreenSize(1080, 2340);
  engine::GameObject* cam = engine::GameObject::Create("GameCamera");
  auto* fit = cam->AddComponent<SCameraAdjust>();
  engine::GameObject* early = engine::GameObject::Create("early");
  early->transform().SetLocalScale({2.f, 2.f, 1.f});
  early->AddComponent<Orvane::SFieldOfViewSyncScale>();
  s.Frames(1, 0.02f);
  EXPECT_FLOAT_EQ(fit->fixScale, 1.21875f);
  EXPECT_FLOAT_EQ(fit->fieldOfView, 60.f * 1.21875f);
  EXPECT_FLOAT_EQ(early->transform().localScale().x, 2.f * 1.21875f);

  int calls = 0;
  int owner = 0;
  fit->listener.OnFieldOfViewUpdate(&owner, [&] { ++calls; });
  EXPECT_EQ(calls, 1) << "a late subscriber is called at once";
  fit->listener.Remove(&owner);
}

}  // namespace

namespace {

// The main scene's game camera carries the fitter: on a screen taller than the design the
// level keeps its width (the design's half width, 2.8125 world units, stays at the screen's
// edge), and a screen of the design's aspect leaves the camera as authored.
TEST(SCameraAdjust, TheMainScenesCameraKeepsTheLevelsWidthOnATallerScreen) {
  testsupport::RoadStage game;
  const auto screen = [&](int w, int h) {
    engine::Screen::SetSize(w, h);
    game.stage->SetScreenSize(static_cast<float>(w), static_cast<float>(h));
  };
  screen(1080, 2340);
  game.OpenMain();
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(cam->gameObject()->GetComponent<SCameraAdjust>(), nullptr);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5.f * 1.21875f);
  EXPECT_NEAR(testsupport::RoadStage::Screen({2.8125f, 0.f}).x, 1080.f, 0.5f);

  screen(1080, 1920);
  game.Frames(1);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5.f);
  EXPECT_FLOAT_EQ(SCameraAdjust::instance()->fixScale, 1.f);
}

}  // namespace
