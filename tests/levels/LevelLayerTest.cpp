// The level runtime sits below the game's screens: a solved level is an event the main scene
// hears, so no file of levels/ may reach a scene, bar or dialog header of game/, not even
// through another header. It may read the game's presenters and their plain data.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The game/ headers that levels/ may reach: presenters and the data they hand out. Add a
// header here only if it is one of those; a screen of the game listens to the level
// presenter's events instead of being called from levels/.
const std::set<std::string> kAllowedGameHeaders = {
    "game/CoreDataPresenter.h", "game/GamePresenter.h", "game/LevelPresenter.h", "game/GameAbData.h",
    "game/GameCoreConfig.h",    "game/LevelConfig.h",   "game/RedeemGameType.h",
    // The older front end's stored keys and its question source, read by its play scene.
    "game/KeySave.h", "game/FileControl.h",
};

// The name of a `#include "name"` line, or empty for any other line.
std::string QuotedInclude(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return {};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
  i = line.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || line[i] != '"') return {};
  const size_t end = line.find('"', i + 1);
  return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

// Every game/ header reached from the files of `folder` outside the allowed list, each with
// the include chain that reaches it ("levels/A.cpp -> x/B.h -> game/C.h"). Includes are
// followed through every project header they resolve to (under the root or its platform/).
std::vector<std::string> ForbiddenGameIncludes(const fs::path& root, const std::string& folder) {
  auto resolve = [&](const std::string& name) -> std::string {
    if (fs::exists(root / name)) return name;
    if (fs::exists(root / "platform" / name)) return "platform/" + name;
    return {};  // a system or third-party header
  };
  std::vector<std::string> faults;
  std::map<std::string, std::string> chainOf;  // file -> how it was reached
  std::vector<std::string> pending;
  for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string rel = fs::relative(entry.path(), root).generic_string();
    chainOf[rel] = rel;
    pending.push_back(rel);
  }
  while (!pending.empty()) {
    const std::string file = pending.back();
    pending.pop_back();
    std::ifstream in(root / file);
    std::string line;
    while (std::getline(in, line)) {
      const std::string name = QuotedInclude(line);
      if (name.empty()) continue;
      const std::string target = resolve(name);
      if (target.empty() || chainOf.count(target) != 0) continue;
      chainOf[target] = chainOf[file] + " -> " + target;
      if (target.rfind("game/", 0) == 0 && kAllowedGameHeaders.count(target) == 0) {
        faults.push_back(chainOf[target]);
        continue;
      }
      pending.push_back(target);
    }
  }
  return faults;
}

TEST(LevelLayer, NoFileOfLevelsReachesAGameScreen) {
  const fs::path root = BT_SOURCE_DIR;
  ASSERT_TRUE(fs::exists(root / "levels/GameControllers.cpp")) << "source root not found: " << root;
  const std::vector<std::string> faults = ForbiddenGameIncludes(root, "levels");
  for (const std::string& chain : faults) {
    ADD_FAILURE() << chain
                  << "\n  levels/ may include only the game's presenters and their data; a screen "
                     "reacts to the level presenter's events (Solved) instead";
  }
}

TEST(LevelLayer, TheScanFindsAScreenBehindAnotherHeader) {
  const fs::path root = fs::temp_directory_path() / ("level_layer_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "levels");
  fs::create_directories(root / "game");
  fs::create_directories(root / "framework");
  auto write = [&](const std::string& name, const std::string& text) { std::ofstream(root / name) << text; };
  write("levels/Direct.cpp", "#include \"game/LevelPresenter.h\"\n#include <vector>\n");
  write("levels/Indirect.h", "#include \"framework/Helper.h\"\n");
  write("framework/Helper.h", "  #  include \"game/Dialog_LevelReward.h\"\n");
  write("game/LevelPresenter.h", "#include \"framework/Helper.h\"\n");
  write("game/Dialog_LevelReward.h", "#include \"game/MainScene.h\"\n");
  write("game/MainScene.h", "");

  const std::vector<std::string> faults = ForbiddenGameIncludes(root, "levels");
  fs::remove_all(root);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("framework/Helper.h -> game/Dialog_LevelReward.h"), std::string::npos) << faults[0];
}

}  // namespace
