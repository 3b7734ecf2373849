// Window events to the input router: keys by name, typing and editing keys to the focused
// text input. The mapping of positions is the router's (tests/host).
#include <SDL.h>

#include "RenderFixture.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "host/DeviceStandIns.h"
#include "host/InputRouter.h"
#include "render/SdlInput.h"

namespace {

class InputMappingTest : public render_test::BoardTest {
 protected:
  engine::Engine engine;
  engine::Input& input = engine.GetInput();
  host::InputRouter router{engine, &stage};
  host::DeviceStandIns standIns{router};

  static SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.button = button;
    ev.button.x = x;
    ev.button.y = y;
    return ev;
  }
  // `repeat` stays 0 from the zeroed event, which makes a key-down a fresh press.
  static SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.keysym.sym = key;
    return ev;
  }
};

TEST_F(InputMappingTest, KeysGoByNameAndTypingToTheFocusedInput) {
  const struct {
    SDL_Keycode key;
    const char* name;
  } keys[] = {
      {SDLK_ESCAPE, "Escape"}, {SDLK_SPACE, "Space"}, {SDLK_RETURN, "Return"}, {SDLK_a, "A"}, {SDLK_LEFT, "Left"}};
  // SDLK_a is the code of the lower-case letter, yet the name is the capital "A".
  for (const auto& k : keys) EXPECT_EQ(render::KeyName(k.key), k.name);

  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_SPACE;
  EXPECT_TRUE(render::HandleEvent(standIns, ev));
  ev.key.repeat = 1;  // a held key's repeats press nothing again
  render::HandleEvent(standIns, ev);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown("Space"));
  ev.type = SDL_KEYUP;
  render::HandleEvent(standIns, ev);
  // The release needs a frame of its own: in it GetKeyUp is true and GetKey is already false.
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp("Space"));
  EXPECT_FALSE(input.GetKey("Space"));

  auto* field = ui::Create<ui::TextInput>();
  field->SetSize(300, 60);
  stage.root()->AddChild(field);
  // Had this text been kept, the final check would find more than "4": typing "4" and "2" and
  // erasing one character leaves just "4".
  router.TypeText("ignored");  // nothing has focus
  stage.SetFocus(field);
  router.TypeText("4");
  router.TypeText("2");
  ev.type = SDL_KEYDOWN;
  // The event is reused and still carries the held key's repeat of 1.
  ev.key.repeat = 0;
  ev.key.keysym.sym = SDLK_BACKSPACE;
  render::HandleEvent(standIns, ev);
  EXPECT_EQ(field->text(), "4");
}

// The window's buttons and keys reach the stand-ins: the right button is a second finger, a
// letter shakes, and while a text input has focus the letter is typing only.
TEST_F(InputMappingTest, RightButtonIsTheSecondFingerAndLettersAreStandIns) {
  ASSERT_TRUE(render::HandleEvent(standIns, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200)));
  ASSERT_TRUE(render::HandleEvent(standIns, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 300, 400)));
  // The middle button is refused and must not become a finger either, as the count of 2 below
  // shows.
  EXPECT_FALSE(render::HandleEvent(standIns, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1)));
  input.BeginFrame();
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_TRUE(input.GetMouseButton(0));
  const engine::Float2 second = router.viewport().TargetToScreen(300, 400);
  // The touches are searched by finger id so that no order is assumed; without `found`, a missing
  // second finger would let the loop pass with nothing checked.
  bool found = false;
  for (int i = 0; i < input.TouchCount(); ++i) {
    if (input.GetTouch(i).fingerId != host::DeviceStandIns::kSecondFinger) continue;
    found = true;
    EXPECT_EQ(input.GetTouch(i).position, second);
  }
  EXPECT_TRUE(found);
  render::HandleEvent(standIns, Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 300, 400));
  render::HandleEvent(standIns, Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 200));
  input.BeginFrame();
  // The count is read a frame after the releases, so a lifted finger may still be listed in the
  // frame that reports its end.
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);

  // Press and release both arrive before one BeginFrame(), so a quick tap must still count as a
  // press, and the shake must outlast the key.
  render::HandleEvent(standIns, Key(SDL_KEYDOWN, SDLK_s));
  render::HandleEvent(standIns, Key(SDL_KEYUP, SDLK_s));
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown("S"));
  EXPECT_TRUE(standIns.shaking());
  EXPECT_GT(input.Acceleration().x, 2.f);

  auto* field = ui::Create<ui::TextInput>();
  stage.root()->AddChild(field);
  stage.SetFocus(field);
  // With the field focused, this letter must not turn the device to LandscapeLeft.
  render::HandleEvent(standIns, Key(SDL_KEYDOWN, SDLK_l));
  input.BeginFrame();
  EXPECT_NE(input.Orientation(), engine::DeviceOrientation::LandscapeLeft);
}

}  // namespace
