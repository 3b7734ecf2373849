// Window events to the input router: keys by name, typing and editing keys to the focused
// text input. The mapping of positions is the router's (tests/host).
#include <SDL.h>

#include "RenderFixture.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "host/InputRouter.h"
#include "render/SdlInput.h"

namespace {

class InputMappingTest : public render_test::BoardTest {
 protected:
  engine::Engine engine;
  engine::Input& input = engine.GetInput();
  host::InputRouter router{engine, &stage};
};

TEST_F(InputMappingTest, KeysGoByNameAndTypingToTheFocusedInput) {
  const struct {
    SDL_Keycode key;
    const char* name;
  } keys[] = {
      {SDLK_ESCAPE, "Escape"}, {SDLK_SPACE, "Space"}, {SDLK_RETURN, "Return"}, {SDLK_a, "A"}, {SDLK_LEFT, "Left"}};
  for (const auto& k : keys) EXPECT_EQ(render::KeyName(k.key), k.name);

  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.sym = SDLK_SPACE;
  EXPECT_TRUE(render::HandleEvent(router, ev));
  ev.key.repeat = 1;  // a held key's repeats press nothing again
  render::HandleEvent(router, ev);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown("Space"));
  ev.type = SDL_KEYUP;
  render::HandleEvent(router, ev);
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
  render::HandleEvent(router, ev);
  EXPECT_EQ(field->text(), "4");
}

}  // namespace
