/*
 * Converts points between screen pixels and the world for an orthographic camera, and finds
 * cameras by tag or by name. The screen size is kept in an extension of the current engine, so
 * every conversion needs a live engine. SetSize accepts only positive sides, which the divisions
 * by width and height rely on.
 */
#include "engine/Camera.h"

#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {

// [SECTION] Screen

Screen& Screen::Get() { return Engine::Current().Extension<Screen>(); }
int Screen::width() { return Get().width_; }
int Screen::height() { return Get().height_; }

void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw std::logic_error("Screen::SetSize(" + std::to_string(width) + ", " +
                           std::to_string(height) + "): both sides must be > 0 pixels");
  }
  Screen& s = Get();
  s.width_ = width;
  s.height_ = height;
}

// [SECTION] Conversions

namespace {
float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
}  // namespace

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Transform& t = *transform();
  const Quaternion rot = t.rotation();
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // Pixels become -1 to 1 across the view, then world units from its centre. At 1080 x 1920 with
  // orthographicSize 5 the aspect is 0.5625, so x = 810 gives 0.5 * 5 * 0.5625 = 1.40625 units to
  // the right.
  const float ox = (screen.x / w * 2.f - 1.f) * orthographicSize * aspect();
  const float oy = (screen.y / h * 2.f - 1.f) * orthographicSize;
  return t.position() + rot * Vector3{ox, oy, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform& t = *transform();
  const Quaternion rot = t.rotation();
  const Vector3 d = world - t.position();
  // Dot products with the rotated axes give the offset in camera space without inverting the
  // rotation.
  const float lx = Dot(d, rot * Vector3::right());
  const float ly = Dot(d, rot * Vector3::up());
  const float lz = Dot(d, rot * Vector3::forward());
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // Nothing is clamped: a point outside the view gives pixels beyond the screen's edges.
  return {(lx / (orthographicSize * aspect()) + 1.f) * 0.5f * w,
          (ly / orthographicSize + 1.f) * 0.5f * h, lz};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  return Ray{origin, transform()->rotation() * Vector3::forward()};
}

// [SECTION] Lookup

namespace {
Camera* FindTagged(GameObject* go) {
  // An inactive object hides its whole subtree, so the walk stops here.
  if (!go->activeInHierarchy()) return nullptr;
  if (go->CompareTag("MainCamera")) {
    for (Camera* c : go->GetComponents<Camera>()) {
      if (c->enabled()) return c;
    }
  }
  for (GameObject* child : go->children()) {
    if (Camera* c = FindTagged(child)) return c;
  }
  return nullptr;
}
}  // namespace

Camera* Camera::main() {
  if (!Engine::HasCurrent()) return nullptr;
  for (Scene* scene : Engine::Current().Scenes().loadedScenes()) {
    for (GameObject* root : scene->RootObjects()) {
      if (Camera* c = FindTagged(root)) return c;
    }
  }
  return nullptr;
}

Camera* Camera::FindNamed(std::string_view nameOrPath) {
  GameObject* go = GameObject::Find(nameOrPath);
  if (go == nullptr) return nullptr;
  // Only the one object that Find returned is searched; if its cameras are disabled, another
  // object of the same name is not tried.
  for (Camera* c : go->GetComponents<Camera>()) {
    if (c->enabled()) return c;
  }
  return nullptr;
}

}  // namespace engine
