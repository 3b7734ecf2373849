#pragma once

// Filling plain records from JSON by field name.
//
// A record lists its fields once, in declaration order:
//
//   struct Row {
//     int per = 0;
//     std::vector<int> weights;
//     static auto JsonFields() {
//       return std::make_tuple(SJsonField("per", &Row::per), SJsonField("weights", &Row::weights));
//     }
//   };
//
// Reading follows the rules the game's configuration texts were written for: member names
// match field names without regard to letter case (an exact match wins), members without a
// field are ignored, fields without a member keep their initial values, JSON numbers are
// accepted for text fields and numeric texts for number fields, enums are integers. A value
// of the wrong kind is logged with the source, the field path and what was found, and the
// field keeps its value: authored data is never fatal. A number field may carry its range,
// SJsonField("chance", &Row::chance, 0, 100): a value outside it is logged the same way and
// the field keeps its value.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "framework/CsText.h"

namespace sjson_detail {
template <class T>
struct Element {
  using type = void;
};
template <class T, class A>
struct Element<std::vector<T, A>> {
  using type = T;
};
}  // namespace sjson_detail

template <class Owner, class Member>
struct SJsonFieldDef {
  const char* name;
  Member Owner::*member;
  // The range of a number field (of every number of a list field); unbounded unless given.
  bool bounded = false;
  double low = 0;
  double high = 0;
};

template <class Owner, class Member>
constexpr SJsonFieldDef<Owner, Member> SJsonField(const char* name, Member Owner::*member) {
  return {name, member};
}

// A number field whose value must lie in [low, high]; a value outside it (or not finite) is
// logged and the field keeps its default. For a list of numbers, each number outside it
// reads as 0.
template <class Owner, class Member>
constexpr SJsonFieldDef<Owner, Member> SJsonField(const char* name, Member Owner::*member, double low, double high) {
  static_assert(std::is_arithmetic_v<Member> || std::is_arithmetic_v<typename sjson_detail::Element<Member>::type>,
                "a range bounds a number field or a list of numbers");
  return {name, member, true, low, high};
}

namespace sjson {

using Json = nlohmann::ordered_json;

template <class T>
concept HasJsonFields = requires {
  T::JsonFields();
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The member of `object` for a field: the exact name first, else the first member whose
// name differs only in letter case.
inline const Json* FindMember(const Json& object, std::string_view name) {
  auto exact = object.find(std::string(name));
  if (exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (EqualsIgnoreCase(it.key(), name)) return &*it;
  }
  return nullptr;
}

// The game's text of a JSON number read into a text field ("1.5", "2", "1E-05").
inline std::string NumberText(double value) { return Orvane::CsText(value); }

// Strict decimal parse of a whole text ("1.5", "-2", "3e2"); nothing for anything else.
inline std::optional<double> ParseNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+') ++first;
  double value = 0;
  auto res = std::from_chars(first, last, value);
  if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

struct ReadContext {
  std::string_view source;  // the text's name, for log lines
  std::string path;         // the field path inside it
};

inline void Mismatch(const ReadContext& ctx, const char* expected, const Json& found) {
  engine::Log::Warning(std::string(ctx.source) + ": \"" + ctx.path + "\" is " + found.dump() + " (" +
                       found.type_name() + "), expected " + expected + "; keeping the default");
}

template <class T>
void Read(const Json& j, T& out, const ReadContext& ctx);

template <class T>
void ReadInteger(const Json& j, T& out, const ReadContext& ctx) {
  using Lim = std::numeric_limits<T>;
  std::optional<double> asDouble;
  if (j.is_number_integer()) {
    if (j.is_number_unsigned()) {
      auto v = j.get<std::uint64_t>();
      if (v <= static_cast<std::uint64_t>(Lim::max())) {
        out = static_cast<T>(v);
        return;
      }
    } else {
      auto v = j.get<std::int64_t>();
      if (v >= static_cast<std::int64_t>(Lim::min()) && v <= static_cast<std::int64_t>(Lim::max())) {
        out = static_cast<T>(v);
        return;
      }
    }
    Mismatch(ctx, "an integer in range", j);
    return;
  }
  if (j.is_number_float()) asDouble = j.get<double>();
  if (j.is_string()) asDouble = ParseNumber(j.get_ref<const std::string&>());
  if (asDouble && std::trunc(*asDouble) == *asDouble && *asDouble >= static_cast<double>(Lim::min()) &&
      *asDouble <= static_cast<double>(Lim::max())) {
    out = static_cast<T>(*asDouble);
    return;
  }
  Mismatch(ctx, "an integer", j);
}

template <class T>
void Read(const Json& j, T& out, const ReadContext& ctx);

inline void OutOfRange(const ReadContext& ctx, const Json& found, double low, double high) {
  engine::Log::Warning(std::string(ctx.source) + ": \"" + ctx.path + "\" is " + found.dump() + ", outside " +
                       Orvane::CsText(low) + " to " + Orvane::CsText(high) + "; keeping the default");
}

template <class T>
bool InBounds(T value, double low, double high) {
  const long double x = static_cast<long double>(value);
  return x == x && x >= static_cast<long double>(low) && x <= static_cast<long double>(high);
}

// Reads a bounded field: a number, or a list of numbers, checked after the conversion.
template <class T>
void ReadBounded(const Json& j, T& out, double low, double high, const ReadContext& ctx) {
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    T value = out;
    Read(j, value, ctx);
    if (InBounds(value, low, high)) {
      out = value;
    } else {
      OutOfRange(ctx, j, low, high);
    }
  } else if constexpr (IsVector<T>::value && std::is_arithmetic_v<typename T::value_type>) {
    Read(j, out, ctx);
    for (size_t i = 0; i < out.size(); ++i) {
      if (!InBounds(out[i], low, high)) {
        OutOfRange(ReadContext{ctx.source, ctx.path + "[" + std::to_string(i) + "]"}, j.is_array() ? j[i] : j, low,
                   high);
        out[i] = typename T::value_type{};
      }
    }
  } else {
    Read(j, out, ctx);  // never bounded: SJsonField takes a range for numbers only
  }
}

template <class T>
void Read(const Json& j, T& out, const ReadContext& ctx) {
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean()) {
      out = j.get<bool>();
    } else if (j.is_number()) {
      out = j.get<double>() != 0;
    } else if (j.is_string() && EqualsIgnoreCase(j.get_ref<const std::string&>(), "true")) {
      out = true;
    } else if (j.is_string() && EqualsIgnoreCase(j.get_ref<const std::string&>(), "false")) {
      out = false;
    } else if (!j.is_null()) {
      Mismatch(ctx, "a bool", j);
    }
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw = static_cast<std::underlying_type_t<T>>(out);
    if (!j.is_null()) ReadInteger(j, raw, ctx);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    if (!j.is_null()) ReadInteger(j, out, ctx);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (j.is_number()) {
      out = static_cast<T>(j.get<double>());
    } else if (j.is_string()) {
      if (auto v = ParseNumber(j.get_ref<const std::string&>())) {
        out = static_cast<T>(*v);
      } else {
        Mismatch(ctx, "a number", j);
      }
    } else if (!j.is_null()) {
      Mismatch(ctx, "a number", j);
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string()) {
      out = j.get<std::string>();
    } else if (j.is_number_integer()) {
      out = j.dump();
    } else if (j.is_number_float()) {
      out = NumberText(j.get<double>());
    } else if (j.is_boolean()) {
      out = j.get<bool>() ? "True" : "False";
    } else if (!j.is_null()) {
      Mismatch(ctx, "a text", j);
    }
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
    } else {
      if (!out) out.emplace();
      Read(j, *out, ctx);
    }
  } else if constexpr (IsVector<T>::value) {
    if (j.is_array()) {
      T items;
      items.reserve(j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        items.emplace_back();
        Read(j[i], items.back(), ReadContext{ctx.source, ctx.path + "[" + std::to_string(i) + "]"});
      }
      out = std::move(items);
    } else if (j.is_null()) {
      out.clear();
    } else {
      Mismatch(ctx, "an array", j);
    }
  } else if constexpr (HasJsonFields<T>) {
    if (!j.is_object()) {
      if (!j.is_null()) Mismatch(ctx, "an object", j);
      return;
    }
    std::apply(
        [&](const auto&... field) {
          (
              [&] {
                if (const Json* member = FindMember(j, field.name)) {
                  std::string path = ctx.path.empty() ? std::string(field.name) : ctx.path + "." + field.name;
                  if (field.bounded) {
                    ReadBounded(*member, out.*(field.member), field.low, field.high,
                                ReadContext{ctx.source, std::move(path)});
                  } else {
                    Read(*member, out.*(field.member), ReadContext{ctx.source, std::move(path)});
                  }
                }
              }(),
              ...);
        },
        T::JsonFields());
  } else {
    static_assert(HasJsonFields<T>, "record type lists no JsonFields()");
  }
}

}  // namespace sjson
