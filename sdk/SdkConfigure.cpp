/*
 * Turns the JSON ad configuration into slot entries, and prints entries back as text. Load and
 * FromText both end in FromJson, which walks the entries, reads fields through a FieldReader and
 * hands nested lists to ReadList. Each reader carries a text saying where it stands, so a log line
 * can point at the exact element. Entries start from the struct defaults, and a field is
 * overwritten only by a value that fits.
 */
#include "sdk/SdkConfigure.h"

#include <set>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/CsText.h"

namespace GameSdk::Bean {

std::string ToName(SdkAdConfigureType type) {
  switch (type) {
    case SdkAdConfigureType::Open: return "Open";
    case SdkAdConfigureType::Full: return "Full";
    case SdkAdConfigureType::Reward: return "Reward";
    case SdkAdConfigureType::Banner: return "Banner";
  }
  // Reached for numbers without an enumerator, which FieldReader::Enum lets through: 7 prints as
  // "7".
  return std::to_string(static_cast<int32_t>(type));
}

std::string ToName(SdkFilterConfigureType type) {
  switch (type) {
    case SdkFilterConfigureType::FirstNoShow: return "FirstNoShow";
    case SdkFilterConfigureType::CountInterval: return "CountInterval";
    case SdkFilterConfigureType::TimeInterval: return "TimeInterval";
  }
  return std::to_string(static_cast<int32_t>(type));
}

std::string ToName(UsedType type) {
  switch (type) {
    case UsedType::AD: return "AD";
    case UsedType::BUY: return "BUY";
    case UsedType::FREE: return "FREE";
  }
  return std::to_string(static_cast<int32_t>(type));
}

std::string SdkFilterConfigure::ToString() const {
  return "SdkFilterConfigureType:" + ToName(SdkFilterConfigureType) + "\n" +
         "NeedResetEverDay:" + Orvane::CsText(NeedResetEverDay) + "\n" + "ServerIdName:" + ServerIdName() + "\n" +
         "SaveKey:" + SaveKey + "\n" + "ControllerKey:" + ControllerKey + "\n" +
         "DefaultContent:" + std::to_string(DefaultContent) + "\n";
}

std::string SdkCountConfigure::ToString() const {
  return "UsedType:" + ToName(UsedType) + "\n" + "NeedResetEverDay:" + Orvane::CsText(NeedResetEverDay) + "\n" +
         "MaxCount:" + std::to_string(MaxCount) + "\n";
}

int32_t SdkAdConfigure::position() const {
  switch (SdkAdConfigureType) {
    // Inside this struct the plain name SdkAdConfigureType is the member, which hides the enum of
    // the same name; the Bean:: prefix is needed to reach the type.
    case Bean::SdkAdConfigureType::Open: return 1;
    case Bean::SdkAdConfigureType::Full: return 2;
    case Bean::SdkAdConfigureType::Reward: return 3;
    case Bean::SdkAdConfigureType::Banner: return 4;
  }
  return 4;
}

std::string SdkAdConfigure::ToString() const {
  std::string text = "StatictKey:" + StatictKey + "\n" + "SdkAdConfigureType:" + ToName(SdkAdConfigureType) + "\n" +
                     "position:" + std::to_string(position()) + "\n" + "filter:";
  for (const auto& f : AdFilterConfigures) text += f.ToString();
  text += "\ncount:";
  for (const auto& c : AdCountConfigures) text += c.ToString();
  return text + "\n";
}

}  // namespace GameSdk::Bean

// [SECTION] Reading the authored text

namespace {

using Json = nlohmann::ordered_json;
using namespace GameSdk::Bean;

// Reads fields of one JSON object; a field of the wrong type is logged and left alone.
class FieldReader {
 public:
  // The JSON object is held by reference and must outlive the reader; the location text is the
  // reader's own copy.
  FieldReader(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

  void Int(const char* field, int32_t& out) const {
    const Json* v = Find(field);
    if (v == nullptr) return;
    // True for signed and unsigned whole numbers alike. A number written as 2.0 is a float to the
    // parser, so it goes to Complain and `out` keeps its value.
    if (v->is_number_integer()) {
      const int64_t i = v->is_number_unsigned() ? static_cast<int64_t>(v->get<uint64_t>()) : v->get<int64_t>();
      if (i >= INT32_MIN && i <= INT32_MAX) {
        out = static_cast<int32_t>(i);
        return;
      }
    }
    Complain(field, *v, "a 32-bit integer", std::to_string(out));
  }
  void Bool(const char* field, bool& out) const {
    const Json* v = Find(field);
    if (v == nullptr) return;
    if (v->is_boolean()) {
      out = v->get<bool>();
      return;
    }
    Complain(field, *v, "true or false", Orvane::CsText(out));
  }
  void String(const char* field, std::string& out) const {
    const Json* v = Find(field);
    // For texts and lists an explicit null counts as a missing field and is not logged, whereas
    // Int and Bool report it as a wrong type.
    if (v == nullptr || v->is_null()) return;
    if (v->is_string()) {
      out = v->get<std::string>();
      return;
    }
    Complain(field, *v, "a text", "\"" + out + "\"");
  }
  template <class E>
  void Enum(const char* field, E& out) const {
    // Starting from the current value makes a missing or malformed field keep the default. The
    // number is not checked against the known enumerators, so code that switches on the result
    // needs an answer for unknown values, as ToName and position() have.
    int32_t raw = static_cast<int32_t>(out);
    Int(field, raw);
    out = static_cast<E>(raw);
  }
  // The elements of a list field (a missing one is an empty list).
  const Json* List(const char* field) const {
    const Json* v = Find(field);
    if (v == nullptr || v->is_null()) return nullptr;
    if (v->is_array()) return v;
    Complain(field, *v, "a list", "an empty list");
    return nullptr;
  }
  const std::string& where() const { return where_; }

 private:
  // The pointer leads into the JSON object itself, so it is valid only while that object lives
  // unchanged.
  const Json* Find(const char* field) const {
    auto it = object_.find(field);
    return it == object_.end() ? nullptr : &*it;
  }
  // `kept` is the value still in force, passed as text by the caller, so the log shows both the
  // rejected and the used value.
  void Complain(const char* field, const Json& v, const char* expected, const std::string& kept) const {
    engine::Log::Error(where_ + ": \"" + field + "\" is " + v.dump() + ", must be " + expected + "; using " + kept);
  }

  const Json& object_;
  std::string where_;
};

SdkFilterConfigure ReadFilter(const FieldReader& r) {
  SdkFilterConfigure f;
  r.Enum("SdkFilterConfigureType", f.SdkFilterConfigureType);
  r.Bool("NeedResetEverDay", f.NeedResetEverDay);
  r.String("SaveKey", f.SaveKey);
  r.String("ControllerKey", f.ControllerKey);
  r.Int("DefaultContent", f.DefaultContent);
  return f;
}

SdkCountConfigure ReadCount(const FieldReader& r) {
  SdkCountConfigure c;
  r.Enum("UsedType", c.UsedType);
  r.Bool("NeedResetEverDay", c.NeedResetEverDay);
  r.Int("MaxCount", c.MaxCount);
  return c;
}

// Calls `read` for every element of the list that is an object; others are logged and dropped.
template <class T, class F>
void ReadList(const FieldReader& r, const char* field, std::vector<T>& out, F read) {
  const Json* list = r.List(field);
  // A missing, null or wrongly typed list leaves `out` as it was, which is empty for a fresh
  // entry.
  if (list == nullptr) return;
  for (size_t i = 0; i < list->size(); ++i) {
    // The location grows with each level. The second filter of a first entry keyed "shop" reads
    // "config/SdkConfigure.json: AdConfigures[0] (shop).AdFilterConfigures[1]" when the asset was
    // loaded by Load.
    const std::string where = r.where() + "." + field + "[" + std::to_string(i) + "]";
    const Json& element = (*list)[i];
    if (!element.is_object()) {
      engine::Log::Error(where + ": is " + element.dump() + ", must be an object; dropped");
      // A dropped element leaves no gap in `out`, so the index in a log line counts positions in
      // the JSON list, not in the result.
      continue;
    }
    out.push_back(read(FieldReader(element, where)));
  }
}

}  // namespace

SdkConfigure SdkConfigure::FromJson(const Json& root, std::string_view source) {
  SdkConfigure configure;
  if (!root.is_object()) {
    engine::Log::Error(std::string(source) + ": the root must be an object with \"AdConfigures\"; no ad slot is configured");
    return configure;
  }
  FieldReader top(root, std::string(source));
  const Json* entries = top.List("AdConfigures");
  if (entries == nullptr) return configure;
  std::set<std::string> seen;
  for (size_t i = 0; i < entries->size(); ++i) {
    const Json& element = (*entries)[i];
    std::string where = std::string(source) + ": AdConfigures[" + std::to_string(i) + "]";
    if (!element.is_object()) {
      engine::Log::Error(where + ": is " + element.dump() + ", must be an object; dropped");
      continue;
    }
    SdkAdConfigure entry;
    // The key is read first with a reader of its own, because a reader copies its location when
    // built: the second reader below can then name the key in its messages. A key of the wrong
    // type is logged here and, being still empty, once more when the entry is dropped.
    FieldReader(element, where).String("StatictKey", entry.StatictKey);
    if (!entry.StatictKey.empty()) where += " (" + entry.StatictKey + ")";
    FieldReader r(element, where);
    r.Enum("SdkAdConfigureType", entry.SdkAdConfigureType);
    ReadList(r, "AdFilterConfigures", entry.AdFilterConfigures, ReadFilter);
    ReadList(r, "AdCountConfigures", entry.AdCountConfigures, ReadCount);
    // The key checks come after the other fields are read, so an entry that ends up dropped still
    // has its malformed fields logged.
    if (entry.StatictKey.empty()) {
      engine::Log::Error(where + ": \"StatictKey\" is missing or empty; entry dropped");
      continue;
    }
    // insert reports false in `second` when the key is already in the set. Empty keys never get
    // this far, so they cannot count as repeats of each other.
    if (!seen.insert(entry.StatictKey).second) {
      engine::Log::Error(where + ": \"StatictKey\" repeats an earlier entry; entry dropped, the first one kept");
      continue;
    }
    configure.AdConfigures.push_back(std::move(entry));
  }
  return configure;
}

SdkConfigure SdkConfigure::FromText(std::string_view text, std::string_view source) {
  // With exceptions off, bad text yields a discarded value instead of a throw, and the check below
  // turns it into an empty configuration.
  Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    engine::Log::Error(std::string(source) + ": not valid JSON; no ad slot is configured");
    return {};
  }
  return FromJson(root, source);
}

// An empty optional means that nothing could be loaded. A file that loads but has a wrong root
// gives a configuration without entries instead, so callers can tell the two apart.
std::optional<SdkConfigure> SdkConfigure::Load() {
  if (!engine::Engine::HasCurrent()) return std::nullopt;
  const engine::Resources& resources = engine::Engine::Current().GetResources();
  std::optional<Json> root = resources.LoadJson(kAssetPath);
  if (!root) return std::nullopt;
  // The extension is added for log lines only; the loader is given the path without it.
  return FromJson(*root, std::string(kAssetPath) + ".json");
}

std::string SdkConfigure::ToString() const {
  std::string text;
  for (const auto& entry : AdConfigures) text += entry.ToString() + "\n";
  return text;
}
