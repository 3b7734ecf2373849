#pragma once

// Small helpers shared by the level kit's components: authored references that must be
// present, object names read as numbers, and the pointer through the main camera.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class GameControllers;

namespace levelkit {

// The running engine's input.
engine::Input& In();
// The primary pointer in screen pixels and through the main camera (z 0).
engine::Vector2 PointerScreen();
engine::Vector2 PointerWorld();
// A touch's world point (zero when the index is out of range).
engine::Vector2 TouchWorld(int index);
float DeltaTime();

// The decimal integer an object name spells ("7", "012"); nullopt (with a warning naming the
// object and the component) for anything else, so a mistyped name is ignored, never fatal.
std::optional<int> ParseNameNumber(std::string_view name, std::string_view who);

// Adds "<field>: required reference is not set" when `set` is false. Components call it from
// LinkTemplatePaths so a missing authored reference fails the load instead of the play.
inline void Require(std::vector<std::string>& problems, const char* field, bool set) {
  if (!set) problems.push_back(std::string(field) + ": required reference is not set");
}

// The same for a list: it must hold at least `min` entries, none of them empty.
template <class L>
void RequireList(std::vector<std::string>& problems, const char* name, const L& list, size_t min) {
  if (list.size() < min) {
    problems.push_back(std::string(name) + ": needs at least " + std::to_string(min) + " entries, has " +
                       std::to_string(list.size()));
  }
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == nullptr) problems.push_back(std::string(name) + "[" + std::to_string(i) + "]: empty entry");
  }
}

// The number spinners of the levels count 0..top: up wraps past the top to 0, down skips 0
// (1 and 0 both go to the top), so 0 comes back only from above or by a reset.
struct NumberSpinner {
  static int Added(int cur, int top) { return cur + 1 > top ? 0 : cur + 1; }
  static int Decreased(int cur, int top) { return cur - 1 < 1 ? top : cur - 1; }
};

// The in-level controller while the level is still open; nullptr once it is solved (or when
// there is none), so a frame step can stop with one test.
GameControllers* OpenController();

// A verdict for the level, given to the controller when there is one; `holdTime` seconds
// pass between a right verdict and the completion.
void Verdict(bool right, float holdTime = 0.f);

// The screen pixel of a world point through the main camera; zero without a camera.
engine::Vector2 ScreenOf(engine::Vector2 world);

}  // namespace levelkit
