#pragma once

// Field and method tables of component classes.
//
// A component class that is copied by Instantiate or filled from authored content lists
// its fields once, by name:
//
//   class Mover : public engine::Behaviour {
//    public:
//     static void DeclareFields(engine::FieldTable& f) {
//       f.Value("speed", &Mover::speed).Ref("target", &Mover::target);
//     }
//     static void DeclareMethods(engine::MethodTable& m) { m.Add("Fire", &Mover::Fire); }
//     float speed = 1.f;
//     engine::Ref<engine::GameObject> target;
//     void Fire();
//   };
//
// A derived class calls its base's DeclareFields first. Fields that are not listed are
// left at their default-constructed values by Instantiate.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Component;
class Behaviour;
class GameObject;

namespace detail {
template <class T>
inline constexpr bool kIsRef = false;
template <class U>
inline constexpr bool kIsRef<Ref<U>> = true;

// Defined in GameObject.h: the object itself for GameObject, else its first component of U.
template <class U>
Object* PickTarget(GameObject& go);
}  // namespace detail

enum class FieldKind { Value, Reference };

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Value;
  std::string typeName;  // the value type, or the referenced class
  // Copies the field from `src` to `dst` (both of the declaring class).
  std::function<void(Component& dst, const Component& src)> copy;
  // Value fields: assigns from authored JSON; throws nlohmann::json::exception on a
  // mismatch. Empty when the value type has no JSON conversion.
  std::function<void(Component&, const nlohmann::json&)> setJson;
  // Reference fields.
  std::function<Object*(const Component&)> target;
  // False when `target` is not of the referenced class; nullptr clears the reference.
  std::function<bool(Component&, Object* target)> setTarget;
  // What a reference to `go` means for this field: the object or one of its components.
  std::function<Object*(GameObject& go)> pick;
};

class FieldTable {
 public:
  template <class M, class Owner>
  FieldTable& Value(std::string name, M Owner::*member) {
    static_assert(std::is_base_of_v<Component, Owner>, "fields belong to component classes");
    static_assert(!detail::kIsRef<M>, "declare handles with Ref(), so that Instantiate remaps them");
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::Value;
    f.typeName = detail::Demangle(typeid(M).name());
    f.copy = [member](Component& dst, const Component& src) {
      static_cast<Owner&>(dst).*member = static_cast<const Owner&>(src).*member;
    };
    if constexpr (requires(const nlohmann::json& j, M& m) { j.get_to(m); }) {
      f.setJson = [member](Component& c, const nlohmann::json& j) {
        j.get_to(static_cast<Owner&>(c).*member);
      };
    }
    return Add(std::move(f));
  }

  template <class U, class Owner>
  FieldTable& Ref(std::string name, engine::Ref<U> Owner::*member) {
    static_assert(std::is_base_of_v<Component, Owner>, "fields belong to component classes");
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::Reference;
    f.typeName = detail::Demangle(typeid(U).name());
    f.copy = [member](Component& dst, const Component& src) {
      static_cast<Owner&>(dst).*member = static_cast<const Owner&>(src).*member;
    };
    f.target = [member](const Component& c) -> Object* {
      return (static_cast<const Owner&>(c).*member).get();
    };
    f.setTarget = [member](Component& c, Object* target) {
      if (target == nullptr) {
        static_cast<Owner&>(c).*member = nullptr;
        return true;
      }
      U* typed = dynamic_cast<U*>(target);
      if (typed == nullptr) return false;
      static_cast<Owner&>(c).*member = typed;
      return true;
    };
    f.pick = [](GameObject& go) { return detail::PickTarget<U>(go); };
    return Add(std::move(f));
  }

  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* Find(std::string_view name) const;

 private:
  FieldTable& Add(FieldInfo f);
  std::vector<FieldInfo> fields_;
};

struct MethodInfo {
  std::string name;
  std::function<void(Behaviour&)> call;
};

// Methods of a behaviour class callable by name (Invoke).
class MethodTable {
 public:
  template <class Owner>
  MethodTable& Add(std::string name, void (Owner::*method)()) {
    static_assert(std::is_base_of_v<Behaviour, Owner>, "methods belong to behaviour classes");
    return Add(MethodInfo{std::move(name),
                          [method](Behaviour& b) { (static_cast<Owner&>(b).*method)(); }});
  }

  const std::vector<MethodInfo>& methods() const { return methods_; }
  const MethodInfo* Find(std::string_view name) const;

 private:
  MethodTable& Add(MethodInfo m);
  std::vector<MethodInfo> methods_;
};

// What the engine knows about a component class: its name, how to make a blank one (for
// Instantiate) and its field and method tables.
struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;  // empty: not default-constructible
  FieldTable fields;
  MethodTable methods;
};

template <class T>
const ComponentType& TypeOf() {
  static const ComponentType type = [] {
    ComponentType t;
    t.name = detail::Demangle(typeid(T).name());
    if constexpr (std::is_default_constructible_v<T>) {
      t.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    if constexpr (requires(FieldTable& f) { T::DeclareFields(f); }) T::DeclareFields(t.fields);
    if constexpr (requires(MethodTable& m) { T::DeclareMethods(m); }) T::DeclareMethods(t.methods);
    return t;
  }();
  return type;
}

// Authored vectors: [x, y, z] or {"x": .., "y": .., "z": ..}; missing parts are 0.
void to_json(nlohmann::json& j, const Vector3& v);
void from_json(const nlohmann::json& j, Vector3& v);

}  // namespace engine
