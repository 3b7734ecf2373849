#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Renderer.h"

namespace engine {

// Text drawn in the level scene at its object's position. `enabled` (from Renderer) is the
// renderer's flag: a disabled text mesh keeps its text but is not drawn.
class TextMesh final : public Renderer {
 public:
  static void DeclareFields(FieldTable& f) {
    Renderer::DeclareFields(f);
    f.Value("text", &TextMesh::text)
        .Value("color", &TextMesh::color)
        .Value("fontSize", &TextMesh::fontSize)
        .Value("characterSize", &TextMesh::characterSize);
  }

  std::string text;
  Color color;
  int fontSize = 0;           // 0: the font's own size
  float characterSize = 1.f;  // world size of one font unit
};

}  // namespace engine
