/*
 * Checks that an orthographic camera turns screen points into world points and back, that cameras
 * are found by tag or by name, and that sprites take their size, colour and label from
 * sprites.json. The camera and sprite tests share an engine fixture, and the sprite test swaps its
 * engine for one that reads a scratch assets directory. The last test needs no engine: it parses
 * the shipped catalogue directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"
#include "support/ScratchDir.h"
#include "engine/Camera.h"
#include "engine/SpriteCatalogue.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

class CameraSpriteTest : public bt_test::EngineTest {
 protected:
  Camera* MakeCamera(const char* name, Vector3 pos, float size) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = size;
    return cam;
  }
};

void ExpectNear(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST_F(CameraSpriteTest, ScreenAndWorldConvertBothWays) {
  // Screen z is the distance in front of the camera, and one pixel is 2 * size / h world units. In
  // the 800 x 600 case that is 0.01, so the right edge lies 400 pixels or 4 units from the
  // camera's x of 2, and z is -10 + 4 = -6.
  struct Case {
    int w, h;
    Vector3 camPos;
    float size, rotZ;
    Vector3 screen, world;
  } cases[] = {
      // The screen centre is the camera's position; the top edge is `size` above it.
      {1080, 1920, {0, 0, -10}, 5, 0, {540, 960, 10}, {0, 0, 0}},
      {1080, 1920, {0, 0, -10}, 5, 0, {540, 1920, 10}, {0, 5, 0}},
      {1080, 1920, {0, 0, -10}, 5, 0, {0, 0, 10}, {-5 * 1080.f / 1920, -5, 0}},
      {800, 600, {2, -1, -10}, 3, 0, {800, 300, 4}, {2 + 4, -1, -6}},
      // Rotated a quarter turn: the screen's right is the world's up.
      {1000, 1000, {0, 0, -10}, 2, 90, {1000, 500, 10}, {0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " size " << c.size << " rot " << c.rotZ);
    engine::Screen::SetSize(c.w, c.h);
    Camera* cam = MakeCamera("cam", c.camPos, c.size);
    cam->transform()->SetEulerAngles({0, 0, c.rotZ});
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint({123, 45, 7})), {123, 45, 7});
    engine::Ray ray = cam->ScreenPointToRay(c.screen);
    ExpectNear(ray.direction, cam->transform()->forward());
    // The ray starts on the near clip plane, not at the camera, so that distance is taken off the
    // depth before walking along it.
    ExpectNear(ray.GetPoint(c.screen.z - cam->nearClipPlane), c.world);
    engine::DestroyImmediate(cam->gameObject());
  }
  EXPECT_THROW(engine::Screen::SetSize(0, 10), std::logic_error);
}

TEST_F(CameraSpriteTest, MainCameraByTagAndTheUiCameraByName) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* ui = MakeCamera("UICamera", {}, 5);
  // Tagged and created before the real main camera, but disabled, so the search by tag has to pass
  // over it.
  Camera* off = MakeCamera("Off", {}, 5);
  off->gameObject()->SetTag("MainCamera");
  off->SetEnabled(false);
  Camera* main = MakeCamera("Main Camera", {}, 5);
  main->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), main);
  EXPECT_EQ(Camera::FindNamed("UICamera"), ui);
  ui->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::FindNamed("UICamera"), nullptr);
}

TEST_F(CameraSpriteTest, SpritesComeFromTheCatalogueWithBoundsInWorldUnits) {
  bt_test::ScratchDir dir;
  // Two entries are usable and two have a bad size. Each bad one is logged by name and left out
  // without stopping the rest, so the catalogue ends up with two. Plain shows that the size may be
  // missing.
  std::ofstream(dir.path() / "sprites.json") << R"({
    "Carrot": {"size": [0.5, 2], "color": "#FF800080", "label": "Root"},
    "Plain": {"label": ""},
    "Broken": {"size": "big"},
    "Negative": {"size": [-1, 1]}
  })";
  // The old engine is destroyed before the new one is built. Assigning straight away would have
  // both alive at once.
  engine.reset();
  auto options = Options();
  options.assetsDir = dir.path();
  engine = std::make_unique<engine::Engine>(options);

  GameObject* go = GameObject::Create("carrot");
  auto* sr = go->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite("Carrot");
  EXPECT_EQ(engine::SpriteCatalogue::Current().size(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sprites.json: Broken:"));
  ExpectLogged(engine::LogLevel::Error, "sprites.json: Negative:");
  // The colour digits are red, green, blue, alpha: FF is 1 and 80 is 128 / 255.
  EXPECT_EQ(sr->sprite().color, (engine::Color{1.f, 128 / 255.f, 0.f, 128 / 255.f}));
  EXPECT_EQ(sr->sprite().label, "Root");
  EXPECT_EQ(engine::SpriteCatalogue::Current().Get("Plain").label, "") << "drawn without a caption";

  go->transform().SetPosition({1, 2, 3});
  go->transform().SetLocalScale({2, 1, 1});
  ExpectNear(sr->bounds().center, {1, 2, 3});
  // The sprite is 0.5 x 2 and the scale 2 x 1, which gives 1 x 2. After the quarter turn the box
  // still follows the world axes, so width and height trade places.
  ExpectNear(sr->bounds().size, {1, 2, 0});
  go->transform().SetEulerAngles({0, 0, 90});
  ExpectNear(sr->bounds().size, {2, 1, 0});

  sr->SetSprite("Nope");
  ExpectNear(sr->bounds().size, {1, 2, 0});  // default 1 x 1, scaled and turned
  // Asks for the bounds a second time so that the count below proves the missing sprite is warned
  // about only once.
  sr->bounds();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  ExpectLogged(engine::LogLevel::Warning, "no sprite \"Nope\"");
}

}  // namespace

namespace {

// Two entries under one name would silently become one, and one level would draw the other's
// size: every name of the shipped catalogue appears once.
TEST(ShippedSprites, EachNameAppearsOnce) {
  std::ifstream in(std::filesystem::path(BT_ASSETS_DIR) / "sprites.json");
  ASSERT_TRUE(in) << "no assets/sprites.json";
  std::map<std::string, int> seen;
  // The parsed document keeps one value per key, so repeats can only be counted while reading.
  // Depth 1 limits the count to the sprite names and skips inner keys such as size; returning true
  // keeps each element in the document.
  nlohmann::json::parser_callback_t count = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& key) {
    if (depth == 1 && event == nlohmann::json::parse_event_t::key) ++seen[key.get<std::string>()];
    return true;
  };
  const nlohmann::json doc = nlohmann::json::parse(in, count);
  EXPECT_TRUE(doc.is_object());
  for (const auto& [name, n] : seen) EXPECT_EQ(n, 1) << '"' << name << "\" is defined " << n << " times";
}

}  // namespace
