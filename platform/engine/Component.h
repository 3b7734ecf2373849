#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
struct ComponentType;
class Engine;
class Collider2D;
struct Collision2D;

// A part of a GameObject. Owned by its object; destroyed with it or on its own.
class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  // The class as the engine knows it (name, fields, methods).
  // Throws std::logic_error for a component made outside AddComponent.
  const ComponentType& type() const;
  const std::string& typeName() const;

  // Fill a declared field from authored content. Bad data never throws: it is logged with
  // the object path, class and field, the field keeps its value, and false is returned.
  bool SetField(std::string_view field, const nlohmann::json& value);
  // A reference field set to the object at `path` below `root` ("" is `root` itself,
  // "a/b" a grandchild); for a component reference, that object's component of the
  // referenced class.
  bool SetFieldRef(std::string_view field, GameObject& root, std::string_view path);

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  // Brings the life-cycle calls up to date with the object's state; nothing for plain
  // components.
  virtual void SyncState() {}
  virtual void BeginDestroy() {}

  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
};

// A component with an enabled flag and the engine's life-cycle calls.
//
// Life cycle:
//  - Awake once, when the object is first active in the hierarchy (at AddComponent when
//    it already is), whether or not the behaviour is enabled.
//  - OnEnable / OnDisable whenever "enabled and object active in hierarchy" changes.
//  - Start once, in the Start pass of the first frame in which the behaviour is enabled
//    and active and that began after it was created: a behaviour created before a frame's
//    Start pass (between frames, or by a delayed call) starts in that frame; one created
//    during the Start pass, Update or later starts in the next frame. Update and
//    FixedUpdate run only for started behaviours.
//  - OnDestroy when destroyed, if Awake ran.
//
// Delayed calls: Invoke entries keep running while the behaviour is disabled or its object
// inactive, and end with the behaviour. Waits (NextFrame, After) are dropped when the
// object becomes inactive in the hierarchy (not when only the behaviour is disabled), and
// with the behaviour.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // 2D physics messages (Physics2D.h), delivered after the physics step to every behaviour
  // of both objects whose object is active, enabled or not. `other` is the other side's
  // collider; it is valid for the call, keep a Ref beyond it.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  // The primary pointer went down over one of this object's colliders, and later went up
  // (wherever it is then).
  virtual void OnMouseDown() {}
  virtual void OnMouseUp() {}

  // Calls the method registered under `name` (DeclareMethods) after `delay` seconds of
  // scaled time, in the scheduled-call pass of a later frame. Throws std::logic_error when
  // the class registers no such method.
  void Invoke(std::string_view name, float delay);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // Runs `fn` in the scheduled-call pass of the next frame.
  void NextFrame(std::function<void()> fn);
  // Runs `fn` once `seconds` of scaled time have passed.
  void After(float seconds, std::function<void()> fn);

  bool awakened() const { return awakened_; }
  bool started() const { return started_; }

  ~Behaviour() override;

 protected:
  Behaviour() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend struct CloneContext;
  void SyncState() override;
  void BeginDestroy() override;
  void RunStart();

  bool enabled_ = true;
  bool awakened_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool mayHaveCalls_ = false;  // set once something was scheduled for it
  size_t updateSlot_ = 0;  // position in the engine's update list
};

}  // namespace engine
