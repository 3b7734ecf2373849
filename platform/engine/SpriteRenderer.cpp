/*
 * Decides whether a renderer is shown and computes the world box of a sprite from its catalogue
 * size and its object's transform.
 */
#include "engine/SpriteRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

bool Renderer::isVisible() const {
  return enabled && !destroyed() && gameObject() != nullptr && gameObject()->activeInHierarchy();
}

// Edges count as inside, and z is ignored.
bool Bounds::Contains2D(Vector3 p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

Sprite SpriteRenderer::sprite() const { return SpriteCatalogue::Current().Get(spriteName); }

// Takes the extremes of the four transformed corners. A 2 x 1 sprite at scale 1 turned 90 degrees
// about z gives a box 1 wide and 2 high.
Bounds SpriteRenderer::bounds() const {
  const Transform& t = *transform();
  const Vector2 half = sprite().size * 0.5f;
  const Vector3 corners[4] = {{-half.x, -half.y, 0.f}, {half.x, -half.y, 0.f},
                              {half.x, half.y, 0.f}, {-half.x, half.y, 0.f}};
  Vector3 lo = t.TransformPoint(corners[0]), hi = lo;
  for (const Vector3& c : corners) {
    Vector3 p = t.TransformPoint(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return Bounds{(lo + hi) * 0.5f, hi - lo};
}

}  // namespace engine
