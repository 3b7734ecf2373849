/*
 * Builds object trees from JSON level templates and checks components, field values, references
 * given as paths and button bindings. One test loads a template from the test data, others pass
 * documents made in code to Build. The failure cases each change one spot in a small valid
 * document and expect a null result, an error that says where the problem is, and nothing left in
 * the scene. TemplateProbe is the component the templates name, and its static counter shows
 * whether anything woke.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Collider2D.h"
#include "engine/LegacyUi.h"
#include "engine/LevelTemplate.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::LevelTemplates;
using nlohmann::ordered_json;

class TemplateProbe : public engine::Behaviour {
 public:
  // target and apple are both given as a path to an object; for apple the SpriteRenderer on that
  // object is stored. holes takes an array of such paths.
  static void DeclareFields(engine::FieldTable& f) {
    f.Value("speed", &TemplateProbe::speed)
        .Value("label", &TemplateProbe::label)
        .Ref("target", &TemplateProbe::target)
        .Ref("apple", &TemplateProbe::apple)
        .Refs("holes", &TemplateProbe::holes);
  }
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("Add", &TemplateProbe::Add).Add("Reset", &TemplateProbe::Reset);
  }
  // Static, so it can be read when a failed build has left no instance to ask. The fixture sets it
  // back to 0 before each test.
  static inline int awakes = 0;
  static inline bool sawTargetAtAwake = false;

  float speed = 0.f;
  std::string label;
  engine::Ref<GameObject> target;
  engine::Ref<engine::SpriteRenderer> apple;
  std::vector<engine::Ref<GameObject>> holes;
  std::vector<std::string> calls;

  void Awake() override {
    ++awakes;
    // True only if the reference was already set when the component woke.
    sawTargetAtAwake = target.alive();
  }
  void Add(int n) { calls.push_back("Add(" + std::to_string(n) + ")"); }
  void Reset() { calls.push_back("Reset"); }
};

class LevelTemplateTest : public bt_test::EngineTest {
 protected:
  LevelTemplateTest() {
    TemplateProbe::awakes = 0;
    // The base class has already made an engine. It is destroyed first, because assigning the new
    // one directly would have both alive at the same time.
    engine.reset();
    auto options = Options();
    options.assetsDir = BT_SOURCE_DIR "/tests/engine/data";
    engine = std::make_unique<engine::Engine>(options);
    // Templates refer to the class by this string, and the last test relies on the name being
    // taken.
    engine::ComponentRegistry::Register<TemplateProbe>("TemplateProbe");
  }
  // The root's target is the path "A/B", resolved from the root itself. B carries a collider, so a
  // build that leaves something behind would show in the physics count. It returns a new document
  // on each call, which the caller is free to change.
  static ordered_json Good() {
    return ordered_json::parse(R"({
      "name": "Lv",
      "components": [{"type": "TemplateProbe", "fields": {"target": "A/B"}}],
      "children": [{"name": "A", "children": [{"name": "B",
        "components": [{"type": "BoxCollider2D"}]}]}]
    })");
  }
};

TEST_F(LevelTemplateTest, BuildsTheTreeWithFieldsAndReferencesBeforeAnythingWakes) {
  GameObject* parent = GameObject::Create("LevelRoot");
  GameObject* level = LevelTemplates::Instantiate("KorvelLevel/KorvelLevel_test", parent);
  ASSERT_NE(level, nullptr);
  // The object takes its name from the template, and no "(Clone)" is added.
  EXPECT_EQ(level->path(), "LevelRoot/KorvelLevel_test");
  auto* probe = level->GetComponent<TemplateProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(TemplateProbe::awakes, 1);
  EXPECT_TRUE(TemplateProbe::sawTargetAtAwake);
  EXPECT_EQ(probe->speed, 2.5f);
  EXPECT_EQ(probe->label, "board");

  GameObject* apple = level->FindChild("Board/Apple");
  ASSERT_NE(apple, nullptr);
  EXPECT_EQ(probe->target.get(), apple);
  EXPECT_EQ(probe->apple.get(), apple->GetComponent<engine::SpriteRenderer>());
  EXPECT_EQ(apple->layer(), 5);
  EXPECT_EQ(apple->transform().position(), (engine::Vector3{1, 1, 0}));
  EXPECT_NEAR(apple->transform().localEulerAngles().z, 90.f, 1e-3f);
  EXPECT_EQ(probe->apple->sortingOrder, 3);
  EXPECT_EQ(probe->apple->color, (engine::Color{1, 0, 0, 0.5f}));
  auto* box = apple->GetComponent<engine::BoxCollider2D>();
  EXPECT_TRUE(box->isTrigger);
  // The query finds the collider although no frame has run since the build. The point lies 0.7 to
  // the right of the apple at (1, 1).
  EXPECT_EQ(engine::Physics2D::OverlapPoint({1.7f, 1.f}, engine::Physics2D::kAllLayers), box);

  // The button's bindings call the probe's methods by name, the int one with its argument.
  auto* button = level->FindChild("Canvas/BtnPlus")->GetComponent<engine::Button>();
  button->Press();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Add(3)", "Reset"}));

  // A list of references, kept in order; a copy's list points into the copy.
  GameObject* board = level->FindChild("Board");
  ASSERT_EQ(probe->holes.size(), 2u);
  EXPECT_EQ(probe->holes[0].get(), apple);
  // The second entry is the parent of the first; entries may lie anywhere in the tree.
  EXPECT_EQ(probe->holes[1].get(), board);
  GameObject* copy = engine::Instantiate(*level);
  auto* copied = copy->GetComponent<TemplateProbe>();
  ASSERT_EQ(copied->holes.size(), 2u);
  EXPECT_EQ(copied->holes[0].get(), copy->FindChild("Board/Apple"));
  EXPECT_EQ(copied->holes[1].get(), copy->FindChild("Board"));
}

TEST_F(LevelTemplateTest, EachProblemNamesFileObjectPathAndFieldAndNothingIsLeft) {
  struct Case {
    const char* name;
    const char* patchPointer;  // JSON pointer to replace in the good template
    const char* value;
    // Part of the logged message. It usually gives the file, the object's path, the component with
    // its field, and then the problem, as in "levels/Bad.json: Lv/A/B: BoxCollider2D.sise: no such
    // field".
    const char* expected;
  } cases[] = {
      {"unknown class", "/children/0/children/0/components/0/type", R"("NoSuchThing")",
       "levels/Bad.json: Lv/A/B: NoSuchThing: unknown component class"},
      {"unknown field", "/children/0/children/0/components/0/fields", R"({"sise": [1, 1]})",
       "levels/Bad.json: Lv/A/B: BoxCollider2D.sise: no such field"},
      {"bad value", "/children/0/children/0/components/0/fields", R"({"size": "wide"})",
       "levels/Bad.json: Lv/A/B: BoxCollider2D.size: \"wide\" is not of type engine::Vector2"},
      {"path that does not resolve", "/components/0/fields/target", R"("A/C")",
       "levels/Bad.json: Lv: TemplateProbe.target: no object at \"A/C\""},
      {"path to an object without the component", "/components/0/fields", R"({"apple": "A"})",
       "levels/Bad.json: Lv: TemplateProbe.apple: \"A\" has no engine::SpriteRenderer"},
      {"reference that is not a path", "/components/0/fields/target", "3",
       "levels/Bad.json: Lv: TemplateProbe.target: a reference is a path"},
      {"list entry that does not resolve", "/components/0/fields/holes", R"(["A", "A/X"])",
       "levels/Bad.json: Lv: TemplateProbe.holes[1]: no object at \"A/X\""},
      {"list that is not of paths", "/components/0/fields/holes", R"("A")",
       "levels/Bad.json: Lv: TemplateProbe.holes: a reference list is an array of paths"},
      {"unknown object key", "/children/0/colour", "1", "levels/Bad.json: Lv/A: colour: unknown object key"},
      {"layer out of range", "/children/0/layer", "40", "levels/Bad.json: Lv/A: layer: 40 is outside"},
      {"binding to a missing method", "/children/0/components",
       R"([{"type": "Button", "fields": {"onClick": [{"component": "TemplateProbe", "method": "Fire"}]}}])",
       "levels/Bad.json: Lv/A: Button.onClick[0]: TemplateProbe registers no method \"Fire\""},
      {"binding without its int", "/children/0/components",
       R"([{"type": "Button", "fields": {"onClick": [{"component": "TemplateProbe", "method": "Add"}]}}])",
       "TemplateProbe.Add takes an int argument, but none is given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ordered_json doc = Good();
    // Writing through a JSON pointer replaces a value or adds a key that is not there. Good() has
    // no "layer" on A, for example, so that row adds one. A row that sets "/components/0/fields"
    // replaces the whole object, and the root's target goes with it.
    doc[ordered_json::json_pointer(c.patchPointer)] = ordered_json::parse(c.value);
    // Counted anew for each row, so the check below compares only against the state just before
    // this build.
    const int roots = engine->Scenes().activeScene().rootCount();
    EXPECT_EQ(LevelTemplates::Build(doc, "levels/Bad.json"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.expected)) << "expected: " << c.expected;
    ExpectLogged(engine::LogLevel::Error, "levels/Bad.json: ");
    EXPECT_EQ(engine->Scenes().activeScene().rootCount(), roots);
    // In the rows that break only A or B the root's probe has no error of its own, yet it must not
    // wake either.
    EXPECT_EQ(TemplateProbe::awakes, 0);
    EXPECT_EQ(engine::Physics2D::Current().colliderCount(), 0u);
  }
  // The unpatched template builds.
  EXPECT_NE(LevelTemplates::Build(Good(), "levels/Good.json"), nullptr);
  // The count is still the total since the test began, so 1 means that only this last build woke a
  // probe.
  EXPECT_EQ(TemplateProbe::awakes, 1);
}

// The loader recurses once per level of objects, whatever document it is given.
TEST_F(LevelTemplateTest, ObjectsNestedPastTheLimitBuildNothing) {
  // Makes a root with the given number of objects nested below it, each the single child of the
  // one above.
  auto chain = [](int levels) {
    ordered_json doc = {{"name", "Lv"}};
    ordered_json* at = &doc;
    for (int i = 0; i < levels; ++i) {
      (*at)["children"] = ordered_json::array({{{"name", "C"}}});
      // The pointer stays valid because later steps only add to the object it points at, never to
      // the arrays that hold it.
      at = &(*at)["children"][0];
    }
    return doc;
  };
  // 32 objects below the root is the deepest chain that builds; one more is refused as a whole,
  // not cut short.
  EXPECT_NE(LevelTemplates::Build(chain(32), "levels/Deep.json"), nullptr);
  EXPECT_EQ(LevelTemplates::Build(chain(33), "levels/Deep.json"), nullptr);
  // The path in the message is long, so only its start is compared.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "levels/Deep.json: Lv/C/C/C"));
  ExpectLogged(engine::LogLevel::Error, "children: objects nest deeper than 32 levels");
}

TEST_F(LevelTemplateTest, AMissingTemplateYieldsNothing) {
  EXPECT_EQ(LevelTemplates::Instantiate("KorvelLevel/KorvelLevel_404"), nullptr);
  // The message gives both the name asked for and the file it was looked up as.
  ExpectLogged(engine::LogLevel::Error, "\"KorvelLevel/KorvelLevel_404\" (levels/KorvelLevel_404.json)");
  // The folder in the template name is replaced by "levels", and the last part is kept.
  EXPECT_EQ(LevelTemplates::AssetPath("KorvelLevel/KorvelLevel_7"), "levels/KorvelLevel_7");
  // The fixture has registered TemplateProbe under this name, and a different class can't take it
  // over.
  EXPECT_THROW(engine::ComponentRegistry::Register<engine::Text>("TemplateProbe"), std::logic_error);
}

}  // namespace
