#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "framework/Session.h"

// A queue of camera commands for a cardboard-style viewer. A command runs when peeked and
// leaves the queue when the camera operation it carries out finishes.
class VRSupport {
 public:
  using Command = std::function<void()>;

  // The engine's loaded XR device; empty when none (the desktop has none).
  static inline Orvane::SessionValue<std::string> LoadedDeviceName;

  static void ClearCommands();
  // Runs the first command without removing it.
  static void PeekCommand();
  // The number of queued commands (the name is kept from the viewer's interface).
  static int IsQueueEmpty();
  static bool isVRSupported();

  // Camera operations; each removes the first queued command when done.
  static void rotate(engine::Transform* container, engine::Vector3 eulerDeg);
  // Turns the object named `from` to face the object named `target`.
  static void objectLookAt(const std::string& target, const std::string& from);
  // Puts the container back to its unrotated pose.
  static void recoverOffset(engine::Transform* container);

  static void RotateObject(engine::Ref<engine::Transform> container, engine::Vector3 eulerDeg);
  static void ObjectLookAt(const std::string& target, const std::string& from);

  static size_t Count() { return Queue().size(); }

 private:
  static std::deque<Command>& Queue();
  static void Dequeue();
};
