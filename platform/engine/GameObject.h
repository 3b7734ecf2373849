#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

// A scene object: a name, an active flag, a layer and a tag, a Transform, components, and
// ordered children. Owned by its parent, or by its scene when it is a root. Raw pointers
// returned here are valid for the current call; keep a Ref<GameObject> beyond it.
class GameObject final : public Object {
 public:
  // A new active root object in the active scene. Needs a live Engine.
  static GameObject* Create(std::string name = "GameObject");
  // The first object active in the hierarchy with this name in the loaded scenes (the
  // active scene, then the persistent objects), roots first in order, then depth first.
  // A path "a/b/c" starts at a root named "a".
  static GameObject* Find(std::string_view nameOrPath);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // "Root/Child/Leaf" from the scene root down.
  std::string path() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& transform() const { return *transform_; }

  GameObject* parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: a root of its scene), as the last child.
  // With `worldPositionStays` the world position, rotation and scale are kept; otherwise
  // the local values are.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  std::vector<GameObject*> children() const;
  // A direct child by name, or a descendant by path "a/b/c"; inactive ones included.
  GameObject* FindChild(std::string_view nameOrPath) const;
  bool IsChildOf(const GameObject& ancestor) const;

  Scene* scene() const;
  // True once DontDestroyOnLoad moved this object's root to the persistent objects.
  bool persistent() const;

  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must be a Component");
    static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    Attach(std::move(owned), TypeOf<T>(), true);
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (c->destroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This object first, then its descendants depth first; inactive objects are skipped
  // unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  // This object first, then its parents up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g != nullptr; g = g->parent_) {
      if (!includeInactive && !g->activeInHierarchy_) continue;
      if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  int componentCount() const { return static_cast<int>(components_.size()); }
  Component* componentAt(int index) const;

 private:
  friend class Engine;
  friend class SceneManager;
  friend class Scene;
  friend class Behaviour;
  friend struct CloneContext;
  friend void DontDestroyOnLoad(GameObject*);
  friend GameObject* Instantiate(const GameObject&, GameObject*);
  friend GameObject* Instantiate(const GameObject&, Vector3, Quaternion, GameObject*);
  explicit GameObject(std::string name);

  void Attach(std::unique_ptr<Component> c, const ComponentType& type, bool sync);
  void PropagateActive();
  std::unique_ptr<GameObject> DetachFromOwner();
  void AdoptAsLastChild(std::unique_ptr<GameObject> child);
  std::unique_ptr<Component> RemoveComponent(Component* c);
  void CollectSubtree(std::vector<GameObject*>& out);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

// Destroys the object (a GameObject with its children and components, or one component)
// at the end of the current frame, or of the next frame when called between frames.
// Null and already destroyed objects are ignored.
void Destroy(Object* object);
// The same once `delay` seconds of scaled time have passed.
void Destroy(Object* object, float delay);
// Destroys at once: OnDisable and OnDestroy run now and every handle reads as gone. The
// memory stays valid until the end of the frame, so running code holding a raw pointer
// (a behaviour destroying itself) is safe until it returns.
void DestroyImmediate(Object* object);
template <class T>
void Destroy(const Ref<T>& ref) { Destroy(static_cast<Object*>(ref.get())); }
template <class T>
void DestroyImmediate(const Ref<T>& ref) { DestroyImmediate(static_cast<Object*>(ref.get())); }

// Keeps a root object (with its children) alive across scene loads. Logs a warning and
// does nothing for an object that is not a root.
void DontDestroyOnLoad(GameObject* object);

// A deep copy of `original` with its children and components. Declared fields are
// copied; references that point inside the copied tree point to the copies, others stay.
// The copy's root is named after the original plus "(Clone)" and placed under `parent`
// with the original's local values (or a root of the active scene with its world values).
// Its Awake and OnEnable calls run once the whole tree is built.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        GameObject* parent = nullptr);
// Copies the component's object and returns the copy's matching component.
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T& component, GameObject* parent = nullptr) {
  GameObject* copy = Instantiate(*component.gameObject(), parent);
  const GameObject& from = *component.gameObject();
  for (int i = 0; i < from.componentCount(); ++i) {
    if (from.componentAt(i) == &component) return static_cast<T*>(copy->componentAt(i));
  }
  return nullptr;
}

namespace detail {
template <class U>
Object* PickTarget(GameObject& go) {
  if constexpr (std::is_same_v<U, GameObject>) {
    return &go;
  } else {
    return go.GetComponent<U>();
  }
}
}  // namespace detail

}  // namespace engine
