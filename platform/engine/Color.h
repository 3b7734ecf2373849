#pragma once

#include <iosfwd>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// An RGBA colour, each channel in [0, 1].
struct Color {
  float r = 1.f;
  float g = 1.f;
  float b = 1.f;
  float a = 1.f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
  static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
  static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }
  constexpr bool operator==(const Color&) const = default;
};

// Authored colours: [r, g, b] or [r, g, b, a] in [0, 1], {"r": .., "g": .., "b": .., "a": ..}
// (missing channels 1), or "#RRGGBB" / "#RRGGBBAA". Anything else throws
// std::invalid_argument (the field loaders log it and keep the current value).
void to_json(nlohmann::json& j, const Color& c);
void from_json(const nlohmann::json& j, Color& c);
std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace engine
