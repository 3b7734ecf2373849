/*
 * Queues camera commands per session and runs them one at a time. RotateObject and ObjectLookAt
 * add a closure, PeekCommand runs the front one, and the operation inside removes it as its last
 * step. Calling an operation directly therefore also removes whatever command is first.
 */
#include "framework/VRSupport.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/Session.h"

std::deque<VRSupport::Command>& VRSupport::Queue() {
  struct Commands {
    std::deque<Command> queue;
  };
  return Orvane::Session::Current().Get<Commands>().queue;
}

void VRSupport::Dequeue() {
  if (!Queue().empty()) Queue().pop_front();
}

void VRSupport::ClearCommands() { Queue().clear(); }

void VRSupport::PeekCommand() {
  engine::Log::Info("command executed " + std::to_string(Queue().size()));
  if (Queue().empty()) return;
  // The command is copied because running it pops the queue, which would destroy the function
  // object while it is still executing.
  Command first = Queue().front();
  if (first) first();
}

int VRSupport::IsQueueEmpty() {
  engine::Log::Info("Checking queue");
  // The viewer's version blocked for a second on an empty queue; the frame loop must not
  // stall, so the count is answered at once.
  return static_cast<int>(Queue().size());
}

bool VRSupport::isVRSupported() { return (*LoadedDeviceName) == "CARDBOARD"; }

void VRSupport::rotate(engine::Transform* container, engine::Vector3 eulerDeg) {
  engine::Log::Info("rotating");
  if (container != nullptr)
    container->SetLocalRotation(container->localRotation() * engine::Quaternion::Euler(eulerDeg));
  Dequeue();
}

void VRSupport::objectLookAt(const std::string& target, const std::string& from) {
  engine::Log::Info("looking at " + target);
  engine::Log::Info("from " + from);
  engine::GameObject* to = engine::GameObject::Find(target);
  engine::GameObject* eye = engine::GameObject::Find(from);
  if (to != nullptr && eye != nullptr) {
    engine::Vector3 d = to->transform().position() - eye->transform().position();
    float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // Coinciding positions give no direction, so the rotation is left alone.
    if (flat > 0.f || d.y != 0.f) {
      constexpr float kDeg = 57.29577951308232f;
      float yaw = std::atan2(d.x, d.z) * kDeg;
      // Pitch is negated so that a higher target gives a negative angle: an offset of (0, 1, 1)
      // yields pitch -45 and yaw 0.
      float pitch = -std::atan2(d.y, flat) * kDeg;
      eye->transform().SetEulerAngles({pitch, yaw, 0.f});
    }
  }
  // Runs even when an object was not found, so a bad name cannot block later commands.
  Dequeue();
}

void VRSupport::recoverOffset(engine::Transform* container) {
  engine::Log::Info("recovering ");
  if (container != nullptr) container->SetLocalRotation(engine::Quaternion::identity());
  Dequeue();
}

void VRSupport::RotateObject(engine::Ref<engine::Transform> container, engine::Vector3 eulerDeg) {
  Queue().push_back([container, eulerDeg] { rotate(container.get(), eulerDeg); });
}

// Only the names are stored; the objects are looked up when the command runs.
void VRSupport::ObjectLookAt(const std::string& target, const std::string& from) {
  Queue().push_back([target, from] { objectLookAt(target, from); });
}
