#pragma once

#include <cstdint>
#include <string_view>

namespace ui {

// Value of a named ease at t in [0, 1] ("Linear", "QuadOut", ...); an unknown name is
// linear.
float EvaluateEase(std::string_view ease, float t);
bool IsKnownEase(std::string_view ease);

// The toolkit's own tweens on its objects, advanced by the stage.
class Tweens {
 public:
  void Advance(float dt);
  // Ends every tween of the object with this key (no callbacks).
  void KillTarget(uint64_t key);
};

}  // namespace ui
