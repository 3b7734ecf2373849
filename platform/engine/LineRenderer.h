#pragma once

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine {

// A straight line between two points in world space, its colour blended from start to end.
class LineRenderer final : public Renderer {
 public:
  static void DeclareFields(FieldTable& f) {
    Renderer::DeclareFields(f);
    f.Value("startPosition", &LineRenderer::startPosition)
        .Value("endPosition", &LineRenderer::endPosition)
        .Value("startColor", &LineRenderer::startColor)
        .Value("endColor", &LineRenderer::endColor)
        .Value("startWidth", &LineRenderer::startWidth)
        .Value("endWidth", &LineRenderer::endWidth);
  }

  Vector3 startPosition;
  Vector3 endPosition;
  Color startColor;
  Color endColor;
  float startWidth = 0.1f;
  float endWidth = 0.1f;

  static constexpr int positionCount = 2;
  // Index 0 is the start, 1 the end; another index throws std::logic_error.
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  // Both widths.
  void SetWidth(float width) { startWidth = endWidth = width; }
};

}  // namespace engine
