#include "engine/Fields.h"

#include <stdexcept>

namespace engine {

FieldTable& FieldTable::Add(FieldInfo f) {
  if (Find(f.name) != nullptr) {
    throw std::logic_error("FieldTable: field \"" + f.name +
                           "\" declared twice (a base class's DeclareFields called twice?)");
  }
  fields_.push_back(std::move(f));
  return *this;
}

const FieldInfo* FieldTable::Find(std::string_view name) const {
  for (const auto& f : fields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

MethodTable& MethodTable::Add(MethodInfo m) {
  if (Find(m.name) != nullptr) {
    throw std::logic_error("MethodTable: method \"" + m.name + "\" declared twice");
  }
  methods_.push_back(std::move(m));
  return *this;
}

const MethodInfo* MethodTable::Find(std::string_view name) const {
  for (const auto& m : methods_) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

void to_json(nlohmann::json& j, const Vector3& v) { j = nlohmann::json::array({v.x, v.y, v.z}); }

void from_json(const nlohmann::json& j, Vector3& v) {
  if (j.is_array()) {
    if (j.size() > 3) throw std::invalid_argument("a vector has at most 3 parts");
    Vector3 r;
    if (j.size() > 0) r.x = j.at(0).get<float>();
    if (j.size() > 1) r.y = j.at(1).get<float>();
    if (j.size() > 2) r.z = j.at(2).get<float>();
    v = r;
  } else if (j.is_object()) {
    v = Vector3{j.value("x", 0.f), j.value("y", 0.f), j.value("z", 0.f)};
  } else {
    throw std::invalid_argument("a vector is an array [x, y, z] or an object {x, y, z}");
  }
}

}  // namespace engine
