/*
 * Checks the helpers that read and set an object's edges, convert points between objects, switch
 * controller pages and throttle button clicks. Edges are worked out from position, size, scale and
 * pivot, so callers need not know how an object is anchored.
 */
#include "framework/SUiKitExtend.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "support/DialogStage.h"

namespace {

using Orvane::SUiKitExtend;

TEST(SUiKitExtend, EdgesFollowAnchorPivotAndScale) {
  ui::Stage stage;
  auto* o = ui::Create<ui::Component>();
  o->SetSize(100, 50);
  o->SetXY(200, 300);
  stage.root()->AddChild(o);
  EXPECT_FLOAT_EQ(SUiKitExtend::GetCenterX(o), 250.f);
  EXPECT_FLOAT_EQ(SUiKitExtend::GetBottomY(o), 350.f);
  o->SetPivot(0.5f, 0.5f, true);  // (x, y) is now the centre
  // The scaled box is 200 by 100 around the centre (200, 300), so its left edge is at 100 and its
  // top at 250. Moving the left top to (0, 0) must then put the centre at (100, 50).
  o->SetScale(2.f, 2.f);
  EXPECT_FLOAT_EQ(SUiKitExtend::GetCenterX(o), 200.f);
  EXPECT_FLOAT_EQ(SUiKitExtend::GetLeftX(o), 100.f);
  EXPECT_FLOAT_EQ(SUiKitExtend::GetTopY(o), 250.f);
  SUiKitExtend::SetToLeftTop(o, 0.f, 0.f);
  EXPECT_EQ(o->xy(), (ui::Vec2{100.f, 50.f}));
  SUiKitExtend::SetToRight(o, 1080.f);
  EXPECT_FLOAT_EQ(SUiKitExtend::GetRightX(o), 1080.f);
}

TEST(SUiKitExtend, ConvertToTargetGivesTheBoxPointInTheTargetsSpace) {
  ui::Stage stage;
  auto* a = ui::Create<ui::Component>();
  a->SetSize(100, 100);
  a->SetXY(100, 200);
  auto* b = ui::Create<ui::Component>();
  b->SetSize(40, 20);
  b->SetXY(10, 10);
  a->AddChild(b);
  auto* target = ui::Create<ui::Component>();
  target->SetXY(50, 50);
  stage.root()->AddChild(a);
  stage.root()->AddChild(target);
  // The corner of b lies at (110, 210) on the stage; less the target's (50, 50) that is (60, 160).
  // The fractions pick a point in the box: half of 40 by 20 adds (20, 10).
  EXPECT_EQ(SUiKitExtend::ConvertToTargetXY(b, target, 0.f, 0.f), (ui::Vec2{60.f, 160.f}));
  EXPECT_EQ(SUiKitExtend::ConvertToTargetXY(b, target, 0.5f, 0.5f), (ui::Vec2{80.f, 170.f}));
  b->SetPivot(0.5f, 0.5f, true);  // same box point whatever the pivot
  // With the pivot as anchor (10, 10) becomes the centre of b, so its corner moves to (-10, 0)
  // inside a. A null target gives stage coordinates: (90, 200).
  EXPECT_EQ(SUiKitExtend::ConvertToTargetXY(b, nullptr, 0.f, 0.f), (ui::Vec2{90.f, 200.f}));
}

TEST(SUiKitExtend, ControllerPages) {
  ui::Stage stage;
  auto* c = ui::Create<ui::Component>();
  c->AddController("state", {"off", "on"});
  EXPECT_EQ(SUiKitExtend::ApplyControllerPage(c, "state", "on"), c);
  EXPECT_TRUE(SUiKitExtend::IsControllerPage(c, "state", "on"));
  EXPECT_FALSE(SUiKitExtend::IsControllerPage(c, "state", "off"));
  // A missing controller reads as not being on the page, so callers need not check for it first.
  EXPECT_FALSE(SUiKitExtend::IsControllerPage(c, "missing", "on"));
  SUiKitExtend::ApplyControllerPage(c, "missing", "on");  // nothing happens
  c->Dispose();
}

TEST(SUiKitExtend, ThrottledButtonCountsUnscaledTime) {
  testsupport::DialogStage s;
  auto* btn = ui::Create<ui::Button>();
  btn->SetSize(100, 100);
  s.root->AddChild(btn);
  int clicks = 0;
  SUiKitExtend::AddButtonClick(btn, [&] { ++clicks; }, 0.5f);
  s.engine->GetTime().SetTimeScale(0.f);  // scaled time does not matter here
  s.stage->Tap(50, 50);
  EXPECT_EQ(clicks, 0) << "the first click waits for the interval since the engine started";
  s.Run(0.5f, 0.25f);
  // The first tap falls exactly 0.5 s after the start and counts. The second comes at the same
  // moment and is dropped, and another 0.5 s must pass before a click counts again.
  s.stage->Tap(50, 50);
  s.stage->Tap(50, 50);
  EXPECT_EQ(clicks, 1);
  s.Run(0.5f, 0.25f);
  s.stage->Tap(50, 50);
  EXPECT_EQ(clicks, 2);

  engine::LogCapture log;
  // A null button is reported in the log and gives null back instead of a crash.
  EXPECT_EQ(SUiKitExtend::AddButtonClick(nullptr, [] {}, 0.5f), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SUiKitExtend:AddButtonClick Error"));
}

}  // namespace
