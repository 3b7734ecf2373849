#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace tween {

struct Vec2 {
  float x = 0.f;
  float y = 0.f;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Color {
  float r = 0.f;
  float g = 0.f;
  float b = 0.f;
  float a = 1.f;
  friend bool operator==(const Color&, const Color&) = default;
};

// What happens when a loop ends and another begins.
enum class LoopType {
  Restart,      // back to the start value
  Yoyo,         // every second loop plays backwards
  Incremental,  // each loop continues from where the last one ended
};

// Normal tweens are advanced by Manager::Update once per frame; manual ones only by
// ManualAdvance / Manager::UpdateManual, so their owner decides when time passes.
enum class UpdateType { Normal, Manual };

// Restricts a vector tween to one coordinate; the others are read back from the getter at
// every step, so whatever else moves the value on those axes is left alone.
enum class Axis { None, X, Y, Z };

enum class PathType { Linear, CatmullRom };

// A caller's id for a tween, separate from its target.
using Tag = std::variant<std::monostate, int64_t, std::string>;

inline constexpr int kInfiniteLoops = -1;

}  // namespace tween
