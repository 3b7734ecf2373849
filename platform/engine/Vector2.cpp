/*
 * Reads and writes 2D vectors and colours as JSON and prints them to streams. Both writers emit
 * arrays, which the readers accept along with objects and, for colours, hex strings. Input of
 * another shape throws std::invalid_argument, while a part of the wrong type throws the JSON
 * library's own exception.
 */
#include "engine/Vector2.h"

#include <ostream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Color.h"

namespace engine {

void to_json(nlohmann::json& j, const Vector2& v) { j = nlohmann::json::array({v.x, v.y}); }

void from_json(const nlohmann::json& j, Vector2& v) {
  if (j.is_array()) {
    if (j.size() > 2) throw std::invalid_argument("a 2D vector has at most 2 parts");
    // Filled aside and assigned last, so a part that is not a number leaves v unchanged. [3] gives
    // (3, 0) and [] gives (0, 0).
    Vector2 r;
    if (j.size() > 0) r.x = j.at(0).get<float>();
    if (j.size() > 1) r.y = j.at(1).get<float>();
    v = r;
  } else if (j.is_object()) {
    v = Vector2{j.value("x", 0.f), j.value("y", 0.f)};
  } else {
    throw std::invalid_argument("a 2D vector is an array [x, y] or an object {x, y}");
  }
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
  return os << '(' << v.x << ", " << v.y << ')';
}

namespace {
// Turns the two hex digits at `at` into 0..1; the caller has checked that both exist. In
// "#FF8000", at = 3 reads "80", which is 128 / 255, about 0.502.
float HexByte(const std::string& s, size_t at) {
  auto digit = [&](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    throw std::invalid_argument("\"" + s + "\" is not a #RRGGBB or #RRGGBBAA colour");
  };
  return static_cast<float>(digit(s[at]) * 16 + digit(s[at + 1])) / 255.f;
}
}  // namespace

void to_json(nlohmann::json& j, const Color& c) { j = nlohmann::json::array({c.r, c.g, c.b, c.a}); }

void from_json(const nlohmann::json& j, Color& c) {
  if (j.is_array()) {
    if (j.size() < 3 || j.size() > 4) {
      throw std::invalid_argument("a colour array is [r, g, b] or [r, g, b, a]");
    }
    // Alpha defaults to opaque. Numbers are taken as given, without clamping to 0..1.
    c = Color{j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(),
              j.size() == 4 ? j.at(3).get<float>() : 1.f};
  } else if (j.is_object()) {
    // Missing parts are 1 here, not 0 as for vectors, so {} is opaque white.
    c = Color{j.value("r", 1.f), j.value("g", 1.f), j.value("b", 1.f), j.value("a", 1.f)};
  } else if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // One '#' plus six or eight digits; this length check is what keeps HexByte's indexes in
    // range.
    if (s.size() != 7 && s.size() != 9) {
      throw std::invalid_argument("\"" + s + "\" is not a #RRGGBB or #RRGGBBAA colour");
    }
    if (s[0] != '#') throw std::invalid_argument("\"" + s + "\" is not a #RRGGBB or #RRGGBBAA colour");
    c = Color{HexByte(s, 1), HexByte(s, 3), HexByte(s, 5), s.size() == 9 ? HexByte(s, 7) : 1.f};
  } else {
    throw std::invalid_argument("a colour is [r, g, b, a], {r, g, b, a} or \"#RRGGBBAA\"");
  }
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
