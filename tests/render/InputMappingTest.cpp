// Window pixels to engine input and UI stage: one mapping, letterbox included.
#include <SDL.h>

#include "RenderFixture.h"
#include "engine/Input.h"
#include "render/InputRouter.h"
#include "render/Viewport.h"

namespace {

using render::Viewport;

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
    // Screen pixels count up from the picture's bottom edge.
    EXPECT_FLOAT_EQ(vp.TargetToScreen(tx, ty).y, 0.25f * static_cast<float>(c.sh));
    EXPECT_FLOAT_EQ(vp.ScreenToTarget(vp.TargetToScreen(tx, ty).x, vp.TargetToScreen(tx, ty).y).y, ty);
  }
}

class InputMappingTest : public render_test::BoardTest {
 protected:
  InputMappingTest() {
    stage.SetScreenSize(static_cast<float>(vp.screenWidth()), static_cast<float>(vp.screenHeight()));
    ok = board->GetChild<ui::Button>("ok");
    ok->onClick().Add([this] { ++clicks; });
  }
  // A stage point as the window sees it.
  float TX(float stageX) const { return static_cast<float>(vp.screenX()) + stageX * vp.contentScale(); }
  float TY(float stageY) const { return static_cast<float>(vp.screenY()) + stageY * vp.contentScale(); }

  Viewport vp{1000, 1000};  // letterboxed: bars left and right
  engine::Input input;
  render::InputRouter router{input, &stage, vp};
  ui::Button* ok = nullptr;
  int clicks = 0;
};

TEST_F(InputMappingTest, TheMouseIsThePointerAndTouchZeroOfEngineAndStage) {
  const float x = TX(540.f), y = TY(1575.f);  // the button's middle
  router.MouseDown(x, y);
  EXPECT_TRUE(ok->isDown()) << "the stage saw the press on the button";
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

TEST_F(InputMappingTest, ScriptLinesPlayAsTheMouseInScreenPixels) {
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

TEST_F(InputMappingTest, KeysGoByNameAndTypingToTheFocusedInput) {
  const struct {
    SDL_Keycode key;
    const char* name;
  } keys[] = {{SDLK_ESCAPE, "Escape"}, {SDLK_SPACE, "Space"}, {SDLK_RETURN, "Return"}, {SDLK_a, "A"}, {SDLK_LEFT, "Left"}};
  for (const auto& k : keys) EXPECT_EQ(render::KeyName(k.key), k.name);

  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_SPACE;
  EXPECT_TRUE(router.Handle(ev));
  ev.key.repeat = 1;  // a held key's repeats press nothing again
  router.Handle(ev);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown("Space"));
  ev.type = SDL_KEYUP;
  router.Handle(ev);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp("Space"));
  EXPECT_FALSE(input.GetKey("Space"));

  auto* field = ui::Create<ui::TextInput>();
  field->SetSize(300, 60);
  stage.root()->AddChild(field);
  router.TypeText("ignored");  // nothing has focus
  stage.SetFocus(field);
  router.TypeText("4");
  router.TypeText("2");
  ev.type = SDL_KEYDOWN;
  ev.key.repeat = 0;
  ev.key.keysym.sym = SDLK_BACKSPACE;
  router.Handle(ev);
  EXPECT_EQ(field->text(), "4");
}

}  // namespace
