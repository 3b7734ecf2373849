/*
 * Fills component fields from authored data and drives the life cycle and delayed calls of
 * behaviours. Fields and methods are looked up by name in the component's type record; bad
 * authored data is logged and refused, while misuse by code, such as an unknown method name,
 * throws. SyncState compares the wanted state with the flags of what was already called, and
 * callbacks go through detail::Guarded. Delayed calls are stored in the current engine, which this
 * code asks to schedule, cancel or find them.
 */
#include "engine/Component.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace engine {

namespace detail {
std::string DescribeCall(const Component& c, std::string_view call) {
  std::string s = c.typeName();
  s += '.';
  s += call;
  if (c.gameObject() != nullptr) {
    s += " on \"";
    s += c.gameObject()->path();
    s += '"';
  }
  return s;
}

void LogCallFailure(const std::string& where, const char* what) { Log::Exception(where + ": " + what); }
}  // namespace detail

// [SECTION] Component

Transform* Component::transform() const { return gameObject_ != nullptr ? &gameObject_->transform() : nullptr; }

const ComponentType& Component::type() const {
  if (type_ == nullptr) {
    throw std::logic_error("a component was constructed directly; create components with GameObject::AddComponent");
  }
  return *type_;
}

const std::string& Component::typeName() const {
  static const std::string unknown = "Component";
  // Falls back to a fixed name where type() throws, so that log messages can be built for a
  // component without a type. The fallback is static because a reference to it is returned.
  return type_ != nullptr ? type_->name : unknown;
}

namespace {
std::string FieldWhere(const Component& c, std::string_view field) {
  std::string s = c.gameObject() != nullptr ? c.gameObject()->path() : std::string("?");
  s += ": ";
  s += c.typeName();
  s += ".";
  s += field;
  return s;
}
}  // namespace

bool Component::SetField(std::string_view field, const nlohmann::json& value) {
  // type() is called outside the try below, so a component made without AddComponent still throws
  // here; only bad data is turned into a log line and false.
  const FieldInfo* f = type().fields.Find(field);
  if (f == nullptr) {
    Log::Error(FieldWhere(*this, field) + ": no such field; value ignored");
    return false;
  }
  if (f->kind != FieldKind::Value) {
    Log::Error(
        FieldWhere(*this, field) + ": is a reference to " + f->typeName +
        (f->kind == FieldKind::ReferenceList ? "; give it paths, value ignored" : "; give it a path, value ignored"));
    return false;
  }
  // A field can be declared with a type that has no JSON reader; its setter is then empty and must
  // not be called.
  if (!f->setJson) {
    Log::Error(FieldWhere(*this, field) + ": " + f->typeName + " cannot be read from authored data; value ignored");
    return false;
  }
  try {
    f->setJson(*this, value);
  } catch (const std::exception& e) {
    Log::Error(FieldWhere(*this, field) + ": " + value.dump() + " is not of type " + f->typeName + " (" + e.what() +
               "); keeping the current value");
    return false;
  }
  return true;
}

bool Component::SetFieldRef(std::string_view field, GameObject& root, std::string_view path) {
  const FieldInfo* f = type().fields.Find(field);
  if (f == nullptr) {
    Log::Error(FieldWhere(*this, field) + ": no such field; reference ignored");
    return false;
  }
  if (f->kind != FieldKind::Reference) {
    Log::Error(FieldWhere(*this, field) + ": is a value of " + f->typeName + ", not a reference; reference ignored");
    return false;
  }
  GameObject* go = path.empty() ? &root : root.FindChild(path);
  if (go == nullptr) {
    Log::Error(FieldWhere(*this, field) + ": no object at \"" + std::string(path) + "\" below \"" + root.path() +
               "\"; left empty");
    return false;
  }
  Object* target = f->pick(*go);
  // Both steps can refuse: pick finds nothing of the referenced class on the object, or setTarget
  // does not accept what was picked.
  if (target == nullptr || !f->setTarget(*this, target)) {
    Log::Error(FieldWhere(*this, field) + ": \"" + go->path() + "\" has no " + f->typeName + "; left empty");
    return false;
  }
  return true;
}

// [SECTION] Behaviour

Behaviour::~Behaviour() {
  // Normally a behaviour is destroyed (and leaves the engine's lists) long before its
  // memory goes; this covers one freed without that, such as a copy whose build failed.
  if (!destroyed() && Engine::HasCurrent()) Engine::Current().ForgetBehaviour(this);
}

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Stored before the sync because SyncState reads it. On an inactive object no OnEnable follows
  // until the object becomes active.
  enabled_ = on;
  SyncState();
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyed() && gameObject() != nullptr && gameObject()->activeInHierarchy();
}

// Sends at most one of OnEnable and OnDisable itself, and neither when nothing has changed since
// the last call. A destroyed behaviour gets no more calls from here.
void Behaviour::SyncState() {
  if (destroyed()) return;
  const GameObject* go = gameObject();
  if (go->activeInHierarchy() && !awakened_) {
    // Set before the callback, because Awake may call SetEnabled and so enter SyncState again;
    // with the flag still false, Awake would run twice.
    awakened_ = true;
    detail::Guarded(*this, "Awake", [this] { Awake(); });
    // Awake may have destroyed this behaviour, and then OnEnable must not follow.
    if (destroyed()) return;
  }
  // Worked out after Awake, so a behaviour that disables itself there gets no OnEnable.
  bool want = enabled_ && go->activeInHierarchy();
  if (want && !enableCalled_) {
    // Flipped before the callback for the same reason: if OnEnable calls SetEnabled(false), the
    // inner SyncState sees true here and sends the matching OnDisable.
    enableCalled_ = true;
    detail::Guarded(*this, "OnEnable", [this] { OnEnable(); });
  } else if (!want && enableCalled_) {
    enableCalled_ = false;
    detail::Guarded(*this, "OnDisable", [this] { OnDisable(); });
  }
  // Tests the object and not enabled_, so waits survive when only the behaviour is disabled. The
  // last argument limits the cancelling to waits; Invoke entries stay.
  if (!destroyed() && !go->activeInHierarchy() && Engine::HasCurrent()) {
    Engine::Current().CancelCalls(this, nullptr, true);
  }
}

void Behaviour::BeginDestroy() {
  // Here the last argument is false, so Invoke entries go along with the waits.
  if (Engine::HasCurrent()) Engine::Current().CancelCalls(this, nullptr, false);
  if (enableCalled_) {
    // Cleared first, so that a SetEnabled(false) inside OnDisable does not send OnDisable a second
    // time.
    enableCalled_ = false;
    detail::Guarded(*this, "OnDisable", [this] { OnDisable(); });
  }
}

void Behaviour::Invoke(std::string_view name, float delay) {
  // The name is resolved now and not when the delay ends, so a wrong name throws at the caller.
  const MethodInfo* m = type().methods.Find(name);
  if (m == nullptr) {
    throw std::logic_error("Invoke(\"" + std::string(name) + "\"): " + typeName() +
                           " registers no method of that name (missing from DeclareMethods?)");
  }
  if (!m->call) {
    throw std::logic_error("Invoke(\"" + std::string(name) + "\"): " + typeName() + "." + m->name +
                           " takes an int argument; Invoke calls only methods without arguments");
  }
  // Comes after the name checks, so a wrong name throws even on a destroyed behaviour, while a
  // valid call is dropped silently. Unlike the waits below, an inactive object is accepted.
  if (destroyed()) return;
  Engine::Current().Schedule(this, Engine::CallKind::Invoke, m, {}, delay);
}

void Behaviour::CancelInvoke(std::string_view name) {
  // Cancelling without a current engine does nothing; scheduling has no such check and needs a
  // live one.
  if (!Engine::HasCurrent()) return;
  std::string n(name);
  Engine::Current().CancelCalls(this, &n, false);
}

void Behaviour::CancelInvoke() {
  if (!Engine::HasCurrent()) return;
  static const std::string any;
  Engine::Current().CancelCalls(this, &any, false);
}

bool Behaviour::IsInvoking(std::string_view name) const {
  if (!Engine::HasCurrent()) return false;
  std::string n(name);
  return Engine::Current().HasCall(this, &n);
}

bool Behaviour::IsInvoking() const {
  if (!Engine::HasCurrent()) return false;
  static const std::string any;
  return Engine::Current().HasCall(this, &any);
}

namespace {
// SyncState drops waits when the object goes inactive. A wait begun after that would miss the
// drop, so it is refused with an exception. A disabled behaviour on an active object may still
// wait.
void CheckCanWait(const Behaviour& b, const char* what) {
  if (b.gameObject() == nullptr || !b.gameObject()->activeInHierarchy()) {
    throw std::logic_error(std::string(what) + " on " + b.typeName() + " of \"" +
                           (b.gameObject() ? b.gameObject()->path() : std::string("?")) +
                           "\": the object is inactive, and waits only run on active objects");
  }
}
}  // namespace

void Behaviour::NextFrame(std::function<void()> fn) {
  // Must precede the check below: a destroyed behaviour is ignored quietly instead of throwing for
  // an inactive or absent object.
  if (destroyed()) return;
  CheckCanWait(*this, "NextFrame");
  Engine::Current().Schedule(this, Engine::CallKind::NextFrame, nullptr, std::move(fn), 0.0);
}

void Behaviour::After(float seconds, std::function<void()> fn) {
  if (destroyed()) return;
  CheckCanWait(*this, "After");
  Engine::Current().Schedule(this, Engine::CallKind::After, nullptr, std::move(fn), seconds);
}

void Behaviour::RunStart() {
  // Set before the callback, so started() is already true inside Start.
  started_ = true;
  detail::Guarded(*this, "Start", [this] { Start(); });
}

}  // namespace engine
