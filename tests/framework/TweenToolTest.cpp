#include "framework/TweenTool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TwFixture.h"

namespace {

using Orvane::TweenTool;
using Orvane::tw;

class TweenToolTest : public TwTest {
 protected:
  ui::TextField* Field() {
    auto* field = ui::Create<ui::TextField>();
    root->AddChild(field);
    return field;
  }
};

// [SECTION] Counting numbers

TEST_F(TweenToolTest, RunNumberCountsInThreeLegsWhileThePopRuns) {
  ui::TextField* field = Field();
  TweenTool::RunNumber(field, 0, 1000, tw::NumberMode::Normal, "", "", 1.f);
  EXPECT_EQ(field->text(), "0");
  struct Mark {
    float dt;
    const char* text;  // nullptr: not checked
    float scale;       // < 0: not checked
  };
  const std::vector<Mark> marks = {
      {0.05f, nullptr, 1.f},   // 0.05: the pop begins
      {0.067f, "200", -1.f},   // 0.117: a fifth of the way
      {0.033f, nullptr, 1.2f}, // 0.15: top of the pop
      {0.1f, nullptr, 1.f},    // 0.25: back
      {0.048f, "800", -1.f},   // 0.298: four fifths
      {0.702f, "1000", 1.f},   // 1.0
  };
  for (const Mark& m : marks) {
    Step(m.dt);
    if (m.text != nullptr) {
      EXPECT_EQ(field->text(), m.text);
    }
    if (m.scale >= 0.f) {
      EXPECT_NEAR(field->scaleX(), m.scale, 1e-4f);
    }
  }
  EXPECT_EQ(tw::RegisteredCount(field), 0u);
  EXPECT_EQ(tween::Manager::Default().ActiveCount(), 0u);
}

TEST_F(TweenToolTest, RunNumberCountsDownAndHoldsAnEqualValue) {
  ui::TextField* down = Field();
  ui::TextField* same = Field();
  TweenTool::RunNumber(down, 1000, 0, tw::NumberMode::Normal, "", "", 1.f);
  TweenTool::RunNumber(same, 500, 500, tw::NumberMode::Normal, "", "", 1.f);
  Step(0.117f);
  EXPECT_EQ(down->text(), "800");
  Step(0.033f);
  EXPECT_NEAR(same->scaleX(), 1.2f, 1e-4f);
  EXPECT_EQ(same->text(), "500");
  Step(0.148f);
  EXPECT_EQ(down->text(), "200");
  Step(0.702f);
  EXPECT_EQ(down->text(), "0");
  EXPECT_EQ(same->text(), "500");
}

TEST_F(TweenToolTest, RunNumberShowsTheStartInItsModeWithPrefixAndSuffix) {
  ui::TextField* field = Field();
  TweenTool::RunNumber(field, 12345678, 22345678, tw::NumberMode::ThousandAtom, "+", " g", 1.f);
  EXPECT_EQ(field->text(), "+1,234.567 g");
  ui::TextField* thousands = Field();
  TweenTool::RunNumber(thousands, 1234567, 1234567, tw::NumberMode::Thousand, "", "", 1.f);
  EXPECT_EQ(thousands->text(), "1,234,567");
}

TEST_F(TweenToolTest, RunNumberIgnoresAMissingOrDisposedField) {
  TweenTool::RunNumber(nullptr, 0, 10, tw::NumberMode::Normal, "", "", 1.f);
  ui::TextField* gone = Field();
  gone->Dispose();
  TweenTool::RunNumber(gone, 0, 10, tw::NumberMode::Normal, "", "", 1.f);
  EXPECT_EQ(tween::Manager::Default().ActiveCount(), 0u);
}

TEST_F(TweenToolTest, RunTemplateValueCountsIntoTheVariable) {
  ui::TextField* field = Field();
  field->SetText("x{n}");
  TweenTool::RunTemplateValue(field, 10, 20, "n", 1.f);
  EXPECT_EQ(field->displayText(), "x10");
  Step(0.5f, 2);
  EXPECT_EQ(field->displayText(), "x20");
}

// [SECTION] Icon fly-to

TEST_F(TweenToolTest, AnIconFliesOntoTheTargetCentreThenVanishes) {
  ui::Component* layer = Box("UITopLayer", 0, 0, 1080, 1920);
  layer->SetSortingOrder(1000);
  ui::Component* panel = Box("panel", 100, 200, 400, 400);
  ui::Component* icon = Box("icon", 50, 60, 40, 40, panel);
  ui::Component* bar = Box("bar", 580, 10, 200, 100);
  ui::Component* target = Box("target", 20, 20, 60, 60, bar);
  const ui::Vec2 before = icon->LocalToGlobal({20, 20});
  int finished = 0;
  TweenTool::ShowIconFlyToEffect(icon, target, 1.f, [&] { ++finished; }, layer);

  EXPECT_EQ(icon->parent(), layer);
  const ui::Vec2 after = icon->LocalToGlobal({20, 20});
  EXPECT_FLOAT_EQ(after.x, before.x);  // no visible jump
  EXPECT_FLOAT_EQ(after.y, before.y);

  ui::Ref<ui::Object> ref(icon);
  Step(0.02f, 45);  // 0.90 s
  EXPECT_EQ(finished, 0);
  Step(0.02f);      // 0.92 s: arrived
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(icon->x(), 630.f, 1e-3f);
  EXPECT_NEAR(icon->y(), 60.f, 1e-3f);
  Step(0.02f, 9);   // 1.10 s
  EXPECT_TRUE(ref.alive());
  Step(0.02f);      // 1.12 s
  EXPECT_FALSE(ref.alive());
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenToolTest, WithoutATargetOrALayerTheIconStaysAndNothingCallsBack) {
  ui::Component* layer = Box("UITopLayer", 0, 0, 1080, 1920);
  ui::Component* panel = Box("panel", 100, 200, 400, 400);
  ui::Component* icon = Box("icon", 50, 60, 40, 40, panel);
  int finished = 0;
  TweenTool::ShowIconFlyToEffect(icon, nullptr, 1.f, [&] { ++finished; }, layer);
  TweenTool::ShowIconFlyToEffect(icon, panel, 1.f, [&] { ++finished; }, nullptr);
  Step(0.1f, 20);
  EXPECT_EQ(icon->parent(), panel);
  EXPECT_FLOAT_EQ(icon->x(), 50);
  EXPECT_EQ(finished, 0);
}

TEST_F(TweenToolTest, DelayShowHidesThenFadesIn) {
  ui::Component* box = Box("box", 0, 0, 10, 10);
  TweenTool::DelayShow(box, 0.5f);
  EXPECT_FALSE(box->visible());
  EXPECT_FLOAT_EQ(box->alpha(), 0.f);
  Step(0.25f, 2);
  EXPECT_TRUE(box->visible());
  Step(0.15f);
  EXPECT_NEAR(box->alpha(), 0.5f, 1e-4f);
  Step(0.15f);
  EXPECT_FLOAT_EQ(box->alpha(), 1.f);
}

}  // namespace
