#pragma once

// The orthographic camera of the level scene and the screen it draws to.
//
// Screen points are in pixels with the origin at the bottom-left corner and y up; the z of
// a screen point is the distance in front of the camera along its forward axis. The camera
// looks along its transform's forward axis (+z unrotated), so a world point's depth is its
// distance along that axis from the camera.

#include <string_view>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Vector2.h"

namespace engine {

class Engine;

// The screen's size in pixels, per engine; the window sets it, tests set what they need.
// Starts at the design size 1080 x 1920.
class Screen {
 public:
  explicit Screen(Engine&) {}
  static int width();
  static int height();
  // Throws std::logic_error unless both are > 0.
  static void SetSize(int width, int height);

 private:
  static Screen& Get();
  int width_ = 1080;
  int height_ = 1920;
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
 public:
  static void DeclareFields(FieldTable& f) {
    f.Value("orthographicSize", &Camera::orthographicSize)
        .Value("nearClipPlane", &Camera::nearClipPlane);
  }

  // Half the view's height in world units.
  float orthographicSize = 5.f;
  float nearClipPlane = 0.3f;

  // The screen's width over its height.
  float aspect() const;
  int pixelWidth() const { return Screen::width(); }
  int pixelHeight() const { return Screen::height(); }

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // A ray from the near plane at the screen point along the camera's forward axis.
  Ray ScreenPointToRay(Vector3 screen) const;

  // The first enabled camera on an active object tagged "MainCamera" in the loaded
  // scenes, roots in order then depth first; nullptr when there is none.
  static Camera* main();
  // The enabled camera on the active object of that name or path (the UI camera is
  // "UICamera"); nullptr when there is none.
  static Camera* FindNamed(std::string_view nameOrPath);
};

}  // namespace engine
