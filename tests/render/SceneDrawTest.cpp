// The level scene under the UI: sprites, lines, text meshes and in-level canvases through
// the main camera, and whole runs that end in a picture file.
#include <SDL.h>
#include <SDL_image.h>

#include "RenderFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/LineRenderer.h"
#include "engine/SpriteCatalogue.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"
#include "render/Run.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"
#include "ui/GoWrapper.h"

namespace {

using engine::GameObject;
using render_test::kBackground;
using render_test::Near;

// A camera of half-height 5 at the origin: 192 pixels a world unit on 1080 x 1920, the
// world's origin at the picture's middle, y up.
class SceneDrawTest : public bt_test::EngineTest {
 protected:
  SceneDrawTest() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 5.f;
    engine::SpriteCatalogue::Current().Add({"Box", {2.f, 2.f}, engine::Color::white(), std::nullopt, {}});
  }
  engine::SpriteRenderer* Sprite(const char* name, engine::Vector3 pos, engine::Color c, int order, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->spriteName = "Box";
    sr->color = c;
    sr->sortingOrder = order;
    sr->sortingLayerID = layer;
    return sr;
  }
  // The target pixel of a world point.
  uint32_t AtWorld(float x, float y) const {
    return out.Pixel(static_cast<int>(540.f + x * 192.f), static_cast<int>(960.f - y * 192.f));
  }

  render::Fonts fonts;
  render::Offscreen out{1080, 1920, &fonts};
};

TEST_F(SceneDrawTest, SpritesInSortingOrderLinesAndCanvases) {
  auto* red = Sprite("red", {0, 0, 0}, {1, 0, 0, 1}, 5);
  auto* blue = Sprite("blue", {1, 0, 0}, {0, 0, 1, 1}, 2);
  Sprite("hidden", {0, -2, 0}, {0, 1, 0, 1}, 0)->enabled = false;
  Sprite("scaled", {0, -3.5f, 0}, {1, 1, 0, 1}, 0)->transform()->SetLocalScale({2, 0.5f, 1});

  GameObject* line = GameObject::Create("line");
  auto* lr = line->AddComponent<engine::LineRenderer>();
  lr->startPosition = {-2, 3, 0};
  lr->endPosition = {2, 3, 0};
  lr->startColor = lr->endColor = {0, 1, 0, 1};
  lr->SetWidth(0.2f);

  // An overlay canvas's space is screen pixels from the bottom-left corner.
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* panel = GameObject::Create("panel");
  panel->SetParent(canvas);
  panel->transform().SetPosition({100, 100, 0});
  auto* img = panel->AddComponent<engine::Image>();
  img->color = {1, 0, 1, 1};
  img->size = {100, 100};

  out.Draw(nullptr);
  EXPECT_TRUE(Near(AtWorld(-0.5f, 0.5f), 0xFF0000)) << "higher order draws on top";
  EXPECT_TRUE(Near(AtWorld(1.5f, 0.5f), 0x0000FF)) << "the lower one shows beside it";
  EXPECT_TRUE(Near(AtWorld(0.5f, -2.f), kBackground)) << "a disabled renderer is not drawn";
  EXPECT_TRUE(Near(AtWorld(1.8f, -3.5f), 0xFFFF00)) << "the object's scale stretches its sprite";
  EXPECT_TRUE(Near(AtWorld(0.5f, -4.2f), kBackground)) << "and squeezes it";
  EXPECT_TRUE(Near(AtWorld(1.f, 3.f), 0x00FF00)) << "the line";
  EXPECT_TRUE(Near(AtWorld(1.f, 3.2f), kBackground)) << "the line's width";
  EXPECT_TRUE(Near(out.Pixel(100, 1920 - 100), 0xFF00FF)) << "the canvas image";
  EXPECT_TRUE(Near(out.Pixel(160, 1920 - 100), kBackground)) << "the canvas image's size";

  // Sorting layers come before orders; the object moving shows in the next frame.
  blue->sortingLayerID = 1;
  red->transform()->SetPosition({-2, 0, 0});
  out.Draw(nullptr);
  EXPECT_TRUE(Near(AtWorld(0.5f, 0.5f), 0x0000FF)) << "a higher layer draws on top whatever the order";
  EXPECT_TRUE(Near(AtWorld(-2.5f, 0.5f), 0xFF0000)) << "the moved sprite";
}

TEST_F(SceneDrawTest, TextMeshesAreWrittenOnTheirObject) {
  ASSERT_TRUE(fonts.available());
  GameObject* go = GameObject::Create("label");
  go->transform().SetPosition({0, 2, 0});
  auto* tm = go->AddComponent<engine::TextMesh>();
  tm->text = "42";
  tm->color = engine::Color::white();
  out.Draw(nullptr);
  int marked = 0;
  for (int y = 960 - 2 * 192 - 96; y < 960 - 2 * 192 + 96; ++y) {
    for (int x = 540 - 192; x < 540 + 192; ++x) marked += !Near(out.Pixel(x, y), kBackground, 60);
  }
  EXPECT_GT(marked, 500);
  tm->enabled = false;
  out.Draw(nullptr);
  EXPECT_TRUE(Near(AtWorld(0.f, 2.f), kBackground));
}

// An engine object wrapped in a UI graph is drawn there: its root at the graph's centre, 100
// UI units a world unit, cut to the graph, under what the UI draws later, and not through the
// level camera at its place in the world.
TEST_F(SceneDrawTest, WrappedObjectsDrawInsideTheirGraphAtItsDepth) {
  ui::Stage stage(render_test::DrawDataStage());
  auto* red = Sprite("machine", {0, -3, 0}, {1, 0, 0, 1}, 0);
  auto* blue = Sprite("part", {0, 0, 0}, {0, 0, 1, 1}, 1);
  blue->gameObject()->SetParent(red->gameObject());
  blue->transform()->SetLocalPosition({2, 0, 0});

  auto* holder = ui::Create<ui::Graph>();
  holder->SetPosition(100, 200);
  holder->SetSize(400, 150);  // centre (300, 275); the red box spans 200 x 200 units there
  stage.root()->AddChild(holder);
  auto* cover = ui::Create<ui::Graph>();
  cover->SetPosition(120, 210);
  cover->SetSize(40, 40);
  cover->DrawRect(40, 40, 0, ui::Color::Black(), {0, 1, 0, 1});
  stage.root()->AddChild(cover);
  ui::GoWrapper::Wrap(*holder, red->gameObject(), 100.f);
  EXPECT_EQ(red->gameObject()->layer(), ui::GoWrapper::kLayer);

  out.Draw(&stage);
  struct Probe {
    int x, y;
    uint32_t colour;
    const char* what;
  };
  const Probe probes[] = {
      {300, 275, 0xFF0000, "the root at the graph's centre"},
      {300, 210, 0xFF0000, "inside the top edge"},
      {300, 340, 0xFF0000, "inside the bottom edge"},
      {300, 190, kBackground, "cut above the graph"},
      {300, 360, kBackground, "cut below the graph"},
      {450, 275, 0x0000FF, "a child at its offset, by its sorting order"},
      {520, 275, kBackground, "the child cut at the graph's right edge"},
      {140, 230, 0x00FF00, "UI drawn later covers it"},
      {540, 960 + 3 * 192, kBackground, "not drawn by the level camera"},
  };
  for (const Probe& p : probes) EXPECT_TRUE(Near(out.Pixel(p.x, p.y), p.colour)) << p.what;

  // It follows the graph and fades with it; unwrapped, it is gone from the UI.
  holder->SetPosition(100, 400);
  holder->SetAlpha(0.5f);
  out.Draw(&stage);
  EXPECT_TRUE(Near(out.Pixel(300, 275), kBackground));
  const uint32_t half = out.Pixel(300, 475);
  EXPECT_GT((half >> 16) & 0xFF, 0x70u);
  EXPECT_LT((half >> 16) & 0xFF, 0xC0u);
  ui::GoWrapper::Unwrap(*holder);
  out.Draw(&stage);
  EXPECT_TRUE(Near(out.Pixel(300, 475), kBackground));
  // A destroyed object leaves the graph empty.
  ui::GoWrapper::Wrap(*holder, red->gameObject(), 100.f);
  engine::DestroyImmediate(red->gameObject());
  out.Draw(&stage);
  EXPECT_TRUE(Near(out.Pixel(300, 475), kBackground));
  EXPECT_THROW(ui::GoWrapper::Wrap(*holder, nullptr, 100.f), std::logic_error);
}

// The screenshot mode end to end: frames with a script clicking a UI button whose handler
// moves a sprite, then the picture file.
TEST_F(SceneDrawTest, ScreenshotRunsTheFramesWithTheScriptAndWritesThePicture) {
  ui::Stage stage(render_test::DrawDataStage());
  ui::Package::AddPackage("ui/Draw");
  auto* button = ui::Package::CreateObject("Draw", "OkButton");
  button->SetXY(340, 1500);
  stage.root()->AddChild(button);
  auto* red = Sprite("red", {0, 0, 0}, {1, 0, 0, 1}, 0);
  int clickedAtFrame = -1;
  button->onClick().Add([&] {
    clickedAtFrame = engine->GetTime().frameCount();
    red->transform()->SetPosition({-2, 2, 0});
  });

  bt_test::ScratchDir dir;
  render::ScreenshotOptions o;
  o.file = dir / "shot.png";
  o.frames = 10;
  o.dt = 0.1f;
  // The button's middle: stage (540, 1575) is 345 pixels above the bottom edge.
  o.script = engine::InputScript::Parse("0.25 down 540 345\n0.35 up 540 345\n");
  ASSERT_TRUE(render::RunScreenshot(*engine, &stage, &fonts, o));
  EXPECT_EQ(clickedAtFrame, 3) << "the release is fed before the fourth frame";
  EXPECT_EQ(engine->GetTime().frameCount(), 10);

  SDL_Surface* png = IMG_Load(o.file.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->w, 1080);
  EXPECT_EQ(rgb->h, 1920);
  auto at = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch)[x] & 0xFFFFFF;
  };
  EXPECT_TRUE(Near(at(540 - 2 * 192, 960 - 2 * 192), 0xFF0000)) << "the sprite where the click moved it";
  EXPECT_TRUE(Near(at(540, 960), kBackground)) << "and not where it was";
  EXPECT_TRUE(Near(at(360, 1520), 0x30A050)) << "the UI over the scene";
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(png);
  ui::Package::RemoveAllPackages();
}

TEST_F(SceneDrawTest, HeadlessRunsFeedTheScriptToTheStageToo) {
  ui::Stage stage(render_test::DrawDataStage());
  ui::Package::AddPackage("ui/Draw");
  auto* button = ui::Package::CreateObject("Draw", "OkButton");
  button->SetXY(340, 1500);
  stage.root()->AddChild(button);
  int clicks = 0;
  button->onClick().Add([&] { ++clicks; });
  const auto script = engine::InputScript::Parse("0.1 down 540 345\n0.2 up 540 345\n0.3 key Escape\n");
  host::HeadlessOptions run;
  run.frames = 30;
  run.script = &script;
  host::RunHeadless(*engine, &stage, run);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(engine->GetTime().frameCount(), 30);
  EXPECT_EQ(engine->GetInput().MousePosition(), (engine::Float2{540, 345}));
  ui::Package::RemoveAllPackages();
}

TEST_F(SceneDrawTest, AnUnwritablePictureIsReported) {
  render::ScreenshotOptions o;
  o.file = "/nonexistent-dir/shot.png";
  o.frames = 0;
  EXPECT_FALSE(render::RunScreenshot(*engine, nullptr, &fonts, o));
  ExpectLogged(engine::LogLevel::Error, "cannot write the picture /nonexistent-dir/shot.png");
}

}  // namespace
