// Level templates (engine::LevelTemplates::Build, reading the text as Instantiate does
// through Resources::LoadJson): any text either builds a tree or logs its problems and
// builds nothing. The tree is built below an
// inactive parent, so no level script wakes: what is tried is the loader's checking of
// classes, fields, values and reference paths against the game's registered level classes.
#include "engine/LevelTemplate.h"

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonDepth.h"
#include "framework/Session.h"
#include "levels/LevelClasses.h"
#include "ui/Stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (engine::JsonNestsTooDeep(fuzz::Text(data, size))) return 0;  // refused by LoadJson
  nlohmann::ordered_json doc;
  try {
    doc = nlohmann::ordered_json::parse(fuzz::Text(data, size));
  } catch (const nlohmann::ordered_json::exception&) {  // as LoadJson
    return 0;
  }
  Orvane::Session session;
  engine::EngineOptions options;
  options.assetsDir = BT_ASSETS_DIR;
  engine::Engine engine(std::move(options));
  ui::Stage stage;
  RegisterLevelClasses();
  engine::GameObject* holder = engine::GameObject::Create("FuzzHolder");
  holder->SetActive(false);
  engine::LevelTemplates::Build(doc, "fuzz.json", holder);
  engine::DestroyImmediate(holder);
  return 0;
}
