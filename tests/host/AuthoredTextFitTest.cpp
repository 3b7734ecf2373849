// Every authored text, in every language of the table, laid out with the fonts it is drawn
// with: none may run out of its box or off the screen. A text that breaks this is fixed by
// authoring (a shrink setting, a larger box), a translation only when it is plainly too long.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/FontMeasurer.h"
#include "host/Fonts.h"
#include "support/TextOverflow.h"
#include "ui/UI.h"

namespace {

namespace fs = std::filesystem;
using Table = std::map<std::string, std::map<std::string, std::string>>;  // key -> language -> text

constexpr float kScreenWidth = 1080.f;
constexpr float kSlack = 1.f;  // rounding of sizes to whole units

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

Table LanguageTable() {
  Table table;
  for (const auto& row : ReadJson(fs::path(BT_ASSETS_DIR) / "config" / "language_config.json")) {
    for (const auto& [lang, text] : row.items()) {
      if (lang != "textKey") table[row.at("textKey").get<std::string>()][lang] = text.get<std::string>();
    }
  }
  return table;
}

// Texts a field of a package is given while the game runs: the key's prefix and the field.
struct RuntimeText {
  const char* field;
  const char* prefix;
};
const RuntimeText kRuntimeTexts[] = {{"text_Question", "KorvelQuestion_"}, {"textTip", "KorvelTip_"}};

// What is wrong with the field's layout, or "".
std::string Overflow(const ui::TextField& t, const ui::Object& top) {
  std::string what = testsupport::BoxOverflow(t, kSlack);
  if (!what.empty()) return what;
  const float w = t.width();
  // The drawn text, where the field's alignment puts it, in the component's frame.
  float left = 0.f;
  if (t.align() == ui::AlignType::Center) left = (w - t.textWidth()) / 2.f;
  if (t.align() == ui::AlignType::Right) left = w - t.textWidth();
  const ui::Vec2 a = t.LocalToGlobal({left, 0.f}), b = t.LocalToGlobal({left + t.textWidth(), 0.f});
  const ui::Vec2 origin = top.LocalToGlobal({0.f, 0.f});
  const float x0 = std::min(a.x, b.x) - origin.x, x1 = std::max(a.x, b.x) - origin.x;
  // Dialogs and bars narrower than the screen stand in its middle.
  const float margin = std::max(0.f, (kScreenWidth - top.width()) / 2.f);
  if (x0 < -margin - kSlack || x1 > top.width() + margin + kSlack) what = "off the screen";
  return what;
}

using testsupport::ForEachText;

struct Fit : ::testing::Test {
  void SetUp() override {
    if (!fonts->available()) GTEST_SKIP() << "no font installed: the layout on screen is the stand-in's";
    ui::StageOptions options;
    options.assetsRoot = BT_ASSETS_DIR;
    stage = std::make_unique<ui::Stage>(options);
    stage->SetTextMeasurer(std::make_shared<host::FontMeasurer>(fonts));
  }
  void TearDown() override {
    if (stage != nullptr) ui::Package::RemoveAllPackages();
    stage.reset();
  }
  std::shared_ptr<host::Fonts> fonts = std::make_shared<host::Fonts>();
  std::unique_ptr<ui::Stage> stage;
  Table table = LanguageTable();
};

TEST_F(Fit, EveryPackageTextFitsItsBoxInEveryLanguage) {
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(BT_ASSETS_DIR) / "ui")) {
    if (entry.path().extension() != ".json") continue;
    ui::Package* pkg = ui::Package::AddPackage("ui/" + entry.path().stem().string());
    for (const auto& item : pkg->items()) {
      if (item->type != ui::PackageItemType::Component) continue;
      ui::Object* top = ui::Package::CreateObjectFromURL(item->url);
      ForEachText(top, [&](ui::TextField& t) {
        std::vector<std::pair<std::string, std::string>> keys;  // shown key, its language rows
        if (table.count(t.text()) != 0) keys.emplace_back(t.text(), t.text());
        for (const RuntimeText& r : kRuntimeTexts) {
          if (t.name() != r.field) continue;
          for (const auto& [key, texts] : table) {
            if (key.rfind(r.prefix, 0) == 0 && texts.begin()->second.rfind("ui", 0) != 0) keys.emplace_back(key, key);
          }
        }
        for (const auto& [key, row] : keys) {
          for (const auto& [lang, text] : table.at(row)) {
            if (text.empty()) continue;
            t.SetText(text);
            const std::string what = Overflow(t, *top);
            EXPECT_EQ(what, "") << item->url << " " << t.name() << " (" << key << ", " << lang << "): \"" << text
                                << "\" is " << t.textWidth() << " x " << t.textHeight() << " at size "
                                << t.shownFontSize() << " in " << t.width() << " x " << t.height();
            ++checked;
          }
        }
      });
      top->Dispose();
    }
  }
  EXPECT_GT(checked, 100);
}

// The in-level overlay shows the question as a scene text, wrapped at its box and shrunk as
// its template asks; every template's question fits it in every language.
TEST_F(Fit, EveryTemplateQuestionFitsTheOverlayInEveryLanguage) {
  const nlohmann::json overlay = ReadJson(fs::path(BT_ASSETS_DIR) / "levels" / "LevelOverlay.json");
  const nlohmann::json* fields = nullptr;
  std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& node) {
    if (node.value("name", "") == "TxtQuestion") {
      for (const auto& c : node.at("components")) {
        if (c.value("type", "") == "Text") fields = &c.at("fields");
      }
    }
    if (node.contains("children"))
      for (const auto& child : node.at("children")) find(child);
  };
  find(overlay);
  ASSERT_NE(fields, nullptr) << "LevelOverlay.json has no TxtQuestion text";
  ui::TextFormat fmt;
  fmt.size = fields->at("fontSize").get<float>();
  fmt.lineSpacing = 0.f;  // scene texts set their lines a font size apart
  const float w = fields->at("size")[0].get<float>(), h = fields->at("size")[1].get<float>();
  const bool shrink = fields->value("autoSize", "") == "shrink";

  int checked = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(BT_ASSETS_DIR) / "levels")) {
    const std::string stem = entry.path().stem().string();
    if (stem.rfind("KorvelLevel_", 0) != 0) continue;
    const std::string key = "KorvelQuestion_" + stem.substr(std::string("KorvelLevel_").size());
    ASSERT_EQ(table.count(key), 1u) << stem << " has no question in the language table";
    for (const auto& [lang, text] : table.at(key)) {
      const std::u32string chars = ui::DecodeUtf8(text);
      ui::TextMeasure::Fitted fit;
      if (shrink) {
        fit = ui::TextMeasure::Fit(chars, fmt, w, h, true);
      } else {
        fit.layout = ui::TextMeasure::Measure(chars, fmt, w);
        fit.size = fmt.size;
      }
      EXPECT_LE(fit.layout.width, w + kSlack) << key << " (" << lang << "): \"" << text << "\"";
      EXPECT_LE(fit.layout.height, h + kSlack) << key << " (" << lang << "): \"" << text << "\" in "
                                               << fit.layout.lines.size() << " lines at size " << fit.size;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
