#pragma once

#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Renderer.h"
#include "engine/SpriteCatalogue.h"

namespace engine {

// Draws a sprite of the catalogue centred on its object, tinted by `color`.
class SpriteRenderer : public Renderer {
 public:
  static void DeclareFields(FieldTable& f) {
    Renderer::DeclareFields(f);
    f.Value("sprite", &SpriteRenderer::spriteName).Value("color", &SpriteRenderer::color);
  }

  // The sprite's name in the catalogue; empty: no sprite.
  std::string spriteName;
  Color color;

  // The sprite from the catalogue (a missing name is logged once and given the default
  // size).
  Sprite sprite() const;
  void SetSprite(std::string_view name) { spriteName = name; }

  // The world box around the sprite rectangle after the object's scale and rotation.
  Bounds bounds() const;
};

}  // namespace engine
