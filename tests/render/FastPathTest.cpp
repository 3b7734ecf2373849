// The software drawing's short cuts (blending only what has alpha, pictures baked at their
// pixels, covered draws left out, unchanged frames not handed over again) must not change
// what the screen shows: a busy frame of the shipped art drawn with them and the plain way.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "render/Canvas.h"

namespace {

// Pictures of every kind: the full-screen background, nine-sliced cards stretched out of
// their aspect, icons, flipped, tinted, half-faded, greyed, a bar's part, a turned one,
// texts, and fills with and without alpha, at fractional positions.
void BuildBusyScreen(ui::Root* root) {
  auto* bg = ui::Create<ui::Image>();
  bg->SetSrc("ui://loading/loadingBg");
  bg->SetSize(1080, 1920);
  root->AddChild(bg);
  const char* cards[] = {"ui://Common/buttonBg", "ui://Main/claimBg", "ui://loading/yesBg"};
  const char* icons[] = {"ui://SlotMachine/cherry", "ui://SlotMachine/seven", "ui://Common/closeIcon",
                         "ui://loading/tickMark"};
  for (int i = 0; i < 24; ++i) {
    const float x = 30.3f + static_cast<float>(i % 4) * 260.f, y = 40.7f + static_cast<float>(i / 4) * 300.f;
    auto* card = ui::Create<ui::Image>();
    card->SetSrc(cards[i % 3]);
    card->SetXY(x, y);
    card->SetSize(230.5f, 270.f);
    if (i % 5 == 1) card->SetFlip(ui::FlipType::Horizontal);
    if (i % 7 == 2) card->SetAlpha(0.5f);
    if (i % 6 == 3) card->SetGrayed(true);
    if (i % 8 == 4) card->SetColor({1.f, 0.6f, 0.6f, 1.f});
    root->AddChild(card);
    auto* icon = ui::Create<ui::Image>();
    icon->SetSrc(icons[i % 4]);
    icon->SetXY(x + 70.f, y + 30.f);
    icon->SetSize(90, 90);
    if (i % 9 == 5) icon->SetFlip(ui::FlipType::Vertical);
    if (i % 10 == 6) {
      icon->SetPivot(0.5f, 0.5f);
      icon->SetRotation(30.f);
    }
    root->AddChild(icon);
    auto* text = ui::Create<ui::TextField>();
    text->SetXY(x, y + 200.f);
    text->SetAutoSize(ui::AutoSizeType::None);
    text->SetSize(230, 44);
    text->SetFontSize(34);
    text->SetColor(i % 2 == 0 ? ui::Color::White() : ui::Color{0.1f, 0.1f, 0.2f, 0.8f});
    text->SetAlign(ui::AlignType::Center);
    text->SetText("Level " + std::to_string(i + 1));
    root->AddChild(text);
  }
  auto* bar = ui::Create<ui::Image>();
  bar->SetSrc("ui://loading/barFill");
  bar->SetXY(140.5f, 1820.f);
  bar->SetSize(800, 40);
  bar->SetFillAmount(0.63f);
  root->AddChild(bar);
  auto* veil = ui::Create<ui::Graph>();
  veil->DrawRect(600, 300, 4, {1.f, 1.f, 1.f, 1.f}, {0.f, 0.f, 0.f, 0.4f});
  veil->SetXY(240.25f, 800.5f);
  root->AddChild(veil);
  auto* plate = ui::Create<ui::Graph>();
  plate->DrawRect(300, 100, 0, {}, {0.9f, 0.3f, 0.2f, 1.f});
  plate->SetXY(390.6f, 1000.4f);
  root->AddChild(plate);
  auto* dot = ui::Create<ui::Graph>();
  dot->DrawEllipse(120, 120, {0.2f, 0.8f, 0.3f, 1.f});
  dot->SetXY(900.f, 1000.f);
  root->AddChild(dot);
}

class FastPathTest : public ::testing::Test {
 protected:
  FastPathTest() {
    for (const char* package : {"ui/Common", "ui/Main", "ui/loading", "ui/SlotMachine"})
      ui::Package::AddPackage(package);
    BuildBusyScreen(stage.root());
    plain.canvas().SetFastPath(false);
  }
  ~FastPathTest() override { ui::Package::RemoveAllPackages(); }

  static ui::StageOptions ShippedArt() {
    ui::StageOptions options;
    options.assetsRoot = BT_SOURCE_DIR "/assets";
    return options;
  }

  struct Difference {
    double mean = 0.;  // per channel, in levels of 255
    double far = 0.;   // the share of pixels off by more than 24 levels in a channel
    int largest = 0;
  };
  static Difference Compare(const render::Offscreen& a, const render::Offscreen& b) {
    Difference d;
    const int w = a.surface()->w, h = a.surface()->h;
    size_t farCount = 0;
    double sum = 0.;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t p = a.Pixel(x, y), q = b.Pixel(x, y);
        int worst = 0;
        for (int shift : {16, 8, 0}) {
          const int e = std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
          sum += e;
          worst = std::max(worst, e);
        }
        d.largest = std::max(d.largest, worst);
        farCount += worst > 24;
      }
    }
    d.mean = sum / (3. * w * h);
    d.far = static_cast<double>(farCount) / (static_cast<double>(w) * h);
    return d;
  }
  void Dump(const render::Offscreen& out, const char* what) const {
    if (const char* dir = std::getenv("BT_RENDER_DUMP")) out.SavePng(std::string(dir) + "/fastpath_" + what + ".png");
  }

  engine::LogCapture log;
  ui::Stage stage{ShippedArt()};
  render::Fonts fonts;
  render::Offscreen fast{1080, 1920, &fonts};
  render::Offscreen plain{1080, 1920, &fonts};
};

TEST_F(FastPathTest, BusyFrameLooksAsDrawnThePlainWay) {
  for (int frame = 0; frame < 2; ++frame) {  // the second frame draws from the caches
    fast.Draw(&stage);
    plain.Draw(&stage);
    Dump(fast, "fast");
    Dump(plain, "plain");
    const Difference d = Compare(fast, plain);
    // Edges may land a pixel apart (positions are rounded to whole pixels before a copy);
    // anything more is a different picture.
    EXPECT_LT(d.mean, 1.0) << "frame " << frame;
    EXPECT_LT(d.far, 0.0035) << "frame " << frame << ", largest difference " << d.largest;
  }
  EXPECT_GT(fast.canvas().coveredDraws(), 0u) << "the background fill lies under the opaque background picture";
  EXPECT_EQ(plain.canvas().coveredDraws(), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "every picture of the frame exists";
}

TEST_F(FastPathTest, UnchangedFrameIsNotHandedOverAgain) {
  render::Canvas& c = fast.canvas();
  c.SetSkipUnchanged(true);
  fast.Draw(&stage);
  EXPECT_TRUE(c.handedOver());
  fast.Draw(&stage);
  EXPECT_FALSE(c.handedOver()) << "nothing moved";
  SDL_FillRect(fast.surface(), nullptr, 0);  // the target lost its picture
  c.Invalidate();
  fast.Draw(&stage);
  EXPECT_TRUE(c.handedOver());
  plain.Draw(&stage);
  EXPECT_LT(Compare(fast, plain).mean, 1.0) << "the frame handed over again is the whole frame";
  stage.root()->GetChildAt(5)->SetX(stage.root()->GetChildAt(5)->x() + 3.f);
  fast.Draw(&stage);
  EXPECT_TRUE(c.handedOver()) << "a moved object is a new frame";
  fast.Draw(&stage);
  EXPECT_FALSE(c.handedOver());
}

}  // namespace
