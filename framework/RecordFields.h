#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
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
//
// The range of a number field is declared after it, and checked on the JSON value before it
// is converted (so 1e300 never reaches an int):
//
//     f.Field("level", &GameData::level).Within(1, 100000)
//      .Field("stars", &GameData::stars).Within(0, 3).AtMost(100);
//
// For a list or a map, Within bounds every value and AtMost the number of entries. A value
// outside its range, a null (how a NaN or an infinity is written) or a list or map with too
// many entries is out of range: the field keeps its default, and Read names it in its report.
// A map loses only its entries that are out of range. A record that is meaningless with one
// field reset declares WholeOnRangeFault(): then any field out of range resets the record.
template <class T>
class RecordFields {
 public:
  template <class M>
  RecordFields& Field(std::string name, M T::*member) {
    Entry e;
    e.name = std::move(name);
    static_assert(sizeof(M T::*) <= sizeof(e.member), "a member pointer too large to keep");
    std::memcpy(e.member, &member, sizeof(member));
    e.write = &WriteMember<M>;
    e.read = &ReadMember<M>;
    entries_.push_back(std::move(e));
    return *this;
  }

  // Every value of the field declared last lies in [low, high].
  RecordFields& Within(double low, double high) {
    if (entries_.empty() || !(low <= high)) {
      throw std::logic_error("RecordFields::Within: no field declared before it, or an empty range");
    }
    entries_.back().range.bounded = true;
    entries_.back().range.low = low;
    entries_.back().range.high = high;
    return *this;
  }
  // The list or map declared last holds at most `entries` entries.
  RecordFields& AtMost(std::size_t entries) {
    if (entries_.empty()) throw std::logic_error("RecordFields::AtMost: no field declared before it");
    entries_.back().range.maxEntries = entries;
    return *this;
  }
  // Any field out of range resets the whole record to its defaults.
  RecordFields& WholeOnRangeFault() {
    wholeOnRangeFault_ = true;
    return *this;
  }

  void Write(const T& record, nlohmann::ordered_json& j) const {
    j = nlohmann::ordered_json::object();
    for (const auto& e : entries_) e.write(e, record, j);
  }
  // `outOfRange`, when given, receives the name of every field (or "map.key" entry) that was
  // out of range and kept its default.
  void Read(const nlohmann::ordered_json& j, T& record, std::vector<std::string>* outOfRange = nullptr) const {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a record must be a JSON object", &j);
    std::vector<std::string> faults;
    for (const auto& e : entries_) {
      auto it = j.find(e.name);
      if (it == j.end()) continue;
      if (!e.range.Declared()) {
        e.read(e, *it, record);
        continue;
      }
      if (it->is_object()) {
        if (it->size() > e.range.maxEntries) {
          faults.push_back(e.name);
          continue;
        }
        if (!e.range.bounded) {
          e.read(e, *it, record);
          continue;
        }
        // A map: only the entries out of range are dropped.
        nlohmann::ordered_json kept = nlohmann::ordered_json::object();
        for (auto entry = it->begin(); entry != it->end(); ++entry) {
          if (e.range.Holds(entry.value())) {
            kept[entry.key()] = entry.value();
          } else {
            faults.push_back(e.name + "." + entry.key());
          }
        }
        e.read(e, kept, record);
        continue;
      }
      if (!e.range.Fits(*it)) {
        faults.push_back(e.name);
        continue;
      }
      e.read(e, *it, record);
    }
    if (!faults.empty() && wholeOnRangeFault_) record = T{};
    if (outOfRange != nullptr) outOfRange->insert(outOfRange->end(), faults.begin(), faults.end());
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
  struct Range {
    bool bounded = false;
    double low = 0;
    double high = 0;
    std::size_t maxEntries = std::numeric_limits<std::size_t>::max();

    bool Declared() const { return bounded || maxEntries != std::numeric_limits<std::size_t>::max(); }
    // One value: a number within the bounds; a value of another kind is left to the
    // conversion, which refuses what does not fit the field.
    bool Holds(const nlohmann::ordered_json& v) const {
      if (!bounded) return true;
      if (v.is_null()) return false;
      if (!v.is_number()) return true;
      // long double holds every 64-bit integer exactly.
      long double x = v.is_number_unsigned()  ? static_cast<long double>(v.get<std::uint64_t>())
                      : v.is_number_integer() ? static_cast<long double>(v.get<std::int64_t>())
                                              : static_cast<long double>(v.get<double>());
      return x >= static_cast<long double>(low) && x <= static_cast<long double>(high);
    }
    bool Fits(const nlohmann::ordered_json& v) const {
      if (v.is_array()) {
        if (v.size() > maxEntries) return false;
        for (const auto& item : v) {
          if (!Holds(item)) return false;
        }
        return true;
      }
      return Holds(v);
    }
  };
  // Plain function pointers over the member pointer's bytes: a std::function per field
  // would instantiate its manager and invoker for every field in every file that reads a
  // record.
  struct Entry {
    std::string name;
    alignas(void*) unsigned char member[2 * sizeof(void*)] = {};
    void (*write)(const Entry&, const T&, nlohmann::ordered_json&) = nullptr;
    void (*read)(const Entry&, const nlohmann::ordered_json&, T&) = nullptr;
    Range range;

    template <class M>
    M T::*Member() const {
      M T::*m;
      std::memcpy(&m, member, sizeof(m));
      return m;
    }
  };
  template <class M>
  static void WriteMember(const Entry& e, const T& r, nlohmann::ordered_json& j) {
    j[e.name] = r.*(e.template Member<M>());
  }
  template <class M>
  static void ReadMember(const Entry& e, const nlohmann::ordered_json& value, T& r) {
    value.get_to(r.*(e.template Member<M>()));
  }
  std::vector<Entry> entries_;
  bool wholeOnRangeFault_ = false;
};

template <class T>
concept StoredRecord = requires(RecordFields<T>& f) {
  T::DeclareFields(f);
};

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
