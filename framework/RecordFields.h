#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Orvane {

// The stored fields of a record class, by name, in declaration order:
//
//   struct GameData {
//     static constexpr const char* kStoreName = "GameData";
//     int level = 1;
//     std::vector<int> stars;
//     static void DeclareFields(Orvane::RecordFields<GameData>& f) {
//       f.Field("level", &GameData::level).Field("stars", &GameData::stars);
//     }
//   };
//
// Reading keeps the default of a field missing from the text and ignores unknown keys; a
// field of the wrong JSON type throws nlohmann::json::exception. A class with DeclareFields
// also converts as a nested value (a list of records, a record inside a record).
template <class T>
class RecordFields {
 public:
  template <class M>
  RecordFields& Field(std::string name, M T::*member) {
    entries_.push_back({name,
                        [name, member](const T& r, nlohmann::ordered_json& j) { j[name] = r.*member; },
                        [name, member](const nlohmann::ordered_json& j, T& r) {
                          auto it = j.find(name);
                          if (it != j.end()) it->get_to(r.*member);
                        }});
    return *this;
  }

  void Write(const T& record, nlohmann::ordered_json& j) const {
    j = nlohmann::ordered_json::object();
    for (const auto& e : entries_) e.write(record, j);
  }
  void Read(const nlohmann::ordered_json& j, T& record) const {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a record must be a JSON object", &j);
    for (const auto& e : entries_) e.read(j, record);
  }

  static const RecordFields& Of() {
    static const RecordFields table = [] {
      RecordFields t;
      T::DeclareFields(t);
      return t;
    }();
    return table;
  }

 private:
  struct Entry {
    std::string name;
    std::function<void(const T&, nlohmann::ordered_json&)> write;
    std::function<void(const nlohmann::ordered_json&, T&)> read;
  };
  std::vector<Entry> entries_;
};

template <class T>
concept StoredRecord = requires(RecordFields<T>& f) { T::DeclareFields(f); };

}  // namespace Orvane

namespace nlohmann {

template <class T>
  requires Orvane::StoredRecord<T>
struct adl_serializer<T> {
  template <class J>
  static void to_json(J& j, const T& record) {
    ordered_json o;
    Orvane::RecordFields<T>::Of().Write(record, o);
    j = o;
  }
  template <class J>
  static void from_json(const J& j, T& record) {
    Orvane::RecordFields<T>::Of().Read(ordered_json(j), record);
  }
};

}  // namespace nlohmann
