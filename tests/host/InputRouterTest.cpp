// The one road of input: target pixels, screen pixels and stage units mapped by one
// viewport, scripts played through it, and no input fed from inside a frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "host/InputRouter.h"
#include "host/Run.h"
#include "host/ScriptPlayer.h"
#include "host/Viewport.h"
#include "ui/Stage.h"
#include "ui/Text.h"

namespace {

using host::InputRouter;
using host::Viewport;

TEST(ViewportTest, PicturesFitTheTargetAtTheDesignAspect) {
  struct Case {
    int w, h;
    int sx, sy, sw, sh;
    float scale;
  } cases[] = {
      {1080, 1920, 0, 0, 1080, 1920, 1.f},
      {540, 960, 0, 0, 540, 960, 0.5f},
      {1000, 1000, 218, 0, 563, 1000, 1000.f / 1920.f},  // bars left and right
      {1080, 3000, 0, 540, 1080, 1920, 1.f},             // bars above and below
      {0, -5, 0, 0, 1, 1, 1.f / 1920.f},                 // a degenerate target stays usable
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Viewport vp(c.w, c.h);
    EXPECT_EQ(vp.screenX(), c.sx);
    EXPECT_EQ(vp.screenY(), c.sy);
    EXPECT_EQ(vp.screenWidth(), c.sw);
    EXPECT_EQ(vp.screenHeight(), c.sh);
    EXPECT_NEAR(vp.contentScale(), c.scale, 1e-3f);

    // The stage, given the picture's size, maps points exactly as the viewport does.
    ui::Stage stage;
    stage.SetScreenSize(static_cast<float>(vp.screenWidth()), static_cast<float>(vp.screenHeight()));
    EXPECT_FLOAT_EQ(stage.contentScale(), vp.contentScale());
    const float tx = static_cast<float>(c.sx) + 0.25f * static_cast<float>(c.sw);
    const float ty = static_cast<float>(c.sy) + 0.75f * static_cast<float>(c.sh);
    const ui::Vec2 viaStage = stage.ScreenToStage({tx - static_cast<float>(c.sx), ty - static_cast<float>(c.sy)});
    EXPECT_FLOAT_EQ(vp.TargetToStage(tx, ty).x, viaStage.x);
    EXPECT_FLOAT_EQ(vp.TargetToStage(tx, ty).y, viaStage.y);
    EXPECT_NEAR(vp.StageToTarget(viaStage.x, viaStage.y).x, tx, 1e-3f);
    EXPECT_NEAR(vp.StageToTarget(viaStage.x, viaStage.y).y, ty, 1e-3f);
    // Screen pixels count up from the picture's bottom edge.
    EXPECT_FLOAT_EQ(vp.TargetToScreen(tx, ty).y, 0.25f * static_cast<float>(c.sh));
    EXPECT_FLOAT_EQ(vp.ScreenToTarget(vp.TargetToScreen(tx, ty).x, vp.TargetToScreen(tx, ty).y).y, ty);
  }
}

// An engine, a stage of the picture's size and a button on it, behind a letterboxed window.
class InputRouterTest : public ::testing::Test {
 protected:
  InputRouterTest() {
    stage.SetScreenSize(static_cast<float>(vp.screenWidth()), static_cast<float>(vp.screenHeight()));
    ok = ui::Create<ui::Component>();
    ok->SetXY(390.f, 1515.f);
    ok->SetSize(300.f, 120.f);  // its middle: (540, 1575)
    stage.root()->AddChild(ok);
    ok->onClick().Add([this] { ++clicks; });
  }
  // A stage point as the window sees it.
  float TX(float stageX) const { return static_cast<float>(vp.screenX()) + stageX * vp.contentScale(); }
  float TY(float stageY) const { return static_cast<float>(vp.screenY()) + stageY * vp.contentScale(); }

  engine::Engine engine;
  engine::Input& input = engine.GetInput();
  ui::Stage stage;
  Viewport vp{1000, 1000};  // letterboxed: bars left and right
  InputRouter router{engine, &stage, vp};
  ui::Component* ok = nullptr;
  int clicks = 0;
};

TEST_F(InputRouterTest, TheMouseIsThePointerAndTouchZeroOfEngineAndStage) {
  const float x = TX(540.f), y = TY(1575.f);  // the button's middle
  router.MouseDown(x, y);
  EXPECT_TRUE(stage.isTouchActive(0)) << "the stage saw the press";
  input.BeginFrame();
  const engine::Float2 screen = vp.TargetToScreen(x, y);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.MousePosition(), screen);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).position, screen);

  router.MouseMove(x + 10.f, y);
  router.MouseUp(x + 10.f, y);
  EXPECT_EQ(clicks, 1);
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);

  // In the bar beside the picture nothing of the stage is hit.
  router.MouseDown(5.f, y);
  router.MouseUp(5.f, y);
  EXPECT_EQ(clicks, 1);
  // A move without the button held moves the pointer only.
  input.BeginFrame();
  input.BeginFrame();
  router.MouseMove(x, y);
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_EQ(input.MousePosition(), screen);
}

TEST_F(InputRouterTest, ScreenPixelsAndStageUnitsLandOnTheSameSpot) {
  // A test's tap on a UI object (stage units) and a script's line (screen pixels) both
  // reach the button and the engine's pointer at the same screen pixel.
  router.TapStage({540.f, 1575.f});
  EXPECT_EQ(clicks, 1);
  input.BeginFrame();
  const engine::Float2 screen = vp.TargetToScreen(TX(540.f), TY(1575.f));
  EXPECT_NEAR(input.MousePosition().x, screen.x, 1e-3f);
  EXPECT_NEAR(input.MousePosition().y, screen.y, 1e-3f);
  EXPECT_TRUE(input.GetMouseButtonDown(0) && input.GetMouseButtonUp(0));

  router.PointerDown(screen);
  router.PointerUp(screen);
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputRouterTest, ScriptLinesPlayAsTheMouseInScreenPixels) {
  // The button's middle in screen pixels: y counted from the bottom.
  const engine::Float2 s = vp.TargetToScreen(TX(540.f), TY(1575.f));
  auto script = engine::InputScript::Parse("0 down " + std::to_string(s.x) + " " + std::to_string(s.y) + "\n0 up " +
                                           std::to_string(s.x) + " " + std::to_string(s.y) + "\n0 key Escape\n");
  for (const auto& e : script.events) router.Feed(e);
  EXPECT_EQ(clicks, 1);
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.MousePosition(), s);
  EXPECT_TRUE(input.GetKeyDown("escape"));
}

TEST_F(InputRouterTest, KeysEditTheFocusedTextInput) {
  auto* field = ui::Create<ui::TextInput>();
  field->SetSize(300, 60);
  stage.root()->AddChild(field);
  int submitted = 0;
  field->onSubmit().Add([&] { ++submitted; });
  router.TypeText("scene");  // no stage focus: for a level's selected field
  stage.SetFocus(field);
  router.TypeText("4");
  router.TypeText("2");
  router.KeyDown("Backspace");
  router.KeyDown("Return");
  router.KeyDown("Return", /*repeat=*/true);  // a held key submits once
  EXPECT_EQ(field->text(), "4");
  EXPECT_EQ(submitted, 1);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown("Return"));
  EXPECT_EQ(input.InputString(), "scene") << "text the stage field took goes nowhere else";
  input.BeginFrame();
  EXPECT_EQ(input.InputString(), "");
}

TEST_F(InputRouterTest, ScriptTextLinesTypeIntoTheFocusedInput) {
  auto* field = ui::Create<ui::TextInput>();
  field->SetSize(300, 60);
  stage.root()->AddChild(field);
  stage.SetFocus(field);
  for (const auto& e : engine::InputScript::Parse("0 text Player7\n0 text \xc3\xa9\n").events) router.Feed(e);
  EXPECT_EQ(field->text(), "Player7\xc3\xa9");
  engine::LogCapture log;  // the refused line is logged
  EXPECT_FALSE(engine::InputScript::Parse("0 text two words\n").errors.empty()) << "one word a line";
}

TEST_F(InputRouterTest, FeedingFromInsideAFrameThrowsAndNamesTheCause) {
  const engine::InputScriptEvent line = engine::InputScript::Parse("0 down 10 10\n").events.at(0);
  const std::vector<std::pair<const char*, std::function<void()>>> feeds = {
      {"MouseDown", [&] { router.MouseDown(10.f, 10.f); }},
      {"PointerDown",
       [&] {
         router.PointerDown({10.f, 10.f});
       }},
      {"TouchBegan",
       [&] {
         router.TouchBegan(1, {10.f, 10.f});
       }},
      {"TapStage",
       [&] {
         router.TapStage({540.f, 1575.f});
       }},
      {"KeyDown", [&] { router.KeyDown("Space"); }},
      {"Wheel",
       [&] {
         router.Wheel({0.f, 1.f});
       }},
      {"SetAcceleration",
       [&] {
         router.SetAcceleration({0.f, 0.f, -1.f});
       }},
      {"Feed", [&] { router.Feed(line); }},
  };
  std::vector<std::string> messages;
  for (engine::FramePhase phase : {engine::FramePhase::BeginFrame, engine::FramePhase::AfterUpdate}) {
    const int id = engine.AddFrameCallback(phase, [&] {
      for (const auto& [name, feed] : feeds) {
        try {
          feed();
          ADD_FAILURE() << name << " fed input from inside a frame";
        } catch (const std::logic_error& e) {
          messages.push_back(e.what());
        }
      }
    });
    engine.Step(1.f / 60.f);
    engine.RemoveFrameCallback(id);
  }
  ASSERT_EQ(messages.size(), 2 * feeds.size());
  for (const std::string& m : messages) EXPECT_THAT(m, testing::HasSubstr("input fed from inside Engine::Step"));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(stage.isTouchActive(0));
  engine.Step(1.f / 60.f);
  EXPECT_FALSE(input.GetMouseButton(0)) << "nothing of the refused input was queued";
  EXPECT_FALSE(input.GetKey("Space"));

  // Between frames the same calls are fine.
  router.TapStage({540.f, 1575.f});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputRouterTest, ThePlayerFeedsLinesAsTimePasses) {
  host::ScriptPlayer player(engine::InputScript::Parse("0.50 down 540 960\n"
                                                       "0.60 move 600 960\n"
                                                       "0.70 up 600 960\n"
                                                       "1.00 key Escape\n"
                                                       "2.0 accel 0 0 -1\n"),
                            router);
  struct Frame {
    bool down, held, up, escape;
    float x;
  };
  std::vector<Frame> seen;
  // Ten steps of 0.1 s add up to just below 1.0; the key written at 1.00 must still fire then.
  for (int frame = 0; frame < 12; ++frame) {
    player.Advance(0.1);
    engine.Step(0.1f);
    seen.push_back({input.GetMouseButtonDown(0), input.GetMouseButton(0), input.GetMouseButtonUp(0),
                    input.GetKeyDown("Escape"), input.MousePosition().x});
  }
  EXPECT_FALSE(seen[3].held);                 // 0.4 s
  EXPECT_TRUE(seen[4].down && seen[4].held);  // 0.5 s
  EXPECT_EQ(seen[5].x, 600.f);                // 0.6 s
  EXPECT_TRUE(seen[6].up && !seen[6].held);   // 0.7 s
  EXPECT_TRUE(seen[9].escape);                // 1.0 s: press and release in one frame
  EXPECT_FALSE(seen[10].escape);
  EXPECT_FALSE(player.finished());
  player.Advance(0.8);
  engine.Step(0.f);
  EXPECT_TRUE(player.finished());
  EXPECT_EQ(input.Acceleration().z, -1.f);
}

TEST(HeadlessRunTest, TheCallerPacesAndEndsTheRun) {
  engine::Engine engine;
  ui::Stage stage;
  auto* box = ui::Create<ui::Component>();
  box->SetSize(100.f, 100.f);
  stage.root()->AddChild(box);
  int clicks = 0;
  box->onClick().Add([&] { ++clicks; });
  // On the design screen a stage point (50, 50) is screen pixel (50, 1870).
  const auto script = engine::InputScript::Parse("0.1 down 50 1870\n0.2 up 50 1870\n0.3 key Escape\n");
  host::HeadlessOptions run;
  run.frames = 100;
  run.script = &script;
  int before = 0;
  run.beforeFrame = [&] {
    EXPECT_FALSE(engine.inFrame());
    ++before;
  };
  run.afterFrame = [&] { return !engine.GetInput().GetKeyDown("Escape"); };
  EXPECT_EQ(host::RunHeadless(engine, &stage, run), 18);  // 0.3 s at 60 frames a second
  EXPECT_EQ(before, 18);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(engine.GetTime().frameCount(), 18);
}

}  // namespace
