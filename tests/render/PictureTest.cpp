// Pictures from SVG files: rasterised at the size drawn and kept by size, tinted, flipped,
// nine-sliced; a missing file is one warning and the old box.
#include <SDL.h>

#include <cmath>
#include <string>

#include "RenderFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SpriteCatalogue.h"
#include "engine/SpriteRenderer.h"
#include "render/Canvas.h"
#include "render/Pictures.h"
#include "render/SceneDrawing.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using render_test::Near;

const std::filesystem::path kArt = BT_SOURCE_DIR "/tests/render/data/art";
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0x000000;

// A canvas on a black target of 540 x 960 pixels, drawn on directly in target pixels.
class PictureTest : public ::testing::Test {
 protected:
  void Frame(const std::vector<render::PictureDraw>& pictures) {
    canvas().Begin({0.f, 0.f, 0.f, 1.f});
    for (const auto& p : pictures) drawn = canvas().DrawPicture(p);
    canvas().End();
    SDL_RenderFlush(canvas().renderer());
  }
  static render::PictureDraw At(const char* file, float x, float y, float w, float h) {
    render::PictureDraw p;
    p.file = kArt / file;
    p.name = file;
    p.rect = {x, y, w, h};
    return p;
  }
  render::Canvas& canvas() { return out.canvas(); }
  uint32_t Px(int x, int y) const { return out.Pixel(x, y); }

  engine::LogCapture log;
  render::Offscreen out{540, 960, nullptr};
  bool drawn = false;
};

TEST_F(PictureTest, RasterisedOncePerSizeWithItsAlpha) {
  for (float side : {40.f, 80.f, 40.f, 80.f}) {
    Frame({At("quad.svg", 0.f, 0.f, side, side)});
    ASSERT_TRUE(drawn);
    const int q = static_cast<int>(side / 4.f);  // the middle of a quarter
    EXPECT_TRUE(Near(Px(q, q), kRed)) << side;
    EXPECT_TRUE(Near(Px(3 * q, q), kGreen)) << side;
    EXPECT_TRUE(Near(Px(q, 3 * q), kBlue)) << side;
    EXPECT_TRUE(Near(Px(3 * q, 3 * q), kBlack)) << side << ": the empty quarter shows what is under it";
    EXPECT_TRUE(Near(Px(static_cast<int>(side) + 4, q), kBlack)) << side << ": nothing drawn beyond the rectangle";
  }
  EXPECT_EQ(canvas().pictureRasterisations(), 2u) << "one rasterisation per size, then the cache";
  EXPECT_EQ(canvas().cachedPictureCount(), 2u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(PictureTest, TintMultipliesColourAndAlpha) {
  struct Case {
    ui::Color tint;
    uint32_t red, green, blue;
  } cases[] = {
      {{1.f, 1.f, 1.f, 1.f}, 0xFF0000, 0x00FF00, 0x0000FF},
      {{0.5f, 0.5f, 1.f, 1.f}, 0x800000, 0x008000, 0x0000FF},
      {{1.f, 1.f, 1.f, 0.5f}, 0x800000, 0x008000, 0x000080},  // half seen over black
  };
  for (const Case& c : cases) {
    auto p = At("quad.svg", 0.f, 0.f, 80.f, 80.f);
    p.tint = c.tint;
    Frame({p});
    EXPECT_TRUE(Near(Px(20, 20), c.red, 4)) << std::hex << Px(20, 20);
    EXPECT_TRUE(Near(Px(60, 20), c.green, 4)) << std::hex << Px(60, 20);
    EXPECT_TRUE(Near(Px(20, 60), c.blue, 4)) << std::hex << Px(20, 60);
  }
  auto grey = At("quad.svg", 0.f, 0.f, 80.f, 80.f);
  grey.grey = true;
  Frame({grey});
  EXPECT_TRUE(Near(Px(20, 20), 0x4C4C4C, 4))
      << "a grayed picture is the grey of its luminance: " << std::hex << Px(20, 20);
}

TEST_F(PictureTest, FlipsMirrorThePicture) {
  struct Case {
    bool x, y;
    uint32_t topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {
      {false, false, kRed, kGreen, kBlue, kBlack},
      {true, false, kGreen, kRed, kBlack, kBlue},
      {false, true, kBlue, kBlack, kRed, kGreen},
      {true, true, kBlack, kBlue, kGreen, kRed},
  };
  for (const Case& c : cases) {
    auto p = At("quad.svg", 0.f, 0.f, 80.f, 80.f);
    p.flipX = c.x, p.flipY = c.y;
    Frame({p});
    EXPECT_TRUE(Near(Px(20, 20), c.topLeft)) << c.x << c.y;
    EXPECT_TRUE(Near(Px(60, 20), c.topRight)) << c.x << c.y;
    EXPECT_TRUE(Near(Px(20, 60), c.bottomLeft)) << c.x << c.y;
    EXPECT_TRUE(Near(Px(60, 60), c.bottomRight)) << c.x << c.y;
  }
}

TEST_F(PictureTest, NineSliceCornersKeepTheirPixelsWhenStretched) {
  // frame.svg: 40 x 40, red corners of 10. Stretched to 400 x 80 at twice its size, the
  // corners stay 20 x 20 pixels; stretched whole, they would be 100 x 20.
  auto p = At("frame.svg", 0.f, 0.f, 200.f, 40.f);
  p.toTarget = render::Affine::Scale(2.f);
  p.nineSlice = render::NineSlice{{40.f, 40.f}, 10.f, 10.f, 10.f, 10.f};
  Frame({p});
  EXPECT_TRUE(Near(Px(10, 10), kRed));
  EXPECT_TRUE(Near(Px(30, 10), kWhite)) << "the top edge stretches, the corner does not: " << std::hex << Px(30, 10);
  EXPECT_TRUE(Near(Px(389, 69), kRed));
  EXPECT_TRUE(Near(Px(369, 69), kWhite));
  EXPECT_TRUE(Near(Px(10, 30), kWhite));
  EXPECT_TRUE(Near(Px(200, 40), kWhite));
  p.nineSlice.reset();
  Frame({p});
  EXPECT_TRUE(Near(Px(30, 10), kRed)) << "whole, the corner stretches with the picture";

  // The default slice of a package image: a quarter of its short side, only when it is
  // drawn out of its aspect.
  ui::PackageItem panel;
  panel.size = {40.f, 40.f};
  EXPECT_FALSE(render::ImageNineSlice(panel, 120.f, 120.f));
  const auto ns = render::ImageNineSlice(panel, 400.f, 80.f);
  ASSERT_TRUE(ns);
  EXPECT_EQ(ns->left, 10.f);
  EXPECT_EQ(ns->bottom, 10.f);
  panel.scale9 = std::array<float, 4>{4.f, 5.f, 6.f, 7.f};
  EXPECT_EQ(render::ImageNineSlice(panel, 120.f, 120.f)->right, 6.f) << "an authored slice applies at any size";
}

TEST_F(PictureTest, MissingFileIsOneWarningAndNoPicture) {
  auto gone = At("no-such.svg", 0.f, 0.f, 80.f, 80.f);
  gone.name = "sprite Nothing";
  for (int i = 0; i < 3; ++i) {
    Frame({gone});
    EXPECT_FALSE(drawn);
  }
  ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "sprite Nothing"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no-such.svg"));
}

TEST_F(PictureTest, AuthoredArtRasterisesInsideItsShape) {
  // Two files of the game's art style (strokes, curves, rounded rectangles, half-transparent
  // shine): see-through outside the shape, their own colours inside.
  auto apple = At("samples/Apple.svg", 0.f, 0.f, 160.f, 160.f);
  auto button = At("samples/buttonBg.svg", 0.f, 200.f, 500.f, 120.f);
  button.nineSlice = render::NineSlice{{360.f, 120.f}, 30.f, 30.f, 30.f, 30.f};
  Frame({apple, button});
  EXPECT_TRUE(Near(Px(1, 1), kBlack)) << "outside the apple";
  EXPECT_TRUE(Near(Px(80, 110), 0xE63946, 8)) << std::hex << Px(80, 110);
  EXPECT_TRUE(Near(Px(1, 201), kBlack)) << "outside the button's rounded corner";
  EXPECT_TRUE(Near(Px(250, 280), 0x118AB2, 8)) << std::hex << Px(250, 280);
  EXPECT_TRUE(Near(Px(497, 260), 0x2B2D42, 24))
      << "its outline at the stretched right edge: " << std::hex << Px(497, 260);
}

TEST_F(PictureTest, BreathingAndPoppingReuseTheirRasters) {
  // A breathing scale (5% for two seconds of frames) rasterises at a handful of sizes, and
  // pictures not drawn for a while are let go.
  for (int i = 0; i < 120; ++i) {
    const float s = 200.f * (1.f + 0.05f * std::sin(static_cast<float>(i) * 0.2f));
    Frame({At("quad.svg", 10.f, 10.f, s, s)});
  }
  EXPECT_LE(canvas().pictureRasterisations(), 4u);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(render::Canvas::RasterSide(render::Canvas::RasterSide(37.f * static_cast<float>(i + 1))),
              render::Canvas::RasterSide(37.f * static_cast<float>(i + 1)));
  EXPECT_GE(render::Canvas::RasterSide(201.f), 201);
  EXPECT_LE(render::Canvas::RasterSide(201.f), 201 * 107 / 100);
  for (uint64_t i = 0; i <= render::Canvas::kPictureKeepFrames; ++i) Frame({});
  EXPECT_EQ(canvas().cachedPictureCount(), 0u);
}

// Package images on the stage: pictures where art exists (scaled whole at their aspect,
// flipped, a stretched panel sliced), the box where it does not.
TEST(PictureStage, ImagesDrawTheirArtAndAMissingOneItsBox) {
  engine::LogCapture log;
  ui::Stage stage{render_test::DrawDataStage()};
  ui::Package::AddPackage("ui/Pics");
  stage.root()->AddChild(ui::Package::CreateObject("Pics", "Board"));
  render::Offscreen out{1080, 1920, nullptr};
  for (int i = 0; i < 2; ++i) out.Draw(&stage);
  EXPECT_TRUE(Near(out.Pixel(50, 50), kRed)) << "its own colours, not the package's grey for its box";
  EXPECT_TRUE(Near(out.Pixel(450, 50), 0x800000)) << "an object's own colour tints it";
  EXPECT_TRUE(Near(out.Pixel(150, 50), kGreen));
  EXPECT_TRUE(Near(out.Pixel(250, 50), kGreen)) << "mirrored";
  EXPECT_TRUE(Near(out.Pixel(350, 50), kRed)) << "mirrored";
  EXPECT_TRUE(Near(out.Pixel(5, 405), kRed));
  EXPECT_TRUE(Near(out.Pixel(15, 405), kWhite)) << "the panel's corner keeps its 10 pixels";
  EXPECT_TRUE(Near(out.Pixel(795, 555), kRed));
  EXPECT_TRUE(Near(out.Pixel(400, 480), kWhite));
  EXPECT_TRUE(Near(out.Pixel(10, 810), 0x3060C0))
      << "the missing picture's box in its colour: " << std::hex << out.Pixel(10, 810);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "one warning over two frames";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ui://Pics/gone"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "art/ui/Pics/gone.svg"));

  const ui::Package* authored = ui::Package::AddPackageFromText(
      R"({"name": "Sliced", "images": [{"name": "p", "size": [40, 20], "scale9": [1, 2, 3, 4], "file": "x.svg"}]})",
      "ui/Sliced.json");
  const ui::PackageItem* p = authored->GetItem("p");
  EXPECT_EQ(p->scale9, (std::array<float, 4>{1.f, 2.f, 3.f, 4.f}));
  EXPECT_EQ(render::ImageArtFile("A", *p), std::filesystem::path("A/x.svg"));
  ui::Package::RemoveAllPackages();
}

// A sprite's picture stands on the sprite's bounds the right way up; its authored file
// replaces the name's.
class PictureScene : public bt_test::EngineTest {};

TEST_F(PictureScene, SpriteDrawsItsFileUpright) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>()->orthographicSize = 5.f;
  engine::SpriteCatalogue::Current().Add(
      {"Quad", {2.f, 2.f}, engine::Color::white(), std::nullopt, (kArt / "quad.svg").string()});
  GameObject::Create("quad")->AddComponent<engine::SpriteRenderer>()->spriteName = "Quad";
  render::Offscreen out{1080, 1920, nullptr};
  out.Draw(nullptr);
  // 192 pixels a unit, the origin at (540, 960): the sprite spans 348..732 x 768..1152.
  EXPECT_TRUE(Near(out.Pixel(444, 864), kRed));
  EXPECT_TRUE(Near(out.Pixel(636, 864), kGreen));
  EXPECT_TRUE(Near(out.Pixel(444, 1056), kBlue));
  EXPECT_TRUE(Near(out.Pixel(636, 1056), render_test::kBackground));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "no picture"));

  engine::Sprite named;
  named.name = "Start / Stop";
  EXPECT_EQ(render::SpriteArtFile("A", named), std::filesystem::path("A/art/sprites/Start___Stop.svg"));
}

}  // namespace

// Every sprite of assets/sprites.json and every image of the UI packages has its art file.
TEST(Art, EveryPictureHasAnArtFile) {
  engine::EngineOptions eo;
  eo.assetsDir = BT_ASSETS_DIR;
  engine::Engine engine(std::move(eo));
  ui::StageOptions so;
  so.assetsRoot = BT_ASSETS_DIR;
  ui::Stage stage(so);
  const std::vector<std::string> missing = render::MissingArtFiles(BT_ASSETS_DIR);
  std::string list;
  for (const auto& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " pictures have no art file:" << list;
  ui::Package::RemoveAllPackages();
}
