#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>

namespace ui {

class Object;

namespace detail {
// Looks a slot up in the live stage; nullptr when there is no stage, the slot is empty,
// its generation differs or the object is disposed.
Object* ResolveRef(uint32_t slot, uint32_t generation);
}  // namespace detail

// Weak handle to a UI object: a slot index starting at 1 (a zeroed handle is null) and
// the generation the slot had when the object was created. Generations come from one
// process-wide counter, so key() is never reused for another object, even across stages.
// A handle goes dead the moment its object is disposed, although the memory itself lives
// on until the end of the frame.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) {  // NOLINT(google-explicit-constructor): handles stand in for pointers
    if (obj != nullptr) {
      slot_ = obj->refSlot();
      generation_ = obj->refGeneration();
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : slot_(other.slot()), generation_(other.generation()) {}

  // nullptr when the object is gone.
  T* get() const {
    if (slot_ == 0) return nullptr;
    return static_cast<T*>(detail::ResolveRef(slot_, generation_));
  }
  bool alive() const { return get() != nullptr; }
  explicit operator bool() const { return alive(); }
  T* operator->() const {
    T* p = get();
    if (p == nullptr) {
      throw std::logic_error("ui::Ref: the object is disposed or was never set (check alive() before use)");
    }
    return p;
  }
  T& operator*() const { return *operator->(); }

  void Reset() { slot_ = 0, generation_ = 0; }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  // Stable identity of the object: never reused for another object in this process. The
  // top bit is set (0 for a null handle) so that UI keys stay apart from other libraries'
  // small keys in a shared tween manager.
  uint64_t key() const { return slot_ == 0 ? 0 : (uint64_t{1} << 63) | (uint64_t(generation_) << 32) | slot_; }

  template <class U>
  bool operator==(const Ref<U>& o) const {
    return slot_ == o.slot() && generation_ == o.generation();
  }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace ui

template <class T>
struct std::hash<ui::Ref<T>> {
  size_t operator()(const ui::Ref<T>& r) const noexcept { return std::hash<uint64_t>{}(r.key()); }
};
