#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object;

// Identity of a live engine object: a slot index starting at 1 (so a zeroed id is null)
// plus the slot's generation, bumped whenever the slot is released.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;

  constexpr bool null() const { return index == 0; }
  constexpr uint64_t key() const { return (uint64_t{generation} << 32) | index; }
  constexpr bool operator==(const ObjectId&) const = default;
};

namespace detail {
// The readable name of a C++ type from typeid(T).name().
std::string Demangle(const char* mangled);
}  // namespace detail

// The slot table every handle resolves through. Main thread only.
class ObjectRegistry {
 public:
  static ObjectId Register(Object* object);
  // The slot reads as empty at once; the next object in it gets a new generation.
  static void Release(ObjectId id);
  static Object* Resolve(ObjectId id);
  static size_t LiveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  struct State {
    std::vector<Slot> slots;  // slots[0] is never used
    std::vector<uint32_t> free;
    size_t live = 0;
  };
  static State& state();
};

// Base of scene objects and components: an identity in the registry for handles.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return id_; }
  // True once the object was destroyed; its memory may still be readable until the end
  // of the frame, but no handle resolves to it.
  bool destroyed() const { return destroyed_; }

 protected:
  Object();

 private:
  friend class GameObject;
  friend class Engine;
  void MarkDestroyed();

  ObjectId id_;
  bool destroyed_ = false;
};

}  // namespace engine
