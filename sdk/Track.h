#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

// Key/value pairs in the order they were added.
using TrackPairs = std::vector<std::pair<std::string, std::string>>;

// One value of a tracking call: a text that may be absent, or an int32 (always present).
struct TrackValue {
  TrackValue() = default;
  TrackValue(std::nullopt_t) {}
  TrackValue(const char* text) : present(text != nullptr), isInt(false), text(text ? text : "") {}
  TrackValue(std::string t) : present(true), isInt(false), text(std::move(t)) {}
  TrackValue(std::optional<std::string> t) : present(t.has_value()), isInt(false), text(t.value_or("")) {}
  TrackValue(int32_t v) : present(true), isInt(true), text(std::to_string(v)) {}

  bool present = false;
  bool isInt = false;
  std::string text;
};

// Flattened form: key + "," + value + "#" for every pair, in order.
std::string FlattenPairs(const TrackPairs& pairs);

namespace analy {

// A tracking event under construction.
class Track {
 public:
  static constexpr const char* EbKey1 = "eb_key1";
  static constexpr const char* EbKey2 = "eb_key2";
  static constexpr const char* SplitKey = ",";
  static constexpr const char* SplitArray = "#";

  Track(int16_t src, std::string name) : _src(src), _name(std::move(name)) {}

  // An empty key is ignored; an absent value removes the key. A key put again keeps its
  // place and takes the new value.
  Track& Put(const std::string& key, const char* value);
  Track& Put(const std::string& key, const std::string& value);
  Track& Put(const std::string& key, int32_t value) { return Put(key, std::to_string(value)); }
  Track& Put(const std::string& key, int64_t value) { return Put(key, std::to_string(value)); }
  Track& Put(const std::string& key, bool value) { return Put(key, value ? "True" : "False"); }
  Track& Put(const TrackPairs* pairs);
  Track& Put1(const TrackValue& value);
  Track& Put2(const TrackValue& value);
  // A text value goes in only when present; an int32 always.
  Track& Put12(const TrackValue& value1, const TrackValue& value2);

  std::string Expands() const { return FlattenPairs(_dictionary); }
  void Commit();

  int16_t src() const { return _src; }
  const std::string& name() const { return _name; }

 private:
  int16_t _src;
  std::string _name;
  TrackPairs _dictionary;
};

}  // namespace analy

namespace ad {

// The statistics bag passed with ad calls; its text is the flattened pairs.
class AdEvent {
 public:
  static constexpr const char* ExtKey1 = "ext_key1";
  static constexpr const char* ExtKey2 = "ext_key2";
  static constexpr const char* SplitKey = ",";
  static constexpr const char* SplitArray = "#";

  // An empty key is ignored; an absent value is kept as an empty one.
  AdEvent& Put(const std::string& key, const char* value);
  AdEvent& Put(const std::string& key, const std::string& value);
  AdEvent& Put(const std::string& key, int32_t value) { return Put(key, std::to_string(value)); }
  AdEvent& Put(const std::string& key, int64_t value) { return Put(key, std::to_string(value)); }
  AdEvent& Put(const std::string& key, bool value) { return Put(key, value ? "True" : "False"); }
  AdEvent& Put(const TrackPairs* pairs);
  AdEvent& Put1(const TrackValue& value);
  AdEvent& Put2(const TrackValue& value);
  AdEvent& Put12(const TrackValue& value1, const TrackValue& value2);

  std::string ToString() const { return FlattenPairs(_dictionary); }

 private:
  TrackPairs _dictionary;
};

}  // namespace ad

// One-line tracking calls.
class SdkTrack {
 public:
  static analy::Track Track512(const std::string& name, const TrackValue& value1 = {},
                               const TrackValue& value2 = {}, const TrackPairs* pairs = nullptr);
  static void Track512Commit(const std::string& name, const TrackValue& value1 = {},
                             const TrackValue& value2 = {}, const TrackPairs* pairs = nullptr);
  static analy::Track Track513(const std::string& name, const TrackValue& value1 = {},
                               const TrackValue& value2 = {}, const TrackPairs* pairs = nullptr);
  static void Track513Commit(const std::string& name, const TrackValue& value1 = {},
                             const TrackValue& value2 = {}, const TrackPairs* pairs = nullptr);
};

}  // namespace sdk
