// Every sprite, picture and UI address that the authored data names exists: level templates
// name sprites of the catalogue, packages and configuration texts name ui:// addresses, and
// packages name sound files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/SpriteCatalogue.h"
#include "support/RoadStage.h"
#include "ui/Package.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Script fields whose values are sprite names (a text or a list of texts), beside the
// "sprite" of sprite renderers and images. A new field of that kind joins this list.
const std::set<std::string> kSpriteFields = {"sprite",       "cardSprite", "_arrSprite", "_spriteWake",
                                             "_piggyBroken", "_spO",       "_spX"};

std::vector<fs::path> Files(const char* folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(fs::path(BT_ASSETS_DIR) / folder)) {
    if (e.path().extension() == ".json") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

json Read(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}

// Calls `visit(value, key)` for every text in the document, with the key it sits under
// (the enclosing key for the members of a list).
template <class F>
void EachText(const json& node, const std::string& key, F&& visit) {
  if (node.is_string()) {
    visit(node.get<std::string>(), key);
  } else if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) EachText(it.value(), it.key(), visit);
  } else if (node.is_array()) {
    for (const json& item : node) EachText(item, key, visit);
  }
}

// The sprite names a template's components give in their fields.
void SpriteNames(const json& object, std::vector<std::string>& out) {
  if (object.contains("components")) {
    for (const json& c : object["components"]) {
      if (!c.contains("fields")) continue;
      for (auto it = c["fields"].begin(); it != c["fields"].end(); ++it) {
        if (!kSpriteFields.contains(it.key())) continue;
        EachText(it.value(), it.key(), [&](const std::string& name, const std::string&) {
          if (!name.empty()) out.push_back(name);
        });
      }
    }
  }
  if (object.contains("children")) {
    for (const json& child : object["children"]) SpriteNames(child, out);
  }
}

TEST(AssetReferences, EveryTemplateSpriteIsInTheCatalogue) {
  testsupport::RoadStage game;
  engine::SpriteCatalogue& catalogue = engine::SpriteCatalogue::Current();
  int named = 0;
  for (const fs::path& file : Files("levels")) {
    std::vector<std::string> names;
    SpriteNames(Read(file), names);
    named += static_cast<int>(names.size());
    for (const std::string& name : names) {
      EXPECT_NE(catalogue.Find(name), nullptr) << file.filename() << " names the sprite \"" << name << "\"";
    }
  }
  EXPECT_GT(named, 100) << "the walk found the templates' sprites";
}

TEST(AssetReferences, EveryUiAddressOfPackagesTemplatesAndConfigurationExists) {
  testsupport::RoadStage game;
  // Loading checks the references inside each package; the addresses checked below may
  // cross packages.
  for (const fs::path& file : Files("ui")) {
    ASSERT_NO_THROW(ui::Package::AddPackage("ui/" + file.stem().string())) << file.filename();
  }
  int named = 0;
  for (const char* folder : {"ui", "levels", "config"}) {
    for (const fs::path& file : Files(folder)) {
      EachText(Read(file), "", [&](const std::string& text, const std::string& key) {
        if (!text.starts_with("ui://")) return;
        ++named;
        EXPECT_NE(ui::Package::GetItemByURL(text), nullptr)
            << folder << "/" << file.filename().string() << ", \"" << key << "\": " << text;
      });
    }
  }
  EXPECT_GT(named, 0) << "the walk found the addresses";
}

TEST(AssetReferences, EverySoundFileOfThePackagesExists) {
  for (const fs::path& file : Files("ui")) {
    const json package = Read(file);
    if (!package.contains("sounds")) continue;
    for (const json& sound : package["sounds"]) {
      const std::string name = sound.value("file", "");
      EXPECT_TRUE(fs::is_regular_file(fs::path(BT_ASSETS_DIR) / name)) << file.filename().string() << ": " << name;
    }
  }
}

}  // namespace
