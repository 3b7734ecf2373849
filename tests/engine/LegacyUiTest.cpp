/*
 * Drives UI elements through the engine's input and checks which components and listeners are
 * told, and in what order. Handlers and listeners write to one shared list, and TakeEvents returns
 * and empties it, so a check sees only what came since the last one. The fixture supplies an event
 * system and a canvas with a raycaster. Its pointer helpers pass on one input and then run a
 * frame, while some tests call a button or an input field directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/LegacyUi.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"

namespace {

using engine::Button;
using engine::EventSystem;
using engine::GameObject;
using engine::Vector3;

// Shared by components, listeners and tests. It lives as long as the program, so the fixture has
// to clear it before each test.
std::vector<std::string>& Events() {
  static std::vector<std::string> e;
  return e;
}

class Counter : public engine::Behaviour {
 public:
  // The names under which button bindings can find these methods. Step needs an int from the
  // binding, Ok takes none.
  static void DeclareMethods(engine::MethodTable& m) { m.Add("Step", &Counter::Step).Add("Ok", &Counter::Ok); }
  void Step(int n) { Events().push_back("Step(" + std::to_string(n) + ")"); }
  void Ok() { Events().push_back("Ok"); }
};

class Dragger : public engine::Behaviour, public engine::PointerHandler {
 public:
  void OnPointerDown(const engine::PointerEventData& d) override { Record("Down", d); }
  void OnDrag(const engine::PointerEventData& d) override { Record("Drag", d); }
  void OnPointerUp(const engine::PointerEventData& d) override { Record("Up", d); }

 private:
  // Writes only the x values, cut to whole numbers, as in "Question.Drag 530,20".
  void Record(const char* what, const engine::PointerEventData& d) {
    Events().push_back(gameObject()->name() + "." + what + " " + std::to_string(int(d.position.x)) + "," +
                       std::to_string(int(d.delta.x)));
  }
};

class LegacyUiTest : public bt_test::EngineTest {
 protected:
  LegacyUiTest() {
    Events().clear();
    // Made before any other root in these tests, which makes it the current event system as long
    // as it is enabled and active.
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    raycaster = canvas->AddComponent<engine::GraphicRaycaster>();
  }
  // G is the graphic to add and must have a size. The size is spread around pos: 100 wide at x 100
  // reaches from 50 to 150. pos is a world position set after parenting, so a child with the same
  // pos as its parent lies right on top of it.
  template <class G = engine::Image>
  GameObject* Element(const char* name, GameObject* parent, Vector3 pos, engine::Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->SetParent(parent, false);
    go->transform().SetPosition(pos);
    go->AddComponent<G>()->size = size;
    return go;
  }
  // The frame is needed because input is handled while a frame runs, not in the call itself.
  void Press(float x, float y) {
    engine->GetInput().PointerDown({x, y});
    Frames(1);
  }
  void Move(float x, float y) {
    engine->GetInput().PointerMove({x, y});
    Frames(1);
  }
  void Release(float x, float y) {
    engine->GetInput().PointerUp({x, y});
    Frames(1);
  }
  // The swap leaves the shared list empty for the next check.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> out;
    out.swap(Events());
    return out;
  }

  GameObject* canvas = nullptr;
  engine::GraphicRaycaster* raycaster = nullptr;
};

TEST_F(LegacyUiTest, ClickBindingsCallMethodsByNameThenRuntimeListenersByOwner) {
  GameObject* keypad = GameObject::Create("Keypad");
  keypad->AddComponent<Counter>();
  GameObject* go = Element("Btn", canvas, {100, 100, 0}, {100, 50});
  auto* button = go->AddComponent<Button>();
  // The target is given by names, together with the int to pass: -2 for Step, nothing for Ok.
  button->persistentCalls = {{"", "Counter", "Step", -2, {}}, {"", "Counter", "Ok", std::nullopt, {}}};
  std::vector<std::string> problems;
  // Ties the name used in the bindings to the class. It comes before LinkTemplatePaths, which
  // looks up the targets starting from the keypad.
  engine::ComponentRegistry::Register<Counter>("Counter");
  button->LinkTemplatePaths(*keypad, problems);
  EXPECT_TRUE(problems.empty());
  // Only its address matters: it is the key under which the listener is added and removed.
  int owner = 0;
  button->onClick.AddListener([&] {
    Events().push_back("listener");
    button->onClick.RemoveListeners(&owner);  // removed during its own dispatch
  }, &owner);
  button->onClick.AddListener([] { Events().push_back("anonymous"); });

  button->Press();
  // Bindings run before listeners. The listener that removed itself must not make the dispatch
  // skip the one behind it, so "anonymous" is still called in this press.
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Step(-2)", "Ok", "listener", "anonymous"}));
  button->Press();
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Step(-2)", "Ok", "anonymous"}));
  button->interactable = false;
  // A button that is not interactable runs neither its bindings nor its listeners.
  button->Press();
  EXPECT_TRUE(TakeEvents().empty());

  // A binding whose target died is skipped with a warning; the rest still run.
  button->interactable = true;
  // The target has to be gone at once, as no frame runs before the next press.
  engine::DestroyImmediate(keypad);
  button->Press();
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"anonymous"}));
  ExpectLogged(engine::LogLevel::Warning, "Canvas/Btn: Button click binding Counter.Step");
}

TEST_F(LegacyUiTest, PressSelectsTheButtonAndReleaseOverItClicks) {
  GameObject* btnGo = Element("7", canvas, {100, 100, 0}, {100, 50});
  auto* button = btnGo->AddComponent<Button>();
  button->onClick.AddListener([] { Events().push_back("click"); });
  // The label covers the middle of the button, so the press lands on a graphic that has no Button
  // itself. The selection and the click must reach its parent.
  Element<engine::Text>("Label", btnGo, {100, 100, 0}, {80, 30});
  Frames(1);
  EventSystem* es = EventSystem::current();
  ASSERT_NE(es, nullptr);

  Press(110, 105);  // on the label, inside the button
  EXPECT_EQ(es->currentSelectedGameObject(), btnGo);
  // The label ends at y 115 and the button at y 125, so this release is off the label but still on
  // the button, and it counts as a click.
  Release(140, 120);
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"click"}));

  Press(110, 105);
  Release(400, 400);  // slid off: no click
  EXPECT_TRUE(TakeEvents().empty());

  Press(400, 400);  // a press on nothing clears the selection
  Release(400, 400);
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
}

TEST_F(LegacyUiTest, PointerDownDragAndUpReachTheHandlerUnderThePress) {
  GameObject* text = Element<engine::Text>("Question", canvas, {500, 500, 0}, {200, 100});
  text->AddComponent<Dragger>();
  Frames(1);
  Press(510, 500);
  Move(530, 500);
  Frames(1);  // no movement, no drag
  Move(560, 500);
  Release(560, 500);
  // The second number is the movement in x since the last event: 530 - 510 = 20, then 560 - 530 =
  // 30. Down and Up come without movement and show 0.
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Question.Down 510,0", "Question.Drag 530,20",
                                                    "Question.Drag 560,30", "Question.Up 560,0"}));
}

TEST_F(LegacyUiTest, HitTestingHonoursRaycastTargetsRaycasterAndCanvasOrder) {
  // In both x and y, Back covers 50 to 150, Front 75 to 125 and the popup further down 120 to 160.
  GameObject* back = Element("Back", canvas, {100, 100, 0}, {100, 100});
  GameObject* front = Element("Front", canvas, {100, 100, 0}, {50, 50});
  GameObject* top = GameObject::Create("TopCanvas");
  // The higher order puts everything on this canvas in front of the fixture's canvas.
  top->AddComponent<engine::Canvas>()->sortingOrder = 5;
  top->AddComponent<engine::GraphicRaycaster>();
  GameObject* popup = Element("Popup", top, {140, 140, 0}, {40, 40});
  // Names of all graphics hit at the point, front to back.
  auto names = [](engine::Vector2 p) {
    std::vector<std::string> out;
    for (auto* g : EventSystem::RaycastAll(p)) out.push_back(g->gameObject()->name());
    return out;
  };
  EXPECT_EQ(names({110, 110}), (std::vector<std::string>{"Front", "Back"}));
  // 125 is exactly the edge of Front, and an edge counts as a hit.
  EXPECT_EQ(names({125, 125}), (std::vector<std::string>{"Popup", "Front", "Back"}));
  front->GetComponent<engine::Image>()->raycastTarget = false;
  EXPECT_EQ(names({110, 110}), (std::vector<std::string>{"Back"}));
  // Without its raycaster the first canvas yields no hits, whatever lies on it.
  raycaster->SetEnabled(false);
  EXPECT_EQ(names({125, 125}), (std::vector<std::string>{"Popup"}));
  // A canvas scaled by 2 takes screen pixels at half size.
  top->GetComponent<engine::Canvas>()->scaleFactor = 2.f;
  // 280 / 2 = 140, the centre of the popup.
  EXPECT_EQ(names({280, 280}), (std::vector<std::string>{"Popup"}));
  (void)back;
  (void)popup;

  Frames(1);
  engine->GetInput().PointerMove({280, 280});
  Frames(1);
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
  // 700 / 2 = 350 is outside the popup, and the other canvas still has its raycaster off.
  engine->GetInput().PointerMove({700, 700});
  Frames(1);
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(LegacyUiTest, InputFieldTellsChangesAndTheEndOfEditing) {
  auto* field = GameObject::Create("Answer")->AddComponent<engine::InputField>();
  field->onValueChanged.AddListener([](const std::string& s) { Events().push_back("changed " + s); });
  field->onEndEdit.AddListener([](const std::string& s) { Events().push_back("end " + s); });
  field->SetTextFromUser("cat");
  // The same text again is no change, so it adds no second "changed" event.
  field->SetTextFromUser("cat");
  field->Submit();
  field->interactable = false;
  // With interactable off, neither the text changes nor a listener is called.
  field->SetTextFromUser("dog");
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"changed cat", "end cat"}));
  EXPECT_EQ(field->text, "cat");
}

// The keyboard reaches a field only once a press has selected it.
TEST_F(LegacyUiTest, ASelectedFieldTakesTypingBackspaceAndReturn) {
  GameObject* go = Element("Answer", canvas, {300, 300, 0}, {200, 60});
  auto* field = go->AddComponent<engine::InputField>();
  field->onEndEdit.AddListener([](const std::string& s) { Events().push_back("end " + s); });
  engine::Input& in = engine->GetInput();
  auto typeThenFrame = [&](const char* text) {
    in.TypeText(text);
    Frames(1);
  };
  // Down and up get a frame each, so a second Backspace is a new press and not a key still held.
  auto key = [&](const char* name) {
    in.KeyDown(name);
    Frames(1);
    in.KeyUp(name);
    Frames(1);
  };

  typeThenFrame("no");  // nothing selected yet
  EXPECT_EQ(field->text, "");
  Press(310, 300);
  Release(310, 300);
  ASSERT_EQ(EventSystem::current()->currentSelectedGameObject(), go);
  typeThenFrame("caf");
  typeThenFrame("\xc3\xa9s");  // "és": two bytes, then one
  // A hex escape takes in every hex digit that follows. The "s" ends it here; a letter from a to f
  // in its place would become part of the escape.
  EXPECT_EQ(field->text, "caf\xc3\xa9s");
  key("Backspace");
  key("Backspace");  // the two-byte character goes whole
  EXPECT_EQ(field->text, "caf");
  key("Return");
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"end caf"}));

  Press(600, 600);  // a press elsewhere ends the selection
  Release(600, 600);
  typeThenFrame("x");
  EXPECT_EQ(field->text, "caf");
}

}  // namespace

// The current event system is the first enabled one on an active object, in scene and tree
// order, whether one or several are live (the lookup takes a shortcut for a single one).
TEST_F(LegacyUiTest, CurrentIsTheFirstEnabledEventSystemOnAnActiveObject) {
  EventSystem* first = EventSystem::current();
  ASSERT_NE(first, nullptr);
  // Created after the fixture's event system, so the nested one comes second in scene order.
  GameObject* holder = GameObject::Create("Holder");
  GameObject* nested = GameObject::Create("Nested");
  nested->SetParent(holder, false);
  EventSystem* second = nested->AddComponent<EventSystem>();
  EXPECT_EQ(EventSystem::current(), first);  // two live: the first root's

  first->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), second);
  holder->SetActive(false);  // the second's parent: neither counts
  EXPECT_EQ(EventSystem::current(), nullptr);
  holder->SetActive(true);
  EXPECT_EQ(EventSystem::current(), second);

  // Enabled again first, so that it is the destruction and not the disabled state that takes it
  // out of the lookup.
  first->SetEnabled(true);
  engine::Destroy(first->gameObject());
  Frames(1);
  EXPECT_EQ(EventSystem::current(), second);  // a destroyed one no longer counts
  // Destroying the parent takes the nested event system with it, and the lookup must then give
  // null.
  engine::Destroy(holder);
  Frames(1);
  EXPECT_EQ(EventSystem::current(), nullptr);
}
