#pragma once

#include "engine/Component.h"
#include "engine/Fields.h"

namespace engine {

// What every drawn component has: an enabled flag and its place in the drawing order
// (sorting layer first, then order within the layer; higher draws on top).
class Renderer : public Component {
 public:
  static void DeclareFields(FieldTable& f) {
    f.Value("enabled", &Renderer::enabled)
        .Value("sortingLayerID", &Renderer::sortingLayerID)
        .Value("sortingOrder", &Renderer::sortingOrder);
  }

  bool enabled = true;
  int sortingLayerID = 0;
  int sortingOrder = 0;

  // Enabled and on an object active in the hierarchy.
  bool isVisible() const;

 protected:
  Renderer() = default;
};

// An axis-aligned box in world units.
struct Bounds {
  Vector3 center;
  Vector3 size;
  Vector3 extents() const { return size * 0.5f; }
  Vector3 min() const { return center - extents(); }
  Vector3 max() const { return center + extents(); }
  // Inclusive on the edges; z is ignored (a 2D box).
  bool Contains2D(Vector3 p) const;
};

}  // namespace engine
