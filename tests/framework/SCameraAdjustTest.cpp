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
  } rows[] = {{1080, 2340, 1.21875f}, {1080, 1920, 1.f}, {1440, 1920, 1.f}, {720, 1600, 1.25f}, {1080, 4000, 1.5f}};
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

// The main scene's game camera carries the fitter. On a screen taller than the design its
// factor is the one the camera's view is fitted with (once: the level keeps its width, the
// design's half width of 2.8125 world units stays at the screen's edge), and objects that
// follow it grow by that factor.
TEST(SCameraAdjust, TheMainScenesCameraCarriesTheFitterAndItsFollowersGrowWithIt) {
  testsupport::RoadStage game;
  engine::Screen::SetSize(1080, 2340);
  game.stage->SetScreenSize(1080.f, 2340.f);
  game.OpenMain();
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  auto* fit = cam->gameObject()->GetComponent<SCameraAdjust>();
  ASSERT_NE(fit, nullptr);
  EXPECT_EQ(SCameraAdjust::instance(), fit);
  EXPECT_FLOAT_EQ(fit->fixScale, 1.21875f);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5.f * fit->fixScale);
  EXPECT_NEAR(testsupport::RoadStage::Screen({2.8125f, 0.f}).x, 1080.f, 0.5f);

  engine::GameObject* follower = engine::GameObject::Create("follower");
  follower->transform().SetLocalScale({2.f, 2.f, 1.f});
  follower->AddComponent<Orvane::SFieldOfViewSyncScale>();
  game.Frames(1);
  EXPECT_FLOAT_EQ(follower->transform().localScale().x, 2.f * 1.21875f);
}

}  // namespace
