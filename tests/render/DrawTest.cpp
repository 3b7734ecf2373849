// The UI tree drawn offscreen: pixels at known places of a board of known shapes.
#include <cstdlib>
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "render/Canvas.h"
#include "render/FontMeasurer.h"

namespace {

using render_test::kBackground;
using render_test::Near;

// Tests change the fixture's board, draw its stage into `out` and then read single pixels or count
// them in bands. `out` holds the picture of the last Draw(), so a change to the tree shows in At()
// only after another draw. `out` is given the address of the inherited `fonts`, which as a base
// member is built before it.
class DrawTest : public render_test::BoardTest {
 protected:
  uint32_t At(int x, int y) const { return out.Pixel(x, y); }
  // With BT_RENDER_DUMP set, each call writes a PNG named after the running test, so a test that
  // draws several times keeps only its last frame.
  void Draw() {
    out.Draw(&stage);
    if (const char* dir = std::getenv("BT_RENDER_DUMP")) {
      out.SavePng(std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
    }
  }
  render::Offscreen out{1080, 1920, &fonts};
};

TEST_F(DrawTest, ShapesAtTheirPlaces) {
  Draw();
  struct Case {
    const char* what;
    int x, y;
    uint32_t expected;
  };
  // Rows expecting kBackground would also pass on an empty frame; the coloured rows beside them
  // prove that the shape was drawn at all. The rotated rect is probed from both sides: (800, 880)
  // is 120 above its centre, past its unrotated edge, while (706, 906) is covered only when its
  // rotation is 0.
  const Case cases[] = {
      {"image box in its colour", 130, 130, 0xFF0000},
      {"hidden image not drawn", 500, 200, kBackground},
      {"graph fill", 800, 200, 0x0000FF},
      {"graph line", 702, 200, 0xFFFFFF},
      {"ellipse centre", 200, 500, 0xFFFF00},
      {"ellipse leaves the box's corner", 106, 406, kBackground},
      {"half alpha over the background", 420, 420, 0x95979D},
      {"list item inside the list", 300, 1160, 0x2080FF},
      {"list item clipped below the list", 300, 1220, kBackground},
      {"rotated rect at its centre", 800, 1000, 0xFF00FF},
      {"rotated rect leaves its unrotated corner", 706, 906, kBackground},
      {"rotated rect reaches past its unrotated edge", 800, 880, 0xFF00FF},
      {"button background", 360, 1520, 0x30A050},
  };
  for (const Case& c : cases) {
    // The coordinates are streamed before std::hex, which stays in force for everything after it,
    // so they print in decimal and the colours in hex.
    EXPECT_TRUE(Near(At(c.x, c.y), c.expected)) << c.what << ": at (" << c.x << ", " << c.y << ") 0x" << std::hex
                                                << At(c.x, c.y) << ", expected 0x" << c.expected;
  }
}

// Pixels in a band that are far from both the background and `except`.
int Marked(const render::Offscreen& out, int x0, int y0, int x1, int y1, uint32_t except, long* sumX = nullptr) {
  // The band is half-open: column x1 and row y1 are not read. `sumX` is added to and never
  // cleared, so the caller must start it at 0.
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = out.Pixel(x, y);
      // Passing kBackground as `except` makes the second test a repeat of the first, so everything
      // that is not background counts.
      if (!Near(p, kBackground, 40) && !Near(p, except, 40)) {
        ++n;
        if (sumX != nullptr) *sumX += x;
      }
    }
  }
  return n;
}

TEST_F(DrawTest, TextsAreWrittenWhereTheirAlignmentPutsThem) {
  ASSERT_TRUE(fonts.available()) << "no font installed (scripts/deps.sh installs one)";
  Draw();
  long sumX = 0;
  const int title = Marked(out, 0, 700, 1080, 800, kBackground, &sumX);
  // This must stop the test on failure, because the next check divides by `title`.
  ASSERT_GT(title, 2000) << "the centred title left no mark";
  // The mean x of the marked pixels should be near 540, half of the 1080 width; the margin of 40
  // allows for letters that carry unequal ink.
  EXPECT_NEAR(static_cast<double>(sumX) / title, 540.0, 40.0) << "the centred title is off centre";
  // Left-aligned row labels start at their left edge.
  EXPECT_GT(Marked(out, 120, 930, 200, 980, 0x2080FF), 50) << "row label";
  // The button's title, white over its green background.
  EXPECT_GT(Marked(out, 340, 1500, 740, 1650, 0x30A050), 300) << "button title";
  // A small image says what it is: its name is written on it.
  EXPECT_GT(Marked(out, 740, 440, 860, 560, 0xFFC020), 30) << "image caption";

  // Turned a quarter about its middle, the title runs down the screen.
  auto* t = Child("title");
  // With the pivot in the middle the turn keeps the title's centre. The column band below, x
  // 490..590 and y 400..1100, therefore has the same centre (540, 750) as the row band, y
  // 700..800.
  t->SetPivot(0.5f, 0.5f);
  t->SetRotation(90.f);
  Draw();
  const int column = Marked(out, 490, 400, 590, 1100, kBackground);
  EXPECT_GT(column, 2000) << "the turned title";
  // The old row is read only up to x 480, since the turned title still crosses it around x 540.
  EXPECT_LT(Marked(out, 0, 700, 480, 800, kBackground), 50) << "nothing left of the row it had";
}

TEST_F(DrawTest, ChangesShowInTheNextFrame) {
  Draw();
  // Proves that the box was here first, so the background found later means it moved and not that
  // it was never drawn.
  ASSERT_TRUE(Near(At(130, 130), 0xFF0000));
  Child("redBox")->SetXY(100, 1300);
  Child("hiddenBox")->SetVisible(true);
  Child("diamond")->SetRotation(0.f);
  // Scrolling shifts the rows inside a list that stays where it is, which is why the probes below
  // are written as 900 plus a height within the list.
  board->GetChild<ui::List>("list")->SetScrollPos(0.f, 100.f);
  Draw();
  EXPECT_TRUE(Near(At(130, 130), kBackground)) << "the moved box left its old place";
  EXPECT_TRUE(Near(At(130, 1330), 0xFF0000)) << "the moved box is at its new place";
  EXPECT_TRUE(Near(At(430, 130), 0x00FF00)) << "the shown box";
  EXPECT_TRUE(Near(At(706, 906), 0xFF00FF)) << "the unrotated rect fills its corner";
  // Scrolled by 100: row 1 (110 tall at 120) now ends at 130, its gap runs to 140.
  EXPECT_TRUE(Near(At(300, 900 + 135), kBackground)) << "the scrolled list's gap";
  EXPECT_TRUE(Near(At(300, 900 + 145), 0x2080FF)) << "the scrolled list's next row";
}

// Each step sets a property on the board but reads a pixel of its child redBox, and undoes the
// step before so that one effect is seen at a time.
TEST_F(DrawTest, AlphaGreyAndPagesComeFromTheAncestors) {
  board->SetAlpha(0.f);
  Draw();
  EXPECT_TRUE(Near(At(130, 130), kBackground)) << "a transparent parent hides its children";

  board->SetAlpha(1.f);
  board->SetGrayed(true);
  Draw();
  const uint32_t red = At(130, 130);
  // Pure red turns into its luminance: 0.299 * 255 is about 76, which is 0x4C in each channel.
  EXPECT_TRUE(Near(red, 0x4C4C4C, 4)) << "a grayed parent draws its red child grey: 0x" << std::hex << red;

  board->SetGrayed(false);
  // The new controller is expected to stand on its first page, "a", so a child shown only on "b"
  // disappears without any page being selected.
  board->AddController("c1", {"a", "b"});
  Child("redBox")->SetDisplayPages("c1", {"b"});
  Draw();
  EXPECT_TRUE(Near(At(130, 130), kBackground)) << "a child of another page";
  board->GetController("c1")->SetSelectedPage("b");
  Draw();
  EXPECT_TRUE(Near(At(130, 130), 0xFF0000)) << "a child of the selected page";
}

TEST_F(DrawTest, TextWithoutAFontIsDrawnAsBoxes) {
  // An explicit list with one path that does not exist keeps the machine's own fonts out of the
  // test.
  render::Fonts none(std::vector<std::filesystem::path>{"/nonexistent/font.ttf"});
  EXPECT_FALSE(none.available());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no font file found"));
  render::Offscreen bare(1080, 1920, &none);
  bare.Draw(&stage);
  EXPECT_GT(Marked(bare, 0, 700, 1080, 800, kBackground), 2000) << "the title still shows";

  // Another set of fonts coming and going leaves the fixture's working.
  { render::Fonts other; }
  Draw();
  // Needs no check for an installed font: a title drawn as boxes passes the same threshold.
  EXPECT_GT(Marked(out, 0, 700, 1080, 800, kBackground), 2000);
}

TEST_F(DrawTest, TextIsMeasuredWithTheFontsItIsDrawnWith) {
  ui::TextFormat fmt;
  fmt.size = 40.f;
  // Both lines have four letters, so a difference between their widths can come only from the
  // letters' own widths.
  const std::u32string text = U"iiii\nMMMM";
  const auto standIn = ui::TextMeasure::DefaultMeasure(text, fmt, 0.f);

  // Without a font the stand-in's numbers stand.
  render::Fonts none(std::vector<std::filesystem::path>{"/nonexistent/font.ttf"});
  EXPECT_EQ(render::FontMeasurer(none).Measure(text, fmt, 0.f).lineX, standIn.lineX);

  // The skip leaves the test here, after the checks that need no font have run.
  if (!fonts.available()) GTEST_SKIP() << "no font installed";
  const auto real = render::FontMeasurer(fonts).Measure(text, fmt, 0.f);
  EXPECT_EQ(real.lines, standIn.lines);
  EXPECT_EQ(real.height, standIn.height) << "lines keep the stand-in's spacing";
  EXPECT_LT(real.lineX[0].back(), real.lineX[1].back()) << "an i is narrower than an M";

  // Installed on the stage, text fields lay out with it; the stand-in comes back after.
  stage.SetTextMeasurer(std::make_shared<render::FontMeasurer>(fonts));
  // The field is never added to the stage, so the test has to dispose of it itself.
  auto* t = ui::Create<ui::TextField>();
  t->SetFontSize(40.f);
  t->SetText("iiii");
  EXPECT_FLOAT_EQ(t->textWidth(), real.lineX[0].back());
  stage.SetTextMeasurer(nullptr);
  t->SetText("iiiii");
  EXPECT_FLOAT_EQ(t->textWidth(), 100.f);
  t->Dispose();
}

}  // namespace
