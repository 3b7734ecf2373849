/*
 * Turns the primary pointer and keyboard of a frame into hits, pointer events, button clicks and
 * text edits on the in-level canvases. EventSystem::Update drives it: typing goes to the selected
 * field, RaycastAll maps the screen point into canvas space and ranks the elements under it, and
 * walks up the hierarchy from the top one find the handler, button and field concerned. Press,
 * drag and release share state kept between frames, so a release acts on what the press found.
 * Button bindings are resolved once by LinkTemplatePaths while a template loads, and Press relies
 * on that result. Handlers and listeners may destroy or change objects, which is why references
 * are checked again between calls.
 */
#include "engine/LegacyUi.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

// [SECTION] Canvas and elements

std::optional<Vector2> Canvas::ScreenToCanvas(Vector2 screen) const {
  // A world-space canvas takes its point from a camera and ignores the scale factor. The result is
  // empty only when there is neither a camera of its own nor a main one, and RaycastAll then skips
  // the canvas.
  if (renderMode == RenderMode::WorldSpace) {
    Camera* cam = worldCamera.get();
    if (cam == nullptr) cam = Camera::main();
    if (cam == nullptr) return std::nullopt;
    return Vector2(cam->ScreenToWorldPoint({screen.x, screen.y, 0.f}));
  }
  // With a factor of 1.5, screen point (600, 300) becomes canvas point (400, 200).
  return screen / ScaleFactor();
}

float Canvas::ScaleFactor() const {
  if (referenceResolution.x > 0.f && referenceResolution.y > 0.f) {
    // The smaller ratio wins, so the whole reference rectangle fits on the screen. A reference of
    // 800x600 on a 1600x900 screen gives min(2, 1.5) = 1.5, and the canvas is then about 1067x600
    // units.
    return std::min(static_cast<float>(Screen::width()) / referenceResolution.x,
                    static_cast<float>(Screen::height()) / referenceResolution.y);
  }
  // Zero, negative, NaN and infinite authored values fall back to 1, since ScreenToCanvas divides
  // by the result.
  return scaleFactor > 0.f && std::isfinite(scaleFactor) ? scaleFactor : 1.f;
}

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

// Tests an axis-aligned rectangle centred on the element's position, edges included; rotation
// plays no part. The absolute value keeps mirrored elements hittable: size 100x40 at scale (-2, 1)
// centred on (300, 200) covers x 200 to 400 and y 180 to 220.
bool Graphic::ContainsCanvasPoint(Vector2 p) const {
  const Transform& t = *transform();
  const Vector3 scale = t.lossyScale();
  const Vector3 c = t.position();
  const float hw = std::fabs(size.x * scale.x) * 0.5f, hh = std::fabs(size.y * scale.y) * 0.5f;
  return p.x >= c.x - hw && p.x <= c.x + hw && p.y >= c.y - hh && p.y <= c.y + hh;
}

// [SECTION] Button

void from_json(const nlohmann::json& j, PersistentCall& c) {
  if (!j.is_object()) throw std::invalid_argument("a click binding is {target, component, method[, int]}");
  // Filled as a local and moved out at the end, so a throw on the way leaves the caller's binding
  // unchanged.
  PersistentCall r;
  r.target = j.value("target", std::string());
  // Unlike "target", which defaults to the template's root, the class and method are required:
  // at() throws when the key is absent.
  r.component = j.at("component").get<std::string>();
  r.method = j.at("method").get<std::string>();
  // The mere presence of "int" decides which form of the method is called later, so a given 0
  // differs from no argument.
  if (j.contains("int")) r.argument = j.at("int").get<int>();
  // A misspelt key is refused instead of ignored; otherwise "Int" would quietly turn into a
  // binding without an argument.
  for (const auto& [key, value] : j.items()) {
    if (key != "target" && key != "component" && key != "method" && key != "int") {
      throw std::invalid_argument("unknown click binding key \"" + key + "\"");
    }
  }
  c = std::move(r);
}

namespace {
// Matches the exact registered class by the address of its ComponentType, so a component of a
// derived class with its own type is passed over. Destroyed components are skipped, and the first
// match in component order wins.
Behaviour* FindBehaviourOfType(GameObject& go, const ComponentType* type) {
  for (int i = 0; i < go.componentCount(); ++i) {
    Component* c = go.componentAt(i);
    if (c->destroyed() || &c->type() != type) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b;
  }
  return nullptr;
}
}  // namespace

// Checks run from object to class to component to method to argument, as each needs the one
// before. A failed binding is reported and the loop goes on, so one load lists the faults of all
// bindings.
void Button::LinkTemplatePaths(GameObject& root, std::vector<std::string>& problems) {
  for (size_t i = 0; i < persistentCalls.size(); ++i) {
    PersistentCall& call = persistentCalls[i];
    const std::string field = "onClick[" + std::to_string(i) + "]: ";
    GameObject* target = call.target.empty() ? &root : root.FindChild(call.target);
    if (target == nullptr) {
      problems.push_back(field + "no object at \"" + call.target + "\" in the template");
      continue;
    }
    const ComponentRegistry::Entry* entry = ComponentRegistry::Find(call.component);
    if (entry == nullptr) {
      problems.push_back(field + "unknown component class \"" + call.component + "\"");
      continue;
    }
    if (FindBehaviourOfType(*target, entry->type) == nullptr) {
      problems.push_back(field + "\"" + call.target + "\" has no " + call.component);
      continue;
    }
    const MethodInfo* m = entry->type->methods.Find(call.method);
    if (m == nullptr) {
      problems.push_back(field + call.component + " registers no method \"" + call.method + "\"");
      continue;
    }
    // A method entry holds a plain form, an int form, or both, and the binding's argument selects
    // which must exist. A binding with "int": 4 needs callInt; one without needs call.
    if (call.argument.has_value() ? !m->callInt : !m->call) {
      problems.push_back(field + call.component + "." + call.method +
                         (call.argument ? " takes no argument, but an int is given"
                                        : " takes an int argument, but none is given"));
      continue;
    }
    // Reached only when the whole chain was found. Press works from this reference and uses the
    // path only in its warning.
    call.resolved = target;
  }
}

void Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return;
  // Copied: a bound method may change this button's bindings.
  std::vector<PersistentCall> calls = persistentCalls;
  for (const PersistentCall& call : calls) {
    // The component is looked up again on each press, because it may have been removed since
    // linking while its object lives on.
    GameObject* target = call.resolved.get();
    const ComponentRegistry::Entry* entry = ComponentRegistry::Find(call.component);
    Behaviour* b = target != nullptr && entry != nullptr ? FindBehaviourOfType(*target, entry->type) : nullptr;
    const MethodInfo* m = b != nullptr ? entry->type->methods.Find(call.method) : nullptr;
    // A missing object, class, component or method has left m null by now, so this one test covers
    // them all. The argument test is the same as in LinkTemplatePaths.
    if (m == nullptr || (call.argument ? !m->callInt : !m->call)) {
      Log::Warning(gameObject()->path() + ": Button click binding " + call.component + "." + call.method +
                   " on \"" + call.target + "\" has no live target; skipped");
      continue;
    }
    if (call.argument) {
      int arg = *call.argument;
      detail::Guarded(*b, call.method + "(" + std::to_string(arg) + ")", [&] { m->callInt(*b, arg); });
    } else {
      detail::Guarded(*b, call.method, [&] { m->call(*b); });
    }
  }
  // A binding may have destroyed this button, in which case its runtime listeners are not called.
  if (destroyed()) return;
  detail::Guarded(*this, "onClick", [this] { onClick.Invoke(); });
}

// [SECTION] Input field

void InputField::SetTextFromUser(std::string value) {
  // Setting the same text again is not a change, so onValueChanged stays silent. This also ends a
  // loop in which a listener writes the same value back.
  if (!interactable || value == text) return;
  text = std::move(value);
  // Listeners receive a reference, and one of them may assign to text. The copy gives them all the
  // value that this edit produced.
  std::string copy = text;
  onValueChanged.Invoke(copy);
}

void InputField::Submit() {
  std::string copy = text;
  onEndEdit.Invoke(copy);
}

// Typed characters are added before Backspace is applied: with "ab" in the field, "c" and
// Backspace in one frame leave "ab". The frame's edit is made as a single change, so
// onValueChanged runs at most once here.
void InputField::Type(const Input& in) {
  if (!interactable) return;
  std::string value = text + in.InputString();
  if (in.GetKeyDown("Backspace") && !value.empty()) {
    // One character back: drop the UTF-8 continuation bytes with their lead byte.
    size_t end = value.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    // For a text ending in "é" (bytes C3 A9), the loop steps back from A9 to C3 and both bytes go.
    // Erasing only the last byte would leave broken UTF-8.
    value.erase(end);
  }
  SetTextFromUser(std::move(value));
  // Submitting comes after the edit, so onEndEdit sees this frame's characters. It also runs when
  // the text did not change.
  if (in.GetKeyDown("Return") || in.GetKeyDown("Keypad Enter")) Submit();
}

// [SECTION] Hit testing

namespace {
// One element under the point with its sort keys. canvasIndex is the canvas's place in the
// collected list and separates canvases that share a sortingOrder.
struct Hit {
  Graphic* graphic;
  int sortingOrder;
  size_t canvasIndex;
  size_t order;  // hierarchy order within the canvas
};

// Walks parents before children, so a higher order means drawn later. An inactive object cuts off
// its whole subtree.
void CollectGraphics(GameObject* go, Canvas* canvas, Vector2 p, size_t canvasIndex, size_t& order,
                     std::vector<Hit>& out) {
  if (!go->activeInHierarchy()) return;
  for (Graphic* g : go->GetComponents<Graphic>()) {
    // Counted for missed elements too; only the relative order matters to the sort.
    ++order;
    if (g->isActiveAndEnabled() && g->raycastTarget && g->ContainsCanvasPoint(p)) {
      out.push_back({g, canvas->sortingOrder, canvasIndex, order});
    }
  }
  for (GameObject* child : go->children()) {
    // A nested canvas tests its own elements.
    if (child->GetComponent<Canvas>() != nullptr) continue;
    CollectGraphics(child, canvas, p, canvasIndex, order, out);
  }
}

// A disabled canvas is left out, but the walk still goes below it, so an enabled canvas nested
// there is collected in its own right.
void CollectCanvases(GameObject* go, std::vector<Canvas*>& out) {
  if (!go->activeInHierarchy()) return;
  if (Canvas* c = go->GetComponent<Canvas>(); c != nullptr && c->isActiveAndEnabled()) out.push_back(c);
  for (GameObject* child : go->children()) CollectCanvases(child, out);
}

// Starts at go itself and accepts null, giving null back; Update relies on this when the pointer
// hits nothing.
template <class F>
GameObject* FirstUpwards(GameObject* go, F&& pred) {
  for (GameObject* g = go; g != nullptr; g = g->parent()) {
    if (pred(*g)) return g;
  }
  return nullptr;
}

// Returns Refs and not raw pointers, because a handler that runs may destroy one further down the
// list.
std::vector<Ref<Behaviour>> PointerHandlers(GameObject& go) {
  std::vector<Ref<Behaviour>> out;
  for (Behaviour* b : go.GetComponents<Behaviour>()) {
    if (b->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(b) != nullptr) out.emplace_back(b);
  }
  return out;
}

template <class F>
void SendPointer(GameObject* go, const char* call, F&& fn) {
  if (go == nullptr) return;
  for (const Ref<Behaviour>& ref : PointerHandlers(*go)) {
    Behaviour* b = ref.get();
    // An earlier handler in this loop may have destroyed or disabled this one, so its state is
    // read again just before the call.
    if (b == nullptr || !b->isActiveAndEnabled()) continue;
    detail::Guarded(*b, call, [&] { fn(*dynamic_cast<PointerHandler*>(b)); });
  }
}
}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screen) {
  std::vector<Canvas*> canvases;
  for (Scene* scene : Engine::Current().Scenes().loadedScenes()) {
    for (GameObject* root : scene->RootObjects()) CollectCanvases(root, canvases);
  }
  std::vector<Hit> hits;
  for (size_t i = 0; i < canvases.size(); ++i) {
    Canvas* canvas = canvases[i];
    GraphicRaycaster* caster = canvas->gameObject()->GetComponent<GraphicRaycaster>();
    // Without an enabled raycaster the canvas takes no part in hit testing, although it keeps its
    // index.
    if (caster == nullptr || !caster->isActiveAndEnabled()) continue;
    std::optional<Vector2> p = canvas->ScreenToCanvas(screen);
    if (!p) continue;
    size_t order = 0;
    CollectGraphics(canvas->gameObject(), canvas, *p, i, order, hits);
  }
  // All three keys sort downwards, putting the element drawn last first. In one canvas, hits with
  // orders 1, 4 and 7 come out as 7, 4, 1; an element of a canvas with sortingOrder 5 precedes
  // them if theirs is 0.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
    return a.order > b.order;
  });
  std::vector<Graphic*> out;
  out.reserve(hits.size());
  for (const Hit& h : hits) out.push_back(h.graphic);
  return out;
}

// [SECTION] Event system

namespace {
// Depth first, parents before children; current() falls back to it to settle which of several
// event systems comes first.
EventSystem* FindEventSystem(GameObject* go) {
  if (!go->activeInHierarchy()) return nullptr;
  for (EventSystem* e : go->GetComponents<EventSystem>()) {
    if (e->enabled()) return e;
  }
  for (GameObject* child : go->children()) {
    if (EventSystem* e = FindEventSystem(child)) return e;
  }
  return nullptr;
}
}  // namespace

// Every event system made on the engine, in no particular order. One that is live, enabled
// and on an active object of a loaded scene is a candidate; when it is the only one, it is
// the current one without a walk of the tree (the common case: one per scene, every frame).
struct EventSystem::Registry {
  explicit Registry(Engine&) {}
  std::vector<EventSystem*> all;
};

// Made without an engine, the object is on no list and registry_ stays null, which the destructor
// checks.
EventSystem::EventSystem() {
  if (Engine::HasCurrent()) {
    registry_ = &Engine::Current().Extension<Registry>();
    registry_->all.push_back(this);
  }
}

EventSystem::~EventSystem() {
  // The engine's extensions outlive its objects, so the registry is still there.
  if (registry_ != nullptr) std::erase(registry_->all, this);
}

// No candidate gives null and exactly one is the answer. From two on, the list cannot decide, as
// it has no hierarchy order, so the loaded scenes are walked and the first match is taken.
EventSystem* EventSystem::current() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine& engine = Engine::Current();
  if (const Registry* registry = engine.FindExtension<Registry>()) {
    const SceneManager& scenes = engine.Scenes();
    EventSystem* only = nullptr;
    int candidates = 0;
    for (EventSystem* e : registry->all) {
      // A destroyed event system stays listed until its destructor runs, so it has to be filtered
      // out here.
      if (e->destroyed() || !e->enabled()) continue;
      GameObject* go = e->gameObject();
      if (go == nullptr || go->destroyed() || !go->activeInHierarchy()) continue;
      const Scene* scene = go->scene();
      if (scene != &scenes.activeScene() && scene != &scenes.persistentScene()) continue;
      only = e;
      // Two are enough to know that the walk is needed.
      if (++candidates > 1) break;
    }
    if (candidates == 0) return nullptr;
    if (candidates == 1) return only;
  }
  for (Scene* scene : engine.Scenes().loadedScenes()) {
    for (GameObject* root : scene->RootObjects()) {
      if (EventSystem* e = FindEventSystem(root)) return e;
    }
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
  Float2 m = Engine::Current().GetInput().MousePosition();
  return !RaycastAll({m.x, m.y}).empty();
}

void EventSystem::Type(const Input& in) {
  GameObject* go = selected_.get();
  // The selection may also be a button, which has no InputField unless one sits on the same
  // object; the keys are then dropped.
  InputField* field = go != nullptr && go->activeInHierarchy() ? go->GetComponent<InputField>() : nullptr;
  if (field != nullptr && field->isActiveAndEnabled()) field->Type(in);
}

void EventSystem::Update() {
  // A level template may bring its own event system; only the current one dispatches, or
  // every press would reach its handlers twice.
  if (current() != this) return;
  const Input& in = Engine::Current().GetInput();
  // Comes before the press is handled, so keys of this frame still go to the field that was
  // selected before it.
  Type(in);
  const Float2 m = in.MousePosition();
  const Vector2 pos{m.x, m.y};
  if (in.GetMouseButtonDown(0)) {
    std::vector<Graphic*> hits = RaycastAll(pos);
    GameObject* top = hits.empty() ? nullptr : hits.front()->gameObject();
    GameObject* handler = FirstUpwards(top, [](GameObject& g) { return !PointerHandlers(g).empty(); });
    GameObject* buttonGo = FirstUpwards(top, [](GameObject& g) {
      Button* b = g.GetComponent<Button>();
      return b != nullptr && b->interactable && b->isActiveAndEnabled();
    });
    // Set even when the press hit nothing, so the drag and release branches still run; their sends
    // then find no handler and do nothing.
    pressing_ = true;
    data_ = PointerEventData{pos, Vector2{}, pos, handler};
    pressHandler_ = handler;
    pressedButton_ = buttonGo != nullptr ? buttonGo->GetComponent<Button>() : nullptr;
    // A press on a text field selects it for the keyboard, as a press on a button does.
    GameObject* fieldGo = FirstUpwards(top, [](GameObject& g) {
      InputField* f = g.GetComponent<InputField>();
      return f != nullptr && f->interactable && f->isActiveAndEnabled();
    });
    // An interactable button above the hit wins over a text field, and a press on neither clears
    // the selection.
    selected_ = buttonGo != nullptr ? buttonGo : fieldGo;
    SendPointer(handler, "OnPointerDown", [this](PointerHandler& h) { h.OnPointerDown(data_); });
  } else if (pressing_ && in.GetMouseButton(0)) {
    // Measured from the last position stored, not from the press. After a press at (100, 100), a
    // move to (104, 98) sends a delta of (4, -2), and a frame without movement sends no OnDrag.
    const Vector2 delta = pos - data_.position;
    if (delta != Vector2::zero()) {
      data_.delta = delta;
      data_.position = pos;
      SendPointer(pressHandler_.get(), "OnDrag", [this](PointerHandler& h) { h.OnDrag(data_); });
    }
  }
  // A separate test and not part of the chain above, so a press and release that fall in the same
  // frame are both handled in this Update.
  if (pressing_ && in.GetMouseButtonUp(0)) {
    pressing_ = false;
    data_.delta = pos - data_.position;
    data_.position = pos;
    SendPointer(pressHandler_.get(), "OnPointerUp", [this](PointerHandler& h) { h.OnPointerUp(data_); });
    // Read after OnPointerUp has run, since a handler may have destroyed the button. The
    // references are cleared before the click, so code that the click runs finds no press in
    // progress.
    Button* button = pressedButton_.get();
    pressedButton_ = nullptr;
    pressHandler_ = nullptr;
    if (button == nullptr) return;
    // Elements may have moved or vanished since the press, so the hit test is made afresh. The
    // click needs the topmost element to belong to the button's hierarchy; a foreign element lying
    // over the button blocks it.
    std::vector<Graphic*> hits = RaycastAll(pos);
    GameObject* top = hits.empty() ? nullptr : hits.front()->gameObject();
    if (top != nullptr && top->IsChildOf(*button->gameObject())) button->Press();
  }
}

}  // namespace engine
