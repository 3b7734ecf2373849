#pragma once

#include <cctype>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace Net::Model {

// What a caller of the HTTP client receives.
template <class T>
class ApiResp {
 public:
  T data{};
  int64_t errCode = 0;
  std::string msg;
  bool isResponseSuccess = false;

  bool IsSuc() const { return isResponseSuccess; }
};

// The decrypted answer envelope, read by member name.
template <class T>
class ApiDataResponse {
 public:
  std::string status;
  T response_data{};
  int64_t unix_ms = 0;
  std::string error;
  int64_t error_code = -1;

  bool IsOK() const { return status == "success"; }
};

namespace detail {

// The member of that name; members differing only in letter case match as well, as the
// service's JSON reader on the other side accepts them.
inline const nlohmann::json* Member(const nlohmann::json& object, std::string_view name) {
  auto exact = object.find(name);
  if (exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    if (key.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < key.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    }
    if (same) return &*it;
  }
  return nullptr;
}

// An integer member may come as a JSON float; the JSON library converts it with a plain
// cast, which is undefined outside the integer's range (1e77 for a time stamp), so such a
// value is refused as a wrong type would be.
template <class V>
void CheckIntegerRange(const nlohmann::json& value, std::string_view name) {
  if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
    if (!value.is_number_float()) return;
    constexpr double lo = static_cast<double>(std::numeric_limits<V>::min());
    constexpr double hi = std::is_signed_v<V> ? -lo : static_cast<double>(std::numeric_limits<V>::max()) + 1.0;
    const double d = value.get<double>();
    if (!(d >= lo && d < hi)) {
      throw std::out_of_range("member \"" + std::string(name) + "\": " + value.dump() +
                              " is outside the range of its integer type");
    }
  }
}

template <class V>
void ReadMember(const nlohmann::json& object, std::string_view name, V& out) {
  const nlohmann::json* value = Member(object, name);
  if (value == nullptr || value->is_null()) return;
  CheckIntegerRange<V>(*value, name);
  out = value->get<V>();
}

}  // namespace detail

// Missing or null members keep their defaults; a member of the wrong type throws
// nlohmann::json::exception, which the client reports as an unreadable answer.
template <class T>
void from_json(const nlohmann::json& j, ApiDataResponse<T>& r) {
  if (!j.is_object()) throw std::invalid_argument("the answer envelope is not a JSON object");
  detail::ReadMember(j, "status", r.status);
  detail::ReadMember(j, "response_data", r.response_data);
  detail::ReadMember(j, "unix_ms", r.unix_ms);
  detail::ReadMember(j, "error", r.error);
  detail::ReadMember(j, "error_code", r.error_code);
}

}  // namespace Net::Model
