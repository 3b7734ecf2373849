#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/Object.h"

namespace engine {

// A weak handle to an engine object (a GameObject or a component). Keep one instead of a
// raw pointer for anything held past the current call: once the object is destroyed every
// handle to it resolves to nullptr, even if the slot was reused by a newer object.
template <class T>
class Ref {
 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: implicit on purpose, like a pointer
    if (object != nullptr) id_ = static_cast<const Object*>(object)->id();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {
    if (other.get() == nullptr) id_ = other.id();
  }

  // The object, or nullptr when it is gone.
  T* get() const {
    Object* o = ObjectRegistry::Resolve(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }

  T* operator->() const {
    T* p = get();
    if (p == nullptr) {
      throw std::logic_error("Ref<" + detail::Demangle(typeid(T).name()) +
                             ">: dereferenced a handle whose object is gone (destroyed, or "
                             "never set); check alive() first");
    }
    return p;
  }
  T& operator*() const { return *operator->(); }

  // Stable for the object's whole life and never reused for another object; 0 for null.
  uint64_t key() const { return id_.key(); }
  ObjectId id() const { return id_; }

  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  ObjectId id_;
};

}  // namespace engine
