#pragma once

// The in-level legacy UI: canvases with texts, images, buttons and input fields that level
// templates carry beside the main UI toolkit, and the event system that feeds them the
// primary pointer.
//
// Index
//   Space: a screen-space canvas's space is screen pixels (origin bottom-left, y up)
//     divided by its scale factor; an element's world position is its place in that space.
//     A canvas with a reference resolution is laid out in that size: its scale factor
//     follows the screen (the largest that fits the reference into it), so its elements keep
//     their place at every screen size. Without one, the authored scaleFactor holds.
//     A world-space canvas's space is world units, reached through its camera (the main
//     camera when it has none).
//   Hit testing: an element is hit when the point lies in the rectangle of `size` (times
//     its scale) centred on its position, it is enabled on an active object, it is a
//     raycast target, and its canvas has an enabled GraphicRaycaster. The topmost comes
//     first: higher canvas sortingOrder, then later in the hierarchy (drawn later).
//   Events (EventSystem::Update, every frame): on the press, the topmost element's first
//     object upwards with PointerHandler behaviours hears OnPointerDown, and the first
//     interactable Button upwards becomes the selected object (nothing selected when the
//     press hits no button); while held and moving, that handler object hears OnDrag; on
//     release it hears OnPointerUp, and the pressed button is clicked if the release is
//     still over it.
//   Bindings: a button's authored click calls name a target object (a template path), a
//     registered component class and a method of its method table, with an optional int
//     argument; runtime listeners (AddListener) run after them, keyed by owner.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/LevelTemplate.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {

class Input;

class GameObject;

// [SECTION] Events

// Listeners keyed by owner (nullptr for anonymous ones), called in the order added. A
// listener removed during a dispatch is not called; one added runs from the next dispatch.
template <class... Args>
class UiEvent {
 public:
  void AddListener(std::function<void(Args...)> fn, const void* owner = nullptr) {
    if (!fn) throw std::logic_error("UiEvent::AddListener: the listener is empty");
    listeners_.push_back({owner, std::move(fn), false});
  }
  void RemoveListeners(const void* owner) {
    for (auto& l : listeners_) {
      if (l.owner == owner) l.removed = true;
    }
    Compact();
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.removed = true;
    Compact();
  }
  size_t listenerCount() const {
    size_t n = 0;
    for (const auto& l : listeners_) n += l.removed ? 0 : 1;
    return n;
  }
  void Invoke(Args... args) {
    ++depth_;
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
      if (listeners_[i].removed) continue;
      // A copy: the listener may add listeners, which can move the list.
      std::function<void(Args...)> fn = listeners_[i].fn;
      fn(args...);
    }
    --depth_;
    Compact();
  }

 private:
  struct Listener {
    const void* owner;
    std::function<void(Args...)> fn;
    bool removed;
  };
  void Compact() {
    if (depth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
  }
  std::vector<Listener> listeners_;
  int depth_ = 0;
};

struct PointerEventData {
  Vector2 position;       // screen pixels
  Vector2 delta;          // pixels moved since the last frame
  Vector2 pressPosition;  // where the press began
  GameObject* pointerPress = nullptr;  // the object that heard OnPointerDown
};

// Implemented by behaviours that want pointer events from the legacy UI.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData& /*data*/) {}
  virtual void OnDrag(const PointerEventData& /*data*/) {}
  virtual void OnPointerUp(const PointerEventData& /*data*/) {}
};

// [SECTION] Canvas

// Integer values as authored.
enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Behaviour {
 public:
  static void DeclareFields(FieldTable& f) {
    f.Value("renderMode", &Canvas::renderMode)
        .Ref("worldCamera", &Canvas::worldCamera)
        .Value("sortingOrder", &Canvas::sortingOrder)
        .Value("scaleFactor", &Canvas::scaleFactor)
        .Value("referenceResolution", &Canvas::referenceResolution);
  }
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  int sortingOrder = 0;
  float scaleFactor = 1.f;
  // The size the canvas is laid out in; zero (the default) for none.
  Vector2 referenceResolution;

  // Screen pixels per canvas unit of a screen-space canvas: from the reference resolution
  // and the engine's screen size when the canvas has one, else the authored scaleFactor (1
  // when that is not a positive number).
  float ScaleFactor() const;

  // The canvas-space point under a screen point; nullopt for a world-space canvas without
  // a camera.
  std::optional<Vector2> ScreenToCanvas(Vector2 screen) const;
};

// Makes its canvas's elements hit-testable while enabled.
class GraphicRaycaster final : public Behaviour {};

// [SECTION] Elements

class Graphic : public Behaviour {
 public:
  static void DeclareFields(FieldTable& f) {
    f.Value("color", &Graphic::color).Value("raycastTarget", &Graphic::raycastTarget).Value("size", &Graphic::size);
  }
  Color color;
  bool raycastTarget = true;
  Vector2 size{100.f, 100.f};  // canvas units

  // The nearest canvas up the hierarchy (this object included).
  Canvas* canvas() const;
  bool ContainsCanvasPoint(Vector2 p) const;

 protected:
  Graphic() = default;
};

class Text final : public Graphic {
 public:
  static void DeclareFields(FieldTable& f) {
    Graphic::DeclareFields(f);
    f.Value("text", &Text::text).Value("fontSize", &Text::fontSize).Value("autoSize", &Text::autoSize);
  }
  std::string text;
  int fontSize = 14;
  // Lines wrap at the size's width; "shrink": the font gets smaller until the text fits
  // the size's box.
  std::string autoSize;
};

class Image final : public Graphic {
 public:
  static void DeclareFields(FieldTable& f) {
    Graphic::DeclareFields(f);
    f.Value("sprite", &Image::sprite);
  }
  std::string sprite;  // a sprite catalogue name; empty: a plain coloured box
};

// One authored click binding.
struct PersistentCall {
  std::string target;     // object path inside the template ("" is the template's root)
  std::string component;  // registered class name (ComponentRegistry)
  std::string method;     // a method of that class's method table
  std::optional<int> argument;
  Ref<GameObject> resolved;  // set when the template is linked
};
// {"target": "Panel/Keypad", "component": "BtnProcess_3", "method": "Btn_Number", "int": 4}
void from_json(const nlohmann::json& j, PersistentCall& c);

class Button final : public Behaviour, public TemplateLinked {
 public:
  static void DeclareFields(FieldTable& f) {
    f.Value("interactable", &Button::interactable).Value("onClick", &Button::persistentCalls);
  }
  bool interactable = true;
  // Authored bindings, called first on a click. A copy made by Instantiate keeps calling
  // the original targets.
  std::vector<PersistentCall> persistentCalls;
  // Runtime listeners, called after the authored bindings.
  UiEvent<> onClick;

  // A click: nothing unless interactable, enabled and on an active object. A binding whose
  // target is gone is skipped with a warning.
  void Press();
  void LinkTemplatePaths(GameObject& root, std::vector<std::string>& problems) override;
};

class InputField final : public Behaviour {
 public:
  static void DeclareFields(FieldTable& f) {
    f.Value("text", &InputField::text).Value("interactable", &InputField::interactable);
  }
  std::string text;
  bool interactable = true;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  // What the player typed: replaces the text and tells onValueChanged when it changed.
  // Ignored unless interactable.
  void SetTextFromUser(std::string value);
  // The player finished editing: onEndEdit with the text.
  void Submit();
  // The keyboard of this frame while the field is selected: the typed text is added,
  // Backspace takes one character back, Return submits.
  void Type(const Input& in);
};

// [SECTION] Event system

class EventSystem final : public Behaviour {
 public:
  // The first enabled event system on an active object in the loaded scenes.
  static EventSystem* current();

  EventSystem();
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }
  // The primary pointer is over a hit-testable legacy UI element.
  bool IsPointerOverGameObject() const;

  // Every element under the screen point, topmost first.
  static std::vector<Graphic*> RaycastAll(Vector2 screen);

  void Update() override;

 private:
  // The selected text field takes the frame's typing.
  void Type(const Input& in);

  struct Registry;
  // The engine's list of event systems, so that finding the current one rarely walks the
  // object tree; null when made without an engine.
  Registry* registry_ = nullptr;
  Ref<GameObject> selected_;
  Ref<GameObject> pressHandler_;
  Ref<Button> pressedButton_;
  PointerEventData data_;
  bool pressing_ = false;
};

}  // namespace engine
