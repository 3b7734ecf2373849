#include "engine/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace detail {
std::string Demangle(const char* mangled) {
  int status = 0;
  char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && out != nullptr) ? out : mangled;
  std::free(out);
  return name;
}
}  // namespace detail

// Process-wide on purpose: every object is freed with its engine, so the table holds no
// session state, and generations that keep counting across engines mean a handle kept from
// an earlier engine never resolves to an object of a later one.
ObjectRegistry::State& ObjectRegistry::state() {
  static State s;
  return s;
}

ObjectId ObjectRegistry::Register(Object* object) {
  State& s = state();
  if (s.slots.empty()) s.slots.emplace_back();
  uint32_t index;
  if (!s.free.empty()) {
    index = s.free.back();
    s.free.pop_back();
  } else {
    index = static_cast<uint32_t>(s.slots.size());
    s.slots.emplace_back();
  }
  s.slots[index].object = object;
  ++s.live;
  return {index, s.slots[index].generation};
}

void ObjectRegistry::Release(ObjectId id) {
  State& s = state();
  if (id.index == 0 || id.index >= s.slots.size()) return;
  Slot& slot = s.slots[id.index];
  if (slot.generation != id.generation || slot.object == nullptr) return;
  slot.object = nullptr;
  ++slot.generation;
  --s.live;
  // A slot whose generation would wrap is retired, so that a key is never seen twice.
  if (slot.generation != 0) s.free.push_back(id.index);
}

Object* ObjectRegistry::Resolve(ObjectId id) {
  State& s = state();
  if (id.index == 0 || id.index >= s.slots.size()) return nullptr;
  const Slot& slot = s.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t ObjectRegistry::LiveCount() { return state().live; }

Object::Object() : id_(ObjectRegistry::Register(this)) {}

Object::~Object() {
  if (!destroyed_) ObjectRegistry::Release(id_);
}

void Object::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  ObjectRegistry::Release(id_);
}

}  // namespace engine
