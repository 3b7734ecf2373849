#pragma once

// Level templates: trees of scene objects authored as JSON (format in
// docs/level-templates.md), built into the active scene by resource path.
//
//   engine::GameObject* level = engine::LevelTemplates::Instantiate("KorvelLevel/KorvelLevel_3");
//
// Loading validates everything before anything wakes: every component class must be
// registered (ComponentRegistry), every field must exist in its class's field table and
// hold a value of its type, every reference path must name an object of the template (with
// the referenced component). Each problem is logged as an error naming the file, the object
// path and the field; a template with any problem builds nothing (what was made is destroyed
// before any Awake ran) and yields nullptr.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace engine {

class Component;
class GameObject;

// Component classes that templates can name. The engine's own classes are registered
// under their short names ("SpriteRenderer", "BoxCollider2D", "Button" ...); the game
// registers its classes at start-up. The registry belongs to the live engine (each engine
// starts with the built-in classes only); without an engine, calls throw std::logic_error.
class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    const ComponentType* type = nullptr;
    Component* (*add)(GameObject&) = nullptr;
  };

  // Registering the same class under the same name again does nothing; a name already taken
  // by another class throws std::logic_error.
  template <class T>
  static void Register(std::string name) {
    Add(Entry{std::move(name), &TypeOf<T>(), [](GameObject& go) -> Component* { return go.AddComponent<T>(); }});
  }
  static const Entry* Find(std::string_view name);

 private:
  static void Add(Entry entry);
};

// Parts of a component that hold template paths the field table cannot express (a button's
// click bindings). The loader calls Link once the whole tree exists; each problem is pushed
// as "<field>: <message>" and fails the load.
class TemplateLinked {
 public:
  virtual ~TemplateLinked() = default;
  virtual void LinkTemplatePaths(GameObject& root, std::vector<std::string>& problems) = 0;
};

class LevelTemplates {
 public:
  // "KorvelLevel/<name>" is the file assets/levels/<name>.json; any other path is looked up
  // as given. The tree becomes a root of the active scene, or the last child of `parent`
  // keeping its authored local values. Returns nullptr (with the errors logged) when the
  // file is missing or invalid.
  static GameObject* Instantiate(std::string_view resourcePath, GameObject* parent = nullptr);
  // Builds from a parsed document; `file` names it in messages.
  static GameObject* Build(const nlohmann::ordered_json& doc, std::string_view file, GameObject* parent = nullptr);
  // The asset path a resource path maps to ("KorvelLevel/X" -> "levels/X").
  static std::string AssetPath(std::string_view resourcePath);
};

}  // namespace engine
