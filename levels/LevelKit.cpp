/*
 * Gives the level scripts short access to input, frame time, pointer positions, the controller and
 * screen projection. The accessors cache nothing and ask the current engine, controller or camera
 * on each call, so they follow a change of engine.
 */
#include "levels/LevelKit.h"

#include <charconv>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "levels/GameControllers.h"

namespace levelkit {

engine::Input& In() { return engine::Engine::Current().GetInput(); }

engine::Vector2 PointerScreen() {
  engine::Float2 p = In().MousePosition();
  return {p.x, p.y};
}

engine::Vector2 PointerWorld() { return GameControllers::FingerWorldPoint(PointerScreen()); }

engine::Vector2 TouchWorld(int index) {
  const engine::Input& input = In();
  // Zero is also a valid world point, so a caller that must tell the two apart checks the index
  // against TouchCount first.
  if (index < 0 || index >= input.TouchCount()) return engine::Vector2::zero();
  engine::Float2 p = input.GetTouch(index).position;
  return GameControllers::FingerWorldPoint({p.x, p.y});
}

float DeltaTime() { return engine::Engine::Current().GetTime().deltaTime(); }

std::optional<int> ParseNameNumber(std::string_view name, std::string_view who) {
  int value = 0;
  const char* end = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(name.data(), end, value);
  // The whole name must be the number: "12" gives 12 and "-3" gives -3, while "12a", "+5" and a
  // value too large for int are refused.
  if (name.empty() || ec != std::errc() || ptr != end) {
    engine::Log::Warning(std::string(who) + ": the object name \"" + std::string(name) +
                         "\" is not a number; the press is ignored");
    return std::nullopt;
  }
  return value;
}

GameControllers* OpenController() {
  GameControllers* gc = GameControllers::Instance;
  // Null stands for both no controller and a solved level, so callers need a single test.
  return gc != nullptr && !gc->_checkComplete ? gc : nullptr;
}

void Verdict(bool right, float holdTime) {
  if (GameControllers* gc = GameControllers::Instance) gc->EffectCheck(right, engine::Vector2::zero(), true, holdTime);
}

engine::Vector2 ScreenOf(engine::Vector2 world) {
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return engine::Vector2::zero();
  return engine::Vector2(cam->WorldToScreenPoint(engine::Vector3(world.x, world.y, 0.f)));
}

}  // namespace levelkit
