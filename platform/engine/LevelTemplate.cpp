/*
 * Builds a tree of game objects from a JSON level template, or builds nothing and logs why. A
 * registry kept per engine maps the class names used in templates to component types. Build
 * creates an inactive root, lets a Loader create objects and components below it, then resolves
 * reference fields and links bindings, and only then activates the root. The order matters,
 * because references and bindings may name objects that appear later in the document. Problems are
 * gathered through all of these passes, and a single one causes the whole tree to be destroyed.
 */
#include "engine/LevelTemplate.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/LineRenderer.h"
#include "engine/Log.h"
#include "engine/Rigidbody2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"

namespace engine {

// [SECTION] Registry

namespace {
// The live engine's registry: classes registered under one engine are unknown to the next.
struct RegistryState {
  explicit RegistryState(Engine&) {}
  std::vector<ComponentRegistry::Entry> entries;  // registration order
  bool builtInsDone = false;
};

// Needs a current engine, and so do Add and Find, which go through it.
RegistryState& Registry() { return Engine::Current().Extension<RegistryState>(); }

void RegisterBuiltIns() {
  RegistryState& r = Registry();
  if (r.builtInsDone) return;
  // Set before the classes are registered: Add and Find both call this function first, and the
  // flag makes such a nested call return at once instead of starting over.
  r.builtInsDone = true;
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
  ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
  ComponentRegistry::Register<TextMesh>("TextMesh");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<EventSystem>("EventSystem");
}
}  // namespace

// Adding the same name and type again changes nothing, while the same name for another type
// throws. Built-ins go in first, so a game class cannot take a name such as "Button". One type may
// be registered under several names.
void ComponentRegistry::Add(Entry entry) {
  RegisterBuiltIns();
  for (const Entry& e : Registry().entries) {
    if (e.name != entry.name) continue;
    if (e.type == entry.type) return;
    throw std::logic_error("ComponentRegistry: \"" + entry.name + "\" is already registered for " + e.type->name +
                           "; " + entry.type->name + " needs another name");
  }
  Registry().entries.push_back(std::move(entry));
}

// The pointer leads into a vector that a later Add may reallocate, so use it before anything else
// is registered and do not store it. An unknown name gives null.
const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
  RegisterBuiltIns();
  for (const Entry& e : Registry().entries) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// [SECTION] Loading

namespace {
constexpr std::string_view kLevelPrefix = "KorvelLevel/";

// Collects the problems of one load; each names the file, the object path and the field.
struct Loader {
  // Objects below objects: the walk recurses once per level, so a document of any depth
  // (Build takes one from anywhere) is refused past this many, far beyond any template.
  static constexpr int kMaxObjectDepth = 32;

  // Only a label that starts each message; nothing is opened by this name here.
  std::string file;
  std::vector<std::string> problems;
  // Paths in reference fields and click bindings start here and leave out the root's own name,
  // whereas the object paths in messages include it.
  GameObject* root = nullptr;
  int depth = 0;  // of the object being built, the root's is 0

  // A reference field whose target is looked up only after all objects exist. It holds the
  // component and field to set, the paths as authored, and the texts for messages.
  struct PendingRef {
    Component* component;
    const FieldInfo* field;
    std::string objectPath;
    std::string label;  // "<registered class>.<field>"
    std::vector<std::string> targets;
    // Selects setTargets over setTarget. When false, targets holds exactly one path.
    bool list = false;
  };
  std::vector<PendingRef> refs;
  // Recorded for each component added, so that Link can visit them once the tree is complete and
  // name them as the template does.
  struct Made {
    Component* component;
    std::string objectPath;
    std::string className;  // as registered
  };
  std::vector<Made> made;

  // Joins file, object path, field and reason, as in "levels/hall.json: Hall/Door: layer: 40 is
  // outside 0 to 31". An empty field is left out together with its separator.
  void Problem(const std::string& objectPath, std::string_view field, const std::string& what) {
    std::string s = file + ": " + objectPath;
    if (!field.empty()) {
      s += ": ";
      s += field;
    }
    s += ": ";
    s += what;
    problems.push_back(std::move(s));
  }

  // Turns a failed conversion into a recorded problem and returns false, so callers skip the
  // setter and the load goes on to find further problems.
  template <class T>
  bool Read(const nlohmann::ordered_json& j, const std::string& path, std::string_view key, T& out) {
    try {
      j.get_to(out);
      return true;
    } catch (const std::exception& e) {
      Problem(path, key, j.dump() + " is not valid here (" + e.what() + ")");
      return false;
    }
  }

  // Applies one JSON object to an object that already exists: layer, tag and transform first, then
  // components, then children by recursion. The caller has already read "name" and "active",
  // because it needs them to create the object; they are listed as keys here only so they are not
  // reported as unknown.
  void BuildObject(const nlohmann::ordered_json& j, GameObject* go, const std::string& path) {
    static const char* const kKeys[] = {"name",     "active", "layer",      "tag",     "position",
                                        "rotation", "scale",  "components", "children"};
    for (const auto& [key, value] : j.items()) {
      bool known = false;
      for (const char* k : kKeys) known = known || key == k;
      if (!known) Problem(path, key, "unknown object key");
    }
    if (j.contains("layer")) {
      int layer = 0;
      if (Read(j["layer"], path, "layer", layer)) {
        // Both ends are allowed. An outside value is reported and not passed on to SetLayer.
        if (layer < 0 || layer > 31)
          Problem(path, "layer", std::to_string(layer) + " is outside 0 to 31");
        else
          go->SetLayer(layer);
      }
    }
    if (j.contains("tag")) {
      std::string tag;
      if (Read(j["tag"], path, "tag", tag)) go->SetTag(tag);
    }
    Transform& t = go->transform();
    Vector3 v;
    if (j.contains("position") && Read(j["position"], path, "position", v)) t.SetLocalPosition(v);
    if (j.contains("rotation") && Read(j["rotation"], path, "rotation", v)) t.SetLocalEulerAngles(v);
    if (j.contains("scale") && Read(j["scale"], path, "scale", v)) t.SetLocalScale(v);
    if (j.contains("components")) {
      const auto& comps = j["components"];
      if (!comps.is_array()) {
        Problem(path, "components", "must be an array");
      } else {
        for (size_t i = 0; i < comps.size(); ++i) BuildComponent(comps[i], go, path, i);
      }
    }
    if (j.contains("children")) {
      const auto& kids = j["children"];
      if (!kids.is_array()) {
        Problem(path, "children", "must be an array");
        return;
      }
      // The root has depth 0, so an object at depth 31 may have children and one at depth 32 may
      // not (33 > 32). An empty "children" array is accepted at any depth. The check comes before
      // the recursion and so bounds the stack use.
      if (!kids.empty() && depth + 1 > kMaxObjectDepth) {
        Problem(path, "children", "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return;
      }
      for (const auto& kid : kids) {
        if (!kid.is_object()) {
          Problem(path, "children", "each child is an object");
          continue;
        }
        std::string name = "GameObject";
        // A name that cannot be read is reported under the parent's path, as the child has no
        // usable path yet.
        if (kid.contains("name")) Read(kid["name"], path, "children.name", name);
        GameObject* child = GameObject::Create(name);
        // Attached before its components are added, so the child already sits below the inactive
        // root and its own active flag cannot wake them early.
        child->SetParent(go, false);
        bool active = true;
        if (kid.contains("active")) Read(kid["active"], path + "/" + name, "active", active);
        child->SetActive(active);
        ++depth;
        BuildObject(kid, child, path + "/" + name);
        --depth;
      }
    }
  }

  // Adds one component and sets its values. A missing or unknown type ends the work on this
  // component; later faults are only recorded, so a single load can report several of them.
  void BuildComponent(const nlohmann::ordered_json& j, GameObject* go, const std::string& path, size_t index) {
    // Used while the class name is not yet known, e.g. "components[2]" for the third entry.
    const std::string where = "components[" + std::to_string(index) + "]";
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
      Problem(path, where, "a component is an object with a \"type\" class name");
      return;
    }
    const std::string type = j["type"].get<std::string>();
    const ComponentRegistry::Entry* entry = ComponentRegistry::Find(type);
    if (entry == nullptr) {
      Problem(path, type, "unknown component class (not registered with ComponentRegistry)");
      return;
    }
    for (const auto& [key, value] : j.items()) {
      if (key != "type" && key != "enabled" && key != "fields")
        Problem(path, type + "." + key, "unknown component key");
    }
    // Added even when an unknown key was just reported. The tree is thrown away in the end, but
    // the fields can still be checked this way.
    Component* c = entry->add(*go);
    made.push_back({c, path, type});
    if (j.contains("enabled")) {
      bool on = true;
      if (Read(j["enabled"], path, type + ".enabled", on)) {
        // Behaviours have an enabled flag of their own. Other classes may offer one as a
        // registered field named "enabled"; a class with neither gets a problem, even if the value
        // given is true.
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
          b->SetEnabled(on);
        } else if (const FieldInfo* f = entry->type->fields.Find("enabled"); f != nullptr && f->setJson) {
          f->setJson(*c, j["enabled"]);
        } else {
          Problem(path, type + ".enabled", "this class has no enabled flag");
        }
      }
    }
    if (!j.contains("fields")) return;
    const auto& fields = j["fields"];
    if (!fields.is_object()) {
      Problem(path, type + ".fields", "must be an object of field name -> value");
      return;
    }
    for (const auto& [name, value] : fields.items()) {
      const std::string label = type + "." + name;
      const FieldInfo* f = entry->type->fields.Find(name);
      if (f == nullptr) {
        Problem(path, label, "no such field");
        continue;
      }
      if (f->kind == FieldKind::Reference) {
        // An authored null leaves the reference as the component's constructor set it.
        if (value.is_null()) continue;
        if (!value.is_string()) {
          Problem(path, label, "a reference is a path inside the template (\"\" is the root), got " + value.dump());
          continue;
        }
        // Only the path is kept, because the target may be a sibling or child that has not been
        // built yet.
        refs.push_back({c, f, path, label, {value.get<std::string>()}, false});
        continue;
      }
      if (f->kind == FieldKind::ReferenceList) {
        PendingRef r{c, f, path, label, {}, true};
        // One entry that is not a string refuses the whole list. Null is refused as well, unlike
        // for a single reference, while an empty array is accepted and sets an empty list.
        bool ok = value.is_array();
        for (size_t i = 0; ok && i < value.size(); ++i) {
          ok = value[i].is_string();
          if (ok) r.targets.push_back(value[i].get<std::string>());
        }
        if (!ok) {
          Problem(path, label, "a reference list is an array of paths inside the template, got " + value.dump());
          continue;
        }
        refs.push_back(std::move(r));
        continue;
      }
      // The field exists but has no conversion from JSON, so a template cannot set it.
      if (!f->setJson) {
        Problem(path, label, f->typeName + " cannot be read from authored data");
        continue;
      }
      try {
        // The document keeps its key order in ordered_json, and this makes a plain json of the
        // value, the type that converters such as PersistentCall's from_json take. An exception
        // thrown by the conversion becomes a problem of this field, and the next field is still
        // read.
        f->setJson(*c, nlohmann::json(value));
      } catch (const std::exception& e) {
        Problem(path, label, value.dump() + " is not of type " + f->typeName + " (" + e.what() + ")");
      }
    }
  }

  // Runs after the whole tree is built, so a path may point forwards, backwards or to the
  // component's own object. An empty path means the root.
  void ResolveRefs() {
    for (const PendingRef& r : refs) {
      std::vector<Object*> picked;
      bool ok = true;
      for (size_t i = 0; i < r.targets.size(); ++i) {
        const std::string& target = r.targets[i];
        // For a list, the message names the entry too, e.g. "[1]" after the label for the second
        // path.
        const std::string label = r.list ? r.label + "[" + std::to_string(i) + "]" : r.label;
        GameObject* go = target.empty() ? root : root->FindChild(target);
        if (go == nullptr) {
          Problem(r.objectPath, label, "no object at \"" + target + "\" in the template");
          ok = false;
          continue;
        }
        // Finding the object is not enough: pick takes from it what the field's type asks for, and
        // null means that the object has no such thing.
        Object* p = r.field->pick(*go);
        if (p == nullptr) {
          Problem(r.objectPath, label, "\"" + target + "\" has no " + r.field->typeName);
          ok = false;
          continue;
        }
        picked.push_back(p);
      }
      // A field is set only when all its targets were found, so a list is not filled in part.
      if (!ok) continue;
      // picked[0] exists here: a single reference has one target, and a failed lookup would have
      // cleared ok.
      bool set = r.list ? r.field->setTargets(*r.component, picked) : r.field->setTarget(*r.component, picked[0]);
      if (!set) Problem(r.objectPath, r.label, "a target is not a " + r.field->typeName);
    }
  }

  // Lets components that hold template paths of their own, such as Button, look them up from the
  // root. It needs the finished tree and the components on it, since a binding is checked against
  // its target's components.
  void Link() {
    for (const Made& m : made) {
      auto* linked = dynamic_cast<TemplateLinked*>(m.component);
      if (linked == nullptr) continue;
      std::vector<std::string> found;
      linked->LinkTemplatePaths(*root, found);
      for (const std::string& p : found) problems.push_back(file + ": " + m.objectPath + ": " + m.className + "." + p);
    }
  }
};
}  // namespace

std::string LevelTemplates::AssetPath(std::string_view resourcePath) {
  // "KorvelLevel/A/B" becomes "levels/A/B"; a path without the prefix is used as it stands. The
  // ".json" ending is not part of the result.
  if (resourcePath.starts_with(kLevelPrefix)) {
    return "levels/" + std::string(resourcePath.substr(kLevelPrefix.size()));
  }
  return std::string(resourcePath);
}

// Reads the document and hands it to Build. Null means that nothing was built, and the reason is
// in the log.
GameObject* LevelTemplates::Instantiate(std::string_view resourcePath, GameObject* parent) {
  const std::string asset = AssetPath(resourcePath);
  // A missing or malformed file is logged by Resources.
  std::optional<nlohmann::ordered_json> doc = Engine::Current().GetResources().LoadJson(asset);
  if (!doc) {
    Log::Error("level template \"" + std::string(resourcePath) + "\" (" + asset +
               ".json) could not be read; nothing built");
    return nullptr;
  }
  return Build(*doc, asset + ".json", parent);
}

// Returns the finished root, owned by the scene tree like other objects, or null after logging the
// problems. A faulty document is an expected failure and is logged; a destroyed parent is a
// caller's mistake and throws.
GameObject* LevelTemplates::Build(const nlohmann::ordered_json& doc, std::string_view file, GameObject* parent) {
  Loader loader;
  loader.file = std::string(file);
  if (!doc.is_object()) {
    Log::Error(loader.file + ": a level template is an object (the root scene object); nothing built");
    return nullptr;
  }
  // Checked before the first object is created, so the throw leaves nothing behind.
  if (parent != nullptr && parent->destroyed()) {
    throw std::logic_error("LevelTemplates::Build(\"" + loader.file + "\"): the parent is destroyed");
  }
  std::string name = "GameObject";
  // If the name cannot be read, "GameObject" stays and serves as the root's path in messages.
  if (doc.contains("name")) loader.Read(doc["name"], name, "name", name);
  bool active = true;
  // Only remembered here and applied at the very end, as the root has to stay inactive during the
  // build.
  if (doc.contains("active")) loader.Read(doc["active"], name, "active", active);
  // Everything is built below an inactive root, so no component wakes before the whole
  // template is known to be good.
  GameObject* root = GameObject::Create(name);
  root->SetActive(false);
  if (parent != nullptr) root->SetParent(parent, false);
  loader.root = root;
  // The three passes must keep this order: objects and components, then references, then bindings.
  // The later passes also run when an earlier one found problems, so the log shows them together.
  loader.BuildObject(doc, root, name);
  loader.ResolveRefs();
  loader.Link();
  if (!loader.problems.empty()) {
    for (const std::string& p : loader.problems) Log::Error(p);
    Log::Error(loader.file + ": " + std::to_string(loader.problems.size()) + " problem(s); the template was not built");
    // Takes the half-built tree away at once, before its components were ever woken through this
    // root.
    DestroyImmediate(root);
    return nullptr;
  }
  // Components wake here, with their fields, references and bindings set. A template with
  // "active": false is returned inactive and waits for the caller to activate it.
  root->SetActive(active);
  return root;
}

}  // namespace engine
