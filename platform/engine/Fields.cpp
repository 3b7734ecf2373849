/*
 * Keeps tables of fields and methods that are looked up by name, and turns JSON into C++ values
 * through nlohmann's library. The tables are searched from the front, and Add refuses a name that
 * is already there, so a lookup has at most one match. Values of the wrong JSON type end in an
 * exception, either nlohmann's own or, for a malformed vector, std::invalid_argument.
 */
#include "engine/Fields.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

namespace detail {

// These overloads leave conversion to nlohmann, which throws on a wrong type but casts numbers
// without a range check: 3.7 read into an int gives 3, and 300 into an unsigned char gives 44.
void ReadJson(const nlohmann::json& j, bool& v) { j.get_to(v); }
void ReadJson(const nlohmann::json& j, signed char& v) { j.get_to(v); }
void ReadJson(const nlohmann::json& j, unsigned char& v) { j.get_to(v); }
void ReadJson(const nlohmann::json& j, short& v) { j.get_to(v); }
void ReadJson(const nlohmann::json& j, unsigned short& v) { j.get_to(v); }
void ReadJson(const nlohmann::json& j, int& v) { j.get_to(v); }
void ReadJson(const nlohmann::json& j, unsigned& v) { j.get_to(v); }
void ReadJson(const nlohmann::json& j, long& v) { j.get_to(v); }
void ReadJson(const nlohmann::json& j, unsigned long& v) { j.get_to(v); }
void ReadJson(const nlohmann::json& j, long long& v) { j.get_to(v); }
void ReadJson(const nlohmann::json& j, unsigned long long& v) { j.get_to(v); }
void ReadJson(const nlohmann::json& j, float& v) { j.get_to(v); }
void ReadJson(const nlohmann::json& j, double& v) { j.get_to(v); }
void ReadJson(const nlohmann::json& j, std::string& v) { j.get_to(v); }

template <class Underlying>
void ReadJsonEnum(const nlohmann::json& j, Underlying& raw) {
  // A local enum with the same underlying type makes nlohmann take its enum path for a plain
  // integer. raw is written last, so it keeps its value if the read throws.
  enum class Enum : Underlying {};
  Enum e{};
  j.get_to(e);
  raw = static_cast<Underlying>(e);
}

// The template's body is in this source, so other sources can link against it just for the
// underlying types instantiated here.
template void ReadJsonEnum(const nlohmann::json&, char&);
template void ReadJsonEnum(const nlohmann::json&, signed char&);
template void ReadJsonEnum(const nlohmann::json&, unsigned char&);
template void ReadJsonEnum(const nlohmann::json&, short&);
template void ReadJsonEnum(const nlohmann::json&, unsigned short&);
template void ReadJsonEnum(const nlohmann::json&, int&);
template void ReadJsonEnum(const nlohmann::json&, unsigned&);
template void ReadJsonEnum(const nlohmann::json&, long&);
template void ReadJsonEnum(const nlohmann::json&, unsigned long&);
template void ReadJsonEnum(const nlohmann::json&, long long&);
template void ReadJsonEnum(const nlohmann::json&, unsigned long long&);

void ReadJsonArray(const nlohmann::json& j, const std::function<void(const nlohmann::json&)>& element) {
  if (!j.is_array()) {
    // nlohmann's own error for a list read from a non-array ("type must be array, but is ...").
    std::vector<int> list;
    // Throws for a non-array, so the loop below sees arrays alone.
    j.get_to(list);
  }
  for (const auto& e : j) element(e);
}

void ReadJsonObject(const nlohmann::json& j,
                    const std::function<void(const std::string& key, const nlohmann::json& value)>& member) {
  if (!j.is_object()) {
    // nlohmann's own error for a map read from a non-object ("type must be object, but is ...").
    std::map<std::string, int> map;
    j.get_to(map);
  }
  // nlohmann::json keeps members sorted by key, so b followed by a in the text is visited as a,
  // then b.
  for (const auto& [key, value] : j.items()) member(key, value);
}

}  // namespace detail

void to_json(nlohmann::json& j, const Vector3& v) { j = nlohmann::json::array({v.x, v.y, v.z}); }

void from_json(const nlohmann::json& j, Vector3& v) {
  if (j.is_array()) {
    if (j.size() > 3) throw std::invalid_argument("a vector has at most 3 parts");
    // Filled first and copied at the end, so v is unchanged if a part is not a number. Missing
    // parts keep their default: [1, 2] sets just x and y.
    Vector3 r;
    if (j.size() > 0) r.x = j.at(0).get<float>();
    if (j.size() > 1) r.y = j.at(1).get<float>();
    if (j.size() > 2) r.z = j.at(2).get<float>();
    v = r;
  } else if (j.is_object()) {
    // Missing keys read as 0 and other keys are ignored: an object with just y = 2 gives (0, 2,
    // 0).
    v = Vector3{j.value("x", 0.f), j.value("y", 0.f), j.value("z", 0.f)};
  } else {
    throw std::invalid_argument("a vector is an array [x, y, z] or an object {x, y, z}");
  }
}

}  // namespace engine
