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

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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
template <class T>
inline constexpr bool kIsRefList = false;
template <class U>
inline constexpr bool kIsRefList<std::vector<Ref<U>>> = true;

// Defined in GameObject.h: the object itself for GameObject, else its first component of U.
template <class U>
Object* PickTarget(GameObject& go);

// Reading a value field from authored JSON, by nlohmann's own rules (a mismatch throws
// nlohmann::json::exception). Every component includes this header, so it holds only the
// declarations: numbers, booleans and strings are read in Fields.cpp, an enumeration as a
// number of its underlying type, a class type by the from_json declared beside it
// (Vector2.h, Color.h), and lists and string-keyed maps of those. A field of any other type
// is not read from authored data (the loader says so when a template sets it).
void ReadJson(const nlohmann::json& j, bool& v);
void ReadJson(const nlohmann::json& j, signed char& v);
void ReadJson(const nlohmann::json& j, unsigned char& v);
void ReadJson(const nlohmann::json& j, short& v);
void ReadJson(const nlohmann::json& j, unsigned short& v);
void ReadJson(const nlohmann::json& j, int& v);
void ReadJson(const nlohmann::json& j, unsigned& v);
void ReadJson(const nlohmann::json& j, long& v);
void ReadJson(const nlohmann::json& j, unsigned long& v);
void ReadJson(const nlohmann::json& j, long long& v);
void ReadJson(const nlohmann::json& j, unsigned long long& v);
void ReadJson(const nlohmann::json& j, float& v);
void ReadJson(const nlohmann::json& j, double& v);
void ReadJson(const nlohmann::json& j, std::string& v);

// Defined in Fields.cpp for every integer type: reads an enumeration's number (a number of
// any kind, not a boolean, as nlohmann reads an enumeration).
template <class Underlying>
void ReadJsonEnum(const nlohmann::json& j, Underlying& raw);

template <class E>
  requires std::is_enum_v<E>
void ReadJson(const nlohmann::json& j, E& e) {
  std::underlying_type_t<E> raw{};
  ReadJsonEnum(j, raw);
  e = static_cast<E>(raw);
}

// The formatter misreads a requires-clause that holds a requires-expression.
// clang-format off
template <class T>
  requires(std::is_class_v<T> && requires(const nlohmann::json& j, T& t) { from_json(j, t); })
void ReadJson(const nlohmann::json& j, T& t) {
  from_json(j, t);
}
// clang-format on

// Calls `element` for each element of the array `j`; throws as nlohmann does for a list
// when `j` is not an array.
void ReadJsonArray(const nlohmann::json& j, const std::function<void(const nlohmann::json&)>& element);

template <class T>
  requires requires(const nlohmann::json& j, T& t) { ReadJson(j, t); }
void ReadJson(const nlohmann::json& j, std::vector<T>& v) {
  std::vector<T> read;
  ReadJsonArray(j, [&read](const nlohmann::json& e) {
    T t{};
    ReadJson(e, t);
    read.push_back(std::move(t));
  });
  v = std::move(read);
}

// Calls `member` for each member of the object `j`, in its order; throws as nlohmann does for
// a map when `j` is not an object.
void ReadJsonObject(const nlohmann::json& j,
                    const std::function<void(const std::string& key, const nlohmann::json& value)>& member);

template <class T, class Compare, class Alloc>
  requires requires(const nlohmann::json& j, T& t) { ReadJson(j, t); }
void ReadJson(const nlohmann::json& j, std::map<std::string, T, Compare, Alloc>& m) {
  std::map<std::string, T, Compare, Alloc> read;
  ReadJsonObject(j, [&read](const std::string& key, const nlohmann::json& value) {
    T t{};
    ReadJson(value, t);
    read.emplace(key, std::move(t));
  });
  m = std::move(read);
}

// A pointer to a data or function member of any class, kept as its bytes, and the calls
// made through it. The tables below hold plain function pointers with these bytes rather
// than std::function: every declared field and method would otherwise instantiate a
// std::function (its manager and invoker) in every file that names the class, and those
// made up most of the build's time.
class MemberBytes {
 public:
  template <class P>
  static MemberBytes Of(P p) {
    static_assert(std::is_trivially_copyable_v<P> && sizeof(P) <= kSize, "a member pointer too large to keep");
    MemberBytes m;
    std::memcpy(m.bytes_, &p, sizeof(P));
    return m;
  }
  template <class P>
  P As() const {
    P p;
    std::memcpy(&p, bytes_, sizeof(P));
    return p;
  }

 private:
  static constexpr std::size_t kSize = 2 * sizeof(void*);
  alignas(void*) unsigned char bytes_[kSize] = {};
};

template <class Sig>
class MemberCall;
// Callable as the std::function it replaces; empty (false) when not set.
template <class R, class... A>
class MemberCall<R(A...)> {
 public:
  using Thunk = R (*)(const MemberBytes&, A...);
  MemberCall() = default;
  MemberCall(Thunk thunk, MemberBytes member) : thunk_(thunk), member_(member) {}
  explicit operator bool() const { return thunk_ != nullptr; }
  R operator()(A... args) const {
    if (thunk_ == nullptr) throw std::logic_error("MemberCall: called while empty (a field or method of another kind?)");
    return thunk_(member_, std::forward<A>(args)...);
  }

 private:
  Thunk thunk_ = nullptr;
  MemberBytes member_;
};

template <class Owner, class M>
void CopyMember(const MemberBytes& m, Component& dst, const Component& src) {
  const auto member = m.As<M Owner::*>();
  static_cast<Owner&>(dst).*member = static_cast<const Owner&>(src).*member;
}
template <class Owner, class M>
void SetMemberJson(const MemberBytes& m, Component& c, const nlohmann::json& j) {
  ReadJson(j, static_cast<Owner&>(c).*(m.As<M Owner::*>()));
}
template <class Owner, class U>
Object* RefTarget(const MemberBytes& m, const Component& c) {
  return (static_cast<const Owner&>(c).*(m.As<Ref<U> Owner::*>())).get();
}
template <class Owner, class U>
bool SetRefTarget(const MemberBytes& m, Component& c, Object* target) {
  auto& field = static_cast<Owner&>(c).*(m.As<Ref<U> Owner::*>());
  if (target == nullptr) {
    field = nullptr;
    return true;
  }
  U* typed = dynamic_cast<U*>(target);
  if (typed == nullptr) return false;
  field = typed;
  return true;
}
template <class U>
Object* PickMember(const MemberBytes&, GameObject& go) {
  return PickTarget<U>(go);
}
template <class Owner, class U>
std::vector<Object*> RefListTargets(const MemberBytes& m, const Component& c) {
  std::vector<Object*> out;
  for (const auto& r : static_cast<const Owner&>(c).*(m.As<std::vector<Ref<U>> Owner::*>())) out.push_back(r.get());
  return out;
}
template <class Owner, class U>
bool SetRefListTargets(const MemberBytes& m, Component& c, const std::vector<Object*>& targets) {
  std::vector<Ref<U>> refs;
  for (Object* t : targets) {
    if (t == nullptr) {
      refs.emplace_back();
      continue;
    }
    U* typed = dynamic_cast<U*>(t);
    if (typed == nullptr) return false;
    refs.emplace_back(typed);
  }
  static_cast<Owner&>(c).*(m.As<std::vector<Ref<U>> Owner::*>()) = std::move(refs);
  return true;
}
}  // namespace detail

enum class FieldKind { Value, Reference, ReferenceList };

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Value;
  std::string typeName;  // the value type, or the referenced class
  // Copies the field from `src` to `dst` (both of the declaring class).
  detail::MemberCall<void(Component& dst, const Component& src)> copy;
  // Value fields: assigns from authored JSON; throws nlohmann::json::exception on a
  // mismatch. Empty when the value type has no JSON conversion.
  detail::MemberCall<void(Component&, const nlohmann::json&)> setJson;
  // Reference fields.
  detail::MemberCall<Object*(const Component&)> target;
  // False when `target` is not of the referenced class; nullptr clears the reference.
  detail::MemberCall<bool(Component&, Object* target)> setTarget;
  // What a reference to `go` means for this field: the object or one of its components.
  detail::MemberCall<Object*(GameObject& go)> pick;
  // Reference lists (`pick` and `typeName` as for a reference): the current targets, and
  // replacing them all; false when one is not of the referenced class (nothing changes).
  detail::MemberCall<std::vector<Object*>(const Component&)> targets;
  detail::MemberCall<bool(Component&, const std::vector<Object*>&)> setTargets;
};

class FieldTable {
 public:
  template <class M, class Owner>
  FieldTable& Value(std::string name, M Owner::*member) {
    static_assert(std::is_base_of_v<Component, Owner>, "fields belong to component classes");
    static_assert(!detail::kIsRef<M>, "declare handles with Ref(), so that Instantiate remaps them");
    static_assert(!detail::kIsRefList<M>, "declare lists of handles with Refs(), so that Instantiate remaps them");
    const auto bytes = detail::MemberBytes::Of(member);
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::Value;
    f.typeName = detail::Demangle(typeid(M).name());
    f.copy = {&detail::CopyMember<Owner, M>, bytes};
    if constexpr (requires(const nlohmann::json& j, M& m) { detail::ReadJson(j, m); }) {
      f.setJson = {&detail::SetMemberJson<Owner, M>, bytes};
    }
    return Add(std::move(f));
  }

  template <class U, class Owner>
  FieldTable& Ref(std::string name, engine::Ref<U> Owner::*member) {
    static_assert(std::is_base_of_v<Component, Owner>, "fields belong to component classes");
    const auto bytes = detail::MemberBytes::Of(member);
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::Reference;
    f.typeName = detail::Demangle(typeid(U).name());
    f.copy = {&detail::CopyMember<Owner, engine::Ref<U>>, bytes};
    f.target = {&detail::RefTarget<Owner, U>, bytes};
    f.setTarget = {&detail::SetRefTarget<Owner, U>, bytes};
    f.pick = {&detail::PickMember<U>, bytes};
    return Add(std::move(f));
  }

  // A list of handles; Instantiate remaps each entry like a single reference.
  template <class U, class Owner>
  FieldTable& Refs(std::string name, std::vector<engine::Ref<U>> Owner::*member) {
    static_assert(std::is_base_of_v<Component, Owner>, "fields belong to component classes");
    const auto bytes = detail::MemberBytes::Of(member);
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::ReferenceList;
    f.typeName = detail::Demangle(typeid(U).name());
    f.copy = {&detail::CopyMember<Owner, std::vector<engine::Ref<U>>>, bytes};
    f.targets = {&detail::RefListTargets<Owner, U>, bytes};
    f.setTargets = {&detail::SetRefListTargets<Owner, U>, bytes};
    f.pick = {&detail::PickMember<U>, bytes};
    return Add(std::move(f));
  }

  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* Find(std::string_view name) const;

 private:
  FieldTable& Add(FieldInfo f);
  std::vector<FieldInfo> fields_;
};

namespace detail {
template <class Owner>
void CallMethod(const MemberBytes& m, Behaviour& b) {
  (static_cast<Owner&>(b).*(m.As<void (Owner::*)()>()))();
}
template <class Owner>
void CallIntMethod(const MemberBytes& m, Behaviour& b, int arg) {
  (static_cast<Owner&>(b).*(m.As<void (Owner::*)(int)>()))(arg);
}
template <class T>
std::unique_ptr<Component> CreateComponent() {
  return std::unique_ptr<Component>(new T());
}
}  // namespace detail

struct MethodInfo {
  std::string name;
  detail::MemberCall<void(Behaviour&)> call;          // set for a method without arguments
  detail::MemberCall<void(Behaviour&, int)> callInt;  // set for a method taking one int
};

// Methods of a behaviour class callable by name (Invoke, UI button bindings).
class MethodTable {
 public:
  template <class Owner>
  MethodTable& Add(std::string name, void (Owner::*method)()) {
    static_assert(std::is_base_of_v<Behaviour, Owner>, "methods belong to behaviour classes");
    MethodInfo m;
    m.name = std::move(name);
    m.call = {&detail::CallMethod<Owner>, detail::MemberBytes::Of(method)};
    return Add(std::move(m));
  }

  // A method taking one int (bound by name to a UI button with an int argument). Invoke
  // cannot call it.
  template <class Owner>
  MethodTable& Add(std::string name, void (Owner::*method)(int)) {
    static_assert(std::is_base_of_v<Behaviour, Owner>, "methods belong to behaviour classes");
    MethodInfo m;
    m.name = std::move(name);
    m.callInt = {&detail::CallIntMethod<Owner>, detail::MemberBytes::Of(method)};
    return Add(std::move(m));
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
  std::unique_ptr<Component> (*create)() = nullptr;  // null: not default-constructible
  FieldTable fields;
  MethodTable methods;
};

template <class T>
const ComponentType& TypeOf() {
  static const ComponentType type = [] {
    ComponentType t;
    t.name = detail::Demangle(typeid(T).name());
    if constexpr (std::is_default_constructible_v<T>) t.create = &detail::CreateComponent<T>;
    // clang-format off
    if constexpr (requires(FieldTable& f) { T::DeclareFields(f); }) T::DeclareFields(t.fields);
    if constexpr (requires(MethodTable& m) { T::DeclareMethods(m); }) T::DeclareMethods(t.methods);
    // clang-format on
    return t;
  }();
  return type;
}

// Authored vectors: [x, y, z] or {"x": .., "y": .., "z": ..}; missing parts are 0.
void to_json(nlohmann::json& j, const Vector3& v);
void from_json(const nlohmann::json& j, Vector3& v);

}  // namespace engine
