/*
 * Runs the tween helpers on a UI stage and checks texts, scales, positions and callbacks at chosen
 * moments. A helper call sets the first state at once, and the rest happens only as Step moves the
 * frame time on, so each check depends on the sum of the steps before it. Objects that a helper
 * disposes of at the end are watched through a Ref, and callbacks are counted to show that they
 * come once for each flight. The coin tests extend the same fixture with a small UI package.
 */
#include "framework/TweenTool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TwFixture.h"
#include "framework/STopUILayer.h"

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
  // The starting value is written by the call itself, before a frame has run.
  EXPECT_EQ(field->text(), "0");
  struct Mark {
    float dt;
    const char* text;  // nullptr: not checked
    float scale;       // < 0: not checked
  };
  // Each dt is the gap since the row before, so rows cannot be moved or removed alone: 0.05 +
  // 0.067 + 0.033 = 0.15. The middle three fifths of the count pass in about 0.18 s, and the last
  // fifth takes the remaining 0.702 s.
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
  // Both the register for this field and the tween manager must be empty at the end; a leftover
  // tween could go on writing to the field.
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
  // With equal ends there is nothing to count, but the pop still runs.
  EXPECT_NEAR(same->scaleX(), 1.2f, 1e-4f);
  EXPECT_EQ(same->text(), "500");
  Step(0.148f);
  // At 0.117 + 0.033 + 0.148 = 0.298 s four fifths are done, and 1000 - 800 leaves 200.
  EXPECT_EQ(down->text(), "200");
  Step(0.702f);
  EXPECT_EQ(down->text(), "0");
  EXPECT_EQ(same->text(), "500");
}

TEST_F(TweenToolTest, RunNumberShowsTheStartInItsModeWithPrefixAndSuffix) {
  ui::TextField* field = Field();
  // This mode shows ten-thousandths of the number: 12345678 becomes 1234.5678, cut to three
  // decimals and not rounded.
  TweenTool::RunNumber(field, 12345678, 22345678, tw::NumberMode::ThousandAtom, "+", " g", 1.f);
  EXPECT_EQ(field->text(), "+1,234.567 g");
  ui::TextField* thousands = Field();
  TweenTool::RunNumber(thousands, 1234567, 1234567, tw::NumberMode::Thousand, "", "", 1.f);
  EXPECT_EQ(thousands->text(), "1,234,567");
}

TEST_F(TweenToolTest, RunNumberIgnoresAMissingOrDisposedField) {
  TweenTool::RunNumber(nullptr, 0, 10, tw::NumberMode::Normal, "", "", 1.f);
  // The pointer is passed on after Dispose, so the helper has to notice the disposed state and
  // start nothing.
  ui::TextField* gone = Field();
  gone->Dispose();
  TweenTool::RunNumber(gone, 0, 10, tw::NumberMode::Normal, "", "", 1.f);
  EXPECT_EQ(tween::Manager::Default().ActiveCount(), 0u);
}

TEST_F(TweenToolTest, RunTemplateValueCountsIntoTheVariable) {
  ui::TextField* field = Field();
  field->SetText("x{n}");
  TweenTool::RunTemplateValue(field, 10, 20, "n", 1.f);
  // displayText is the text with its variable filled in, so the template "x{n}" itself stays in
  // place while the number runs.
  EXPECT_EQ(field->displayText(), "x10");
  Step(0.5f, 2);
  EXPECT_EQ(field->displayText(), "x20");
}

// [SECTION] Icon fly-to

TEST_F(TweenToolTest, AnIconFliesOntoTheTargetCentreThenVanishes) {
  ui::Component* panel = Box("panel", 100, 200, 400, 400);
  ui::Component* icon = Box("icon", 50, 60, 40, 40, panel);
  // Gives a target centre of 580 + 20 + 30 = 630 and 10 + 20 + 30 = 60 on the stage, the point
  // expected below.
  ui::Component* bar = Box("bar", 580, 10, 200, 100);
  ui::Component* target = Box("target", 20, 20, 60, 60, bar);
  const ui::Vec2 before = icon->LocalToGlobal({20, 20});
  int finished = 0;
  TweenTool::ShowIconFlyToEffect(icon, target, 1.f, [&] { ++finished; });

  // The icon changes its parent before it flies, so its position must be converted to the new
  // layer. Comparing its centre before and after shows that it did not shift.
  EXPECT_EQ(icon->parent(), Orvane::STopUILayer::instance());
  const ui::Vec2 after = icon->LocalToGlobal({20, 20});
  EXPECT_FLOAT_EQ(after.x, before.x);  // no visible jump
  EXPECT_FLOAT_EQ(after.y, before.y);

  // The icon is disposed of at the end of the effect; from then on only the Ref may be asked.
  ui::Ref<ui::Object> ref(icon);
  Step(0.02f, 45);  // 0.90 s
  EXPECT_EQ(finished, 0);
  Step(0.02f);      // 0.92 s: arrived
  EXPECT_EQ(finished, 1);
  // The icon's own x and y equal the target centre, not the 610 and 40 that its top left corner
  // would have.
  EXPECT_NEAR(icon->x(), 630.f, 1e-3f);
  EXPECT_NEAR(icon->y(), 60.f, 1e-3f);
  // The icon stays a little after the callback, so an arrival handler still finds it alive.
  Step(0.02f, 9);   // 1.10 s
  EXPECT_TRUE(ref.alive());
  Step(0.02f);      // 1.12 s
  EXPECT_FALSE(ref.alive());
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenToolTest, WithoutATargetTheIconStaysAndNothingCallsBack) {
  ui::Component* panel = Box("panel", 100, 200, 400, 400);
  ui::Component* icon = Box("icon", 50, 60, 40, 40, panel);
  int finished = 0;
  TweenTool::ShowIconFlyToEffect(icon, nullptr, 1.f, [&] { ++finished; });
  // Two seconds are more than the whole effect takes with a target, so a late callback would show
  // up.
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
  // The fade takes 0.3 s after the delay, so half of it gives an alpha of 0.5.
  Step(0.15f);
  EXPECT_NEAR(box->alpha(), 0.5f, 1e-4f);
  Step(0.15f);
  EXPECT_FLOAT_EQ(box->alpha(), 1.f);
}

}  // namespace

namespace {

// [SECTION] Flying coins

class FlyCoinTest : public TweenToolTest {
 protected:
  // Builds the package from text, so the coin's 8 by 4 size is known without an asset file.
  FlyCoinTest() {
    ui::Package::AddPackageFromText(R"({"name": "Coins", "images": [{"name": "coin", "size": [8, 4], "color": "#FFCC00"}]})",
                                    "Coins.json");
  }
  // Packages are registered globally; without this the coin would still be there for later tests.
  ~FlyCoinTest() override { ui::Package::RemoveAllPackages(); }
};

TEST_F(FlyCoinTest, ACoinBurstsFliesToTheTargetCentreAndIsDisposed) {
  ui::Component* parent = Box("parent", 0, 0, 1080, 1920);
  ui::Component* target = Box("target", 600, 40, 60, 60);
  int finished = 0;
  TweenTool::CreateFlyCoin("ui://Coins/coin", parent, target, 0.1f, 100, 900, 16, [&] { ++finished; });
  ASSERT_EQ(parent->numChildren(), 1);
  auto* coin = parent->GetChildAt(0)->As<ui::Component>();
  ASSERT_NE(coin, nullptr);
  EXPECT_FALSE(coin->touchable());
  ui::Object* icon = coin->GetChildAt(0);
  EXPECT_FLOAT_EQ(icon->width(), 16);
  // The width asked for is 16, twice the image's 8, so the height doubles from 4 to 8.
  EXPECT_FLOAT_EQ(icon->height(), 8);  // the aspect ratio kept
  ui::Ref<ui::Object> ref(coin);

  // Stops one frame short of 0.1 + 0.2 + 0.8 = 1.1 s, when the callback must not have run yet.
  Step(0.05f, 21);  // 1.05 s
  EXPECT_EQ(finished, 0);
  Step(0.05f);      // 1.1 s: burst (delay + 0.2 s) and flight (0.8 s) done
  EXPECT_NEAR(coin->x(), 630, 1e-3);
  EXPECT_NEAR(coin->y(), 70, 1e-3);
  // Float frame steps add up a hair short of the callback's start, so it may run a frame on.
  Step(0.05f);
  EXPECT_EQ(finished, 1);
  Step(0.05f, 5);   // 1.4 s: the fade-out and the removal are over
  EXPECT_FALSE(ref.alive());
}

TEST_F(FlyCoinTest, ABurstSendsEveryCoinAndEachOneReports) {
  ui::Component* parent = Box("parent", 0, 0, 1080, 1920);
  ui::Component* target = Box("target", 600, 40, 60, 60);
  int arrived = 0;
  // The callback belongs to the single coin, so three coins make three calls.
  TweenTool::ShowFlyAni2("ui://Coins/coin", parent, target, 3, 100, 900, 0, [&] { ++arrived; });
  TweenTool::ShowFlyAni("", parent, target, 3, 100, 900, 0, [&] { ++arrived; });  // no address: nothing
  Step(0.05f, 2);
  EXPECT_EQ(parent->numChildren(), 3);
  // Another 3 s let the coins finish and be removed from the parent.
  Step(0.05f, 60);
  EXPECT_EQ(arrived, 3);
  EXPECT_EQ(parent->numChildren(), 0);
}

}  // namespace
