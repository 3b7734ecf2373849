// Counters, labels and button titles read on what is behind them: the authored text colour
// against the background's colour (an image's colour is its picture's main fill), with a
// see-through background laid over what shows through it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/UI.h"

namespace {

// Relative luminance of a colour (sRGB channels in 0..1).
float Luminance(ui::Color c) {
  auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float ContrastRatio(ui::Color a, ui::Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

ui::Color Over(ui::Color top, ui::Color below) {
  const float a = top.a;
  return {top.r * a + below.r * (1.f - a), top.g * a + below.g * (1.f - a), top.b * a + below.b * (1.f - a), 1.f};
}

// What an object shows as its colour: a graph its fill, an image its picture's colour.
ui::Color Shown(const ui::Object& o) {
  if (const auto* g = o.As<ui::Graph>()) return g->fillColor();
  if (const auto* im = o.As<ui::Image>()) {
    if (const ui::PackageItem* item = ui::Package::GetItemByURL(im->src())) return item->color;
  }
  ADD_FAILURE() << o.name() << " is neither a shape nor a package image";
  return ui::Color::Clear();
}

TEST(TextContrast, AuthoredTextsReadOnTheirBackgrounds) {
  ui::StageOptions options;
  options.assetsRoot = BT_ASSETS_DIR;
  ui::Stage stage(options);
  for (const char* pkg : {"ui/Main", "ui/Setting"}) ui::Package::AddPackage(pkg);

  const ui::Color bar = ui::Package::GetItemByURL("ui://Main/barBg")->color;
  struct Case {
    const char* component;
    const char* text;        // a child path
    const char* background;  // a child path
    ui::Color behind;        // what shows through a see-through background
  };
  const Case cases[] = {
      {"ui://Main/TopTipBtn", "label", "bg", bar},
      {"ui://Main/TopTipBtn", "title", "bg", bar},
      {"ui://Main/TopTipBtn", "usedMark", "bg", bar},
      {"ui://Main/TopSkipBtn", "label", "bg", bar},
      {"ui://Main/TopSkipBtn", "freeTag", "bg", bar},
      {"ui://Main/TopGoldBtn", "n5", "bg", bar},
      {"ui://Main/TopDiamondBtn", "n5", "bg", bar},
      {"ui://Main/TopView", "Com_level.text_level", "bg", bar},
      {"ui://Main/TopView", "text_Question", "bg", bar},
      {"ui://Main/弹窗_结算奖励", "GoldLabel.title", "bg", bar},
      {"ui://Main/弹窗_结算奖励", "GoldLabel.name", "bg", bar},
      {"ui://Main/弹窗_结算奖励", "DiamondLabel.title", "bg", bar},
      {"ui://Main/弹窗_结算奖励", "DiamondLabel.name", "bg", bar},
      {"ui://Main/弹窗_结算奖励", "KeyLabel.title", "bg", bar},
      {"ui://Main/ClaimButton", "title", "bg", bar},
      {"ui://Main/DialogActionBtn", "title", "bg", bar},
      {"ui://Main/弹窗_无法存档", "savePath", "n0.bg", bar},
      {"ui://Setting/SettingHeader", "title", "bg", bar},
      {"ui://Setting/SettingWideBtn", "title", "bg", bar},
      {"ui://Setting/SettingCombo", "title", "bg", bar},
      {"ui://Setting/Setting", "musicLabel", "bg", bar},
      {"ui://Setting/Setting", "PrivacyBtn.title", "bg", bar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.component) + " " + c.text);
    ui::Object* top = ui::Package::CreateObjectFromURL(c.component);
    ASSERT_NE(top, nullptr);
    auto* holder = top->As<ui::Component>();
    ASSERT_NE(holder, nullptr);
    const auto* text = dynamic_cast<const ui::TextField*>(holder->GetChildByPath(c.text));
    const ui::Object* back = holder->GetChildByPath(c.background);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(back, nullptr);
    const ui::TextFormat& fmt = text->textFormat();
    const float ratio = ContrastRatio(fmt.color, Over(Shown(*back), c.behind));
    // Large text reads at 3 : 1, smaller text needs 4.5 : 1.
    EXPECT_GE(ratio, fmt.size >= 40.f ? 3.f : 4.5f) << "at size " << fmt.size;
    top->Dispose();
  }
  ui::Package::RemoveAllPackages();
}

}  // namespace
