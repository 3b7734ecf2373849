/*
 * Keeps a tree of game objects in which each parent or scene owns its children through unique_ptr,
 * while raw pointers link upward. Creating, reparenting and cloning share one pattern: ownership
 * moves first, the transform is settled next, and PropagateActive runs last, so component
 * callbacks see the final place in the tree. Destroy requests are passed to the Engine, which
 * schedules or performs them. Cloning runs in two passes, first building the whole copied tree,
 * then copying fields and redirecting references that pointed inside the original.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// Splits "a/b/c"; empty segments (a leading, trailing or doubled '/') are skipped.
std::vector<std::string_view> SplitPath(std::string_view path) {
  // The parts are views into the caller's text, so that text must outlive them. For "a//b" the
  // second segment is empty and is dropped, giving "a" and "b".
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Depth-first, the object itself before its children, so the first match in child order wins. An
// inactive object ends the search of its whole branch, since nothing below it can be active in the
// hierarchy.
GameObject* FindActiveByName(GameObject* go, std::string_view name) {
  if (!go->activeInHierarchy()) return nullptr;
  if (go->name() == name) return go;
  for (int i = 0; i < go->childCount(); ++i) {
    if (GameObject* hit = FindActiveByName(go->GetChild(i), name)) return hit;
  }
  return nullptr;
}

void RequireAlive(const GameObject& go, const char* what) {
  if (go.destroyed()) {
    throw std::logic_error(std::string(what) + " on \"" + go.name() +
                           "\": the object is destroyed (a raw pointer kept past its Destroy?)");
  }
}
}  // namespace

// [SECTION] Creation and lookup

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  // The Transform is made with the object and attached first. transform_ is only a shortcut to it;
  // components_ owns it.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  Attach(std::move(t), TypeOf<Transform>(), false);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
  Engine& engine = Engine::Current();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = owned.get();
  engine.Scenes().activeScene().AddRoot(std::move(owned));
  // Must follow AddRoot: an object with neither parent nor scene counts as inactive, so
  // propagating earlier would change nothing.
  raw->PropagateActive();
  return raw;
}

// A single name is searched for at any depth, while a longer path is anchored at the scene roots.
// Since empty segments vanish, "/A" is a single name too. On a path only the final object's active
// state is tested.
GameObject* GameObject::Find(std::string_view nameOrPath) {
  if (!Engine::HasCurrent()) return nullptr;
  auto parts = SplitPath(nameOrPath);
  if (parts.empty()) return nullptr;
  for (Scene* scene : Engine::Current().Scenes().loadedScenes()) {
    for (GameObject* root : scene->RootObjects()) {
      if (parts.size() == 1) {
        if (GameObject* hit = FindActiveByName(root, parts[0])) return hit;
        continue;
      }
      if (root->name() != parts[0]) continue;
      GameObject* go = root;
      for (size_t i = 1; go != nullptr && i < parts.size(); ++i) {
        GameObject* next = nullptr;
        for (const auto& c : go->children_) {
          // The first child with the name is taken and its siblings are not tried later. For
          // "A/B/C" with two children B, a C under the second B is missed, though another root
          // named A is still tried.
          if (c->name() == parts[i]) { next = c.get(); break; }
        }
        go = next;
      }
      if (go != nullptr && go->activeInHierarchy()) return go;
    }
  }
  return nullptr;
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* g = parent_; g != nullptr; g = g->parent_) p = g->name_ + "/" + p;
  return p;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    throw std::logic_error("SetLayer(" + std::to_string(layer) + ") on \"" + name_ +
                           "\": layers are 0 to 31");
  }
  layer_ = layer;
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    throw std::logic_error("GetChild(" + std::to_string(index) + ") on \"" + name_ + "\" with " +
                           std::to_string(childCount()) + " children: index out of range");
  }
  return children_[static_cast<size_t>(index)].get();
}

// Returns a snapshot, so a caller can loop over it while the hierarchy changes. The pointers don't
// own the children or keep them alive.
std::vector<GameObject*> GameObject::children() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

// Each segment matches a direct child only, and inactive children are found too. A path without
// segments gives null, not this object.
GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
  const GameObject* go = this;
  for (std::string_view part : SplitPath(nameOrPath)) {
    const GameObject* next = nullptr;
    for (const auto& c : go->children_) {
      if (c->name_ == part) { next = c.get(); break; }
    }
    if (next == nullptr) return nullptr;
    go = next;
  }
  return go == this ? nullptr : const_cast<GameObject*>(go);
}

// An object counts as a child of itself. SetParent relies on this to refuse an object as its own
// parent.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* g = this; g != nullptr; g = g->parent_) {
    if (g == &ancestor) return true;
  }
  return false;
}

// Only a root carries scene_; AdoptAsLastChild clears it on children. The walk to the root
// therefore gives the answer for the whole tree, and null for a tree that is not in a scene.
Scene* GameObject::scene() const {
  const GameObject* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  return root->scene_;
}

bool GameObject::persistent() const {
  Scene* s = scene();
  return s != nullptr && Engine::HasCurrent() && s == &Engine::Current().Scenes().persistentScene();
}

Component* GameObject::componentAt(int index) const {
  if (index < 0 || index >= componentCount()) {
    throw std::logic_error("componentAt(" + std::to_string(index) + ") on \"" + name_ +
                           "\": index out of range");
  }
  return components_[static_cast<size_t>(index)].get();
}

// [SECTION] Components and activation

void GameObject::Attach(std::unique_ptr<Component> c, const ComponentType& type, bool sync) {
  RequireAlive(*this, "AddComponent");
  Component* raw = c.get();
  // The back pointer and type are set, and ownership taken, before the engine or SyncState sees
  // the component, as both may run code that uses them. Only the address of `type` is kept, so it
  // must outlive the component, as the static in TypeOf does.
  raw->gameObject_ = this;
  raw->type_ = &type;
  components_.push_back(std::move(c));
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    Engine::Current().OnBehaviourAdded(b);
    if (sync) b->SyncState();
  }
}

// Passes ownership to the caller and keeps the order of the remaining components. Null means that
// the component is not on this object.
std::unique_ptr<Component> GameObject::RemoveComponent(Component* c) {
  for (auto it = components_.begin(); it != components_.end(); ++it) {
    if (it->get() == c) {
      std::unique_ptr<Component> owned = std::move(*it);
      components_.erase(it);
      return owned;
    }
  }
  return nullptr;
}

void GameObject::SetActive(bool active) {
  if (destroyed() || activeSelf_ == active) return;
  activeSelf_ = active;
  PropagateActive();
}

// Recomputes the effective state from the object's own flag and its parent's state, or for a root
// from having a scene. If the result is unchanged the subtree is left alone, because children
// depend on this value only. Turning on an object under an inactive parent thus stores activeSelf_
// but runs no callbacks.
void GameObject::PropagateActive() {
  if (destroyed()) return;
  bool now = activeSelf_ && (parent_ != nullptr ? parent_->activeInHierarchy_ : scene_ != nullptr);
  if (now == activeInHierarchy_) return;
  // Stored before the callbacks run, so that a nested SetActive compares against the new state and
  // does its own full pass. The checks in the loops then stop this outdated pass.
  activeInHierarchy_ = now;
  // SyncState may add or remove components, which would invalidate iterators into components_, so
  // the loop walks a copy of the list.
  std::vector<Component*> comps;
  comps.reserve(components_.size());
  for (const auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (destroyed() || activeInHierarchy_ != now) return;  // a callback changed it again
    if (!c->destroyed() && c->gameObject_ == this) c->SyncState();
  }
  std::vector<GameObject*> kids = children();
  for (GameObject* k : kids) {
    if (destroyed() || activeInHierarchy_ != now) return;
    // A callback may have moved the child elsewhere; its new parent then decides its state.
    if (k->parent_ == this) k->PropagateActive();
  }
}

// [SECTION] Hierarchy

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (parent_ != nullptr) {
    list = &parent_->children_;
  } else if (scene_ != nullptr) {
    list = &scene_->roots_;
  }
  parent_ = nullptr;
  scene_ = nullptr;
  if (list == nullptr) return nullptr;
  // From the back: recently created objects are the ones most often destroyed.
  for (auto it = list->rbegin(); it != list->rend(); ++it) {
    if (it->get() == this) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      // A reverse iterator's base() lies one element after the one it refers to. For the last of
      // three, at index 2, it.base() is the end, while next(it).base() is index 2, the slot to
      // erase.
      list->erase(std::next(it).base());
      return owned;
    }
  }
  return nullptr;
}

void GameObject::AdoptAsLastChild(std::unique_ptr<GameObject> child) {
  child->parent_ = this;
  child->scene_ = nullptr;
  children_.push_back(std::move(child));
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  RequireAlive(*this, "SetParent");
  if (parent != nullptr) {
    RequireAlive(*parent, "SetParent (the new parent)");
    if (parent->IsChildOf(*this)) {
      throw std::logic_error("SetParent: \"" + parent->path() + "\" is \"" + path() +
                             "\" or one of its descendants; that would make a cycle");
    }
  }
  // Already in place, so sibling order is kept too. A null parent counts as in place only when the
  // object is a root in a scene.
  if (parent == parent_ && (parent != nullptr || scene_ != nullptr)) return;
  // Looked up before detaching, which clears the links scene() follows. An unparented object stays
  // in the scene its old root belonged to, and the active scene is used only if there was none.
  Scene* targetScene = parent == nullptr ? scene() : nullptr;
  if (parent == nullptr && targetScene == nullptr) targetScene = &Engine::Current().Scenes().activeScene();

  // World values depend on the parent chain, so they are read while the old parent is still
  // linked.
  Vector3 pos = transform_->position();
  Quaternion rot = transform_->rotation();
  Vector3 scale = transform_->lossyScale();

  std::unique_ptr<GameObject> owned = DetachFromOwner();
  if (owned == nullptr) {
    throw std::logic_error("SetParent on \"" + name_ + "\": the object has no owner");
  }
  if (parent != nullptr) {
    parent->AdoptAsLastChild(std::move(owned));
  } else {
    targetScene->AddRoot(std::move(owned));
  }
  if (worldPositionStays) {
    transform_->SetPosition(pos);
    transform_->SetRotation(rot);
    // Local scale is relative to the new parent, so its world scale is needed here; a root uses
    // one.
    Vector3 parentScale = parent != nullptr ? parent->transform().lossyScale() : Vector3::one();
    transform_->SetLocalScale(Vector3::InverseScale(scale, parentScale));
  }
  PropagateActive();
}

// Appends parents before their children and does not clear `out`.
void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (const auto& c : children_) c->CollectSubtree(out);
}

// [SECTION] Destroy

void Destroy(Object* object) {
  if (object == nullptr || object->destroyed()) return;
  Engine::Current().ScheduleDestroy(object, -1.0);
}

void Destroy(Object* object, float delay) {
  if (object == nullptr || object->destroyed()) return;
  Engine& e = Engine::Current();
  // A delay that is zero, negative, NaN or infinite gives -1.0, the same value as Destroy without
  // a delay. At time 10 a delay of 2.5 gives 12.5.
  double due = delay > 0.f && std::isfinite(delay) ? e.GetTime().timeAsDouble() + delay : -1.0;
  e.ScheduleDestroy(object, due);
}

void DestroyImmediate(Object* object) {
  if (object == nullptr || object->destroyed()) return;
  Engine::Current().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr || object->destroyed()) return;
  if (object->parent() != nullptr) {
    Log::Warning("DontDestroyOnLoad(\"" + object->path() +
                 "\"): only root objects can be kept across scene loads; ignored");
    return;
  }
  Scene& persistent = Engine::Current().Scenes().persistentScene();
  // Already persistent, so the object keeps its place among the roots.
  if (object->scene() == &persistent) return;
  std::unique_ptr<GameObject> owned = object->DetachFromOwner();
  persistent.AddRoot(std::move(owned));
}

// [SECTION] Instantiate

struct CloneContext {
  // Leads from each original object and component to its copy. It is complete only after CopyTree
  // has returned for the root, which is why fields are copied in a separate pass.
  std::unordered_map<const Object*, Object*> map;
  std::vector<std::pair<const Component*, Component*>> pairs;

  std::unique_ptr<GameObject> CopyTree(const GameObject& from) {
    auto copy = std::unique_ptr<GameObject>(new GameObject(from.name_));
    copy->tag_ = from.tag_;
    copy->layer_ = from.layer_;
    copy->activeSelf_ = from.activeSelf_;
    Transform& t = *copy->transform_;
    t.SetLocalPosition(from.transform_->localPosition());
    t.SetLocalRotation(from.transform_->localRotation());
    t.SetLocalScale(from.transform_->localScale());
    map[&from] = copy.get();
    map[from.transform_] = copy->transform_;
    for (const auto& c : from.components_) {
      // The GameObject constructor has already made the copy's Transform, and its local values
      // were set above.
      if (c.get() == from.transform_) continue;
      const ComponentType& type = c->type();
      // Relies on CheckCopyable having run, since create is null for a class without a default
      // constructor.
      std::unique_ptr<Component> made = type.create();
      Component* raw = made.get();
      if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        // Set before Attach, whose SyncState call should see the copied flag and not the default.
        b->enabled_ = static_cast<const Behaviour&>(*c).enabled_;
      }
      // The copy is not in a scene yet, so attaching runs no life-cycle calls.
      copy->Attach(std::move(made), type, true);
      map[c.get()] = raw;
      pairs.emplace_back(c.get(), raw);
    }
    for (const auto& child : from.children_) copy->AdoptAsLastChild(CopyTree(*child));
    return copy;
  }

  // Checked before anything is built, so that a failure leaves no half-made copy behind.
  static void CheckCopyable(const GameObject& from) {
    for (const auto& c : from.components_) {
      if (c.get() != from.transform_ && !c->type().create) {
        throw std::logic_error("Instantiate(\"" + from.path() + "\"): " + c->type().name +
                               " has no default constructor, so it cannot be copied");
      }
    }
    for (const auto& child : from.children_) CheckCopyable(*child);
  }

  // Gives the copy an owner but does not activate it; the caller sets the pose and then calls
  // PropagateActive.
  static GameObject* Place(std::unique_ptr<GameObject> copy, GameObject* parent) {
    GameObject* raw = copy.get();
    if (parent != nullptr) {
      RequireAlive(*parent, "Instantiate (the parent)");
      parent->AdoptAsLastChild(std::move(copy));
    } else {
      Engine::Current().Scenes().activeScene().AddRoot(std::move(copy));
    }
    return raw;
  }

  void CopyFields() {
    for (auto [from, to] : pairs) {
      for (const FieldInfo& f : from->type().fields.fields()) {
        // The plain copy leaves references aimed at the original's targets; the steps below
        // redirect those that have an entry in the map. If A is cloned with its child B, a
        // reference to B becomes one to B's copy, while a reference to an outside C stays on C.
        f.copy(*to, *from);
        if (f.kind == FieldKind::ReferenceList) {
          // Entries keep their position and number: a list of B, C and null becomes B's copy, C
          // and null.
          std::vector<Object*> targets = f.targets(*to);
          for (Object*& t : targets) {
            auto it = map.find(t);
            if (it != map.end()) t = it->second;
          }
          f.setTargets(*to, targets);
          continue;
        }
        if (f.kind != FieldKind::Reference) continue;
        auto it = map.find(f.target(*to));
        if (it != map.end()) f.setTarget(*to, it->second);
      }
    }
  }
};

namespace {
std::unique_ptr<GameObject> BuildClone(const GameObject& original) {
  RequireAlive(original, "Instantiate");
  CloneContext::CheckCopyable(original);
  CloneContext ctx;
  std::unique_ptr<GameObject> copy = ctx.CopyTree(original);
  ctx.CopyFields();
  // Only the root is renamed, so "Enemy" becomes "Enemy(Clone)" and the names below it still match
  // lookups by path.
  copy->SetName(original.name() + "(Clone)");
  return copy;
}
}  // namespace

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
  Vector3 worldPos = original.transform().position();
  Quaternion worldRot = original.transform().rotation();
  GameObject* copy = CloneContext::Place(BuildClone(original), parent);
  // Without a parent the copied local pose would be taken as the world pose. An original at local
  // x 1 under an unrotated, unscaled parent at x 10 stands at 11, and so must its copy. With a
  // parent given, the local pose is kept relative to that parent. Scale stays the copied local
  // scale either way.
  if (parent == nullptr) {
    copy->transform().SetPosition(worldPos);
    copy->transform().SetRotation(worldRot);
  }
  copy->PropagateActive();
  return copy;
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        GameObject* parent) {
  GameObject* copy = CloneContext::Place(BuildClone(original), parent);
  // The pose is in world space even with a parent, so it is set after Place has linked that
  // parent, and before PropagateActive lets callbacks read it.
  copy->transform().SetPosition(position);
  copy->transform().SetRotation(rotation);
  copy->PropagateActive();
  return copy;
}

}  // namespace engine
