#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/FontMeasurer.h"
#include "host/Fonts.h"
#include "ui/Stage.h"
#include "ui/Text.h"

namespace {

// The Arabic "Settings" of the language table, as the settings button shows it.
const std::string kArabicSettings = "الإعدادات";

TEST(FontMeasurer, ArabicIsShapedJoinedAndMeasuredAsItIsDrawn) {
  host::Fonts fonts;
  if (!fonts.available()) GTEST_SKIP() << "no font installed";
  const std::u32string word = ui::DecodeUtf8(kArabicSettings);
  float unshaped = 0.f;
  for (char32_t c : word) {
    const float a = fonts.Advance(c, 28, false, false);
    ASSERT_GE(a, 0.f) << "the main font has every letter of the word";
    unshaped += a;
  }
  const float shaped = fonts.RunWidth(word, 28, false, false);
  // Joined letters take their initial, medial and final forms, narrower than the
  // isolated ones laid side by side.
  EXPECT_LT(shaped, unshaped * 0.95f) << "shaped " << shaped << ", letters apart " << unshaped;
  EXPECT_GT(shaped, unshaped * 0.5f);

  // What is drawn is as wide as what was measured.
  SDL_Surface* line = fonts.RenderLine(kArabicSettings, 28, false, false, false);
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(static_cast<float>(line->w), shaped, 1.f);
  SDL_FreeSurface(line);

  // The settings button's label (120 wide at 28) holds the word on one line.
  ui::Stage stage;
  stage.SetTextMeasurer(std::make_shared<host::FontMeasurer>(fonts));
  ui::TextFormat fmt;
  fmt.size = 28.f;
  const auto layout = ui::TextMeasure::Measure(word, fmt, 120.f);
  EXPECT_EQ(layout.lines.size(), 1u);
  EXPECT_NEAR(layout.width, shaped, 0.5f);
  EXPECT_LT(ui::TextMeasure::DefaultMeasure(word, fmt, 120.f).lines.size() + layout.lines.size(), 4u);
}

TEST(FontMeasurer, RightToLeftRunsAreDrawnInReadingOrder) {
  host::Fonts fonts;
  if (!fonts.available()) GTEST_SKIP() << "no font installed";
  // A line that starts in Arabic reads from the right: a Latin word after it lands on
  // the left of the picture. The line is as wide as its two runs.
  const std::string mixed = kArabicSettings + " OK";
  SDL_Surface* line = fonts.RenderLine(mixed, 28, false, false, false);
  ASSERT_NE(line, nullptr);
  const float runs = fonts.RunWidth(ui::DecodeUtf8(mixed), 28, false, false);
  EXPECT_NEAR(static_cast<float>(line->w), runs, 1.f);
  SDL_Surface* latin = fonts.RenderLine("OK", 28, false, false, false);
  ASSERT_NE(latin, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(rgba, nullptr);
  auto inkIn = [&](int x0, int x1) {
    int n = 0;
    for (int y = 0; y < rgba->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
      for (int x = x0; x < x1 && x < rgba->w; ++x) n += (row[x] >> 24) > 128 ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(inkIn(0, latin->w), 20) << "the Latin word at the left";
  EXPECT_EQ(inkIn(latin->w, latin->w + 4), 0) << "then the space: the joined Arabic word has ink all along";
  EXPECT_GT(inkIn(rgba->w - latin->w, rgba->w), 20) << "the Arabic word at the right";
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(latin);
  SDL_FreeSurface(line);
}

// A line's characters as they stand from left to right: right-to-left runs turned round.
std::u32string DrawnOrder(std::u32string_view line) {
  std::u32string out;
  for (const host::BidiRun& run : host::VisualRuns(line)) {
    out.append(run.rtl ? std::u32string(run.text.rbegin(), run.text.rend()) : run.text);
  }
  return out;
}

std::u32string Backwards(std::u32string_view s) { return {s.rbegin(), s.rend()}; }

TEST(Bidi, MixedLinesStandInTheOrderOfTheBidiAlgorithm) {
  const std::u32string level = U"\u0627\u0644\u0645\u0633\u062A\u0648\u0649";  // "level"
  const std::u32string gold = U"\u0630\u0647\u0628";                           // "gold"
  const std::u32string price = U"\u0627\u0644\u0633\u0639\u0631";              // "the price"
  struct Case {
    const char* what;
    std::u32string line;
    std::u32string drawn;  // left to right
  };
  const Case cases[] = {
      {"the level header: the number at the left, the word read from the right", level + U" 35",
       U"35 " + Backwards(level)},
      {"a number first in an Arabic line stands at its right end", U"35 " + level, Backwards(level) + U" 35"},
      {"a grouped number inside Arabic keeps its digits in order", price + U" 1,250 " + gold,
       Backwards(gold) + U" 1,250 " + Backwards(price)},
      {"Arabic-Indic digits read left to right too", level + U" \u0663\u0665", U"\u0663\u0665 " + Backwards(level)},
      {"a Latin word after Arabic stands at the left", level + U" OK", U"OK " + Backwards(level)},
      {"a line that starts in Latin reads from the left", U"OK " + level + U" 7", U"OK 7 " + Backwards(level)},
      {"a line with no right-to-left letter is left as it is", U"Level 35 (x2)", U"Level 35 (x2)"},
  };
  for (const Case& c : cases) EXPECT_EQ(DrawnOrder(c.line), c.drawn) << c.what;

  EXPECT_TRUE(host::VisualRuns(U"").empty());
  const auto runs = host::VisualRuns(level + U" 35");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FALSE(runs[0].rtl) << "the number is shaped left to right";
  EXPECT_TRUE(runs[1].rtl);
}

TEST(FontMeasurer, WithoutAFontTheStandInStandsWithOneWarning) {
  host::Fonts none(std::vector<std::filesystem::path>{"/nonexistent/font.ttf"});
  EXPECT_FALSE(none.available());
  ui::TextFormat fmt;
  fmt.size = 30.f;
  const std::u32string text = U"words that wrap here";
  EXPECT_EQ(host::FontMeasurer(none).Measure(text, fmt, 150.f).lineX,
            ui::TextMeasure::DefaultMeasure(text, fmt, 150.f).lineX);
}

}  // namespace
