#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/Painter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace render {

class Fonts;

// The painter on an SDL renderer (a window's or a software one on a surface). Shapes are
// triangles with vertex colours, text lines are textures drawn as quads under the line's
// map, so scaled and rotated text turns with its object. Line textures are kept while
// they are drawn every frame and dropped after a frame that did not draw them.
class Canvas : public Painter {
 public:
  // `fonts` may be nullptr or have no font: text is then drawn as boxes.
  Canvas(SDL_Renderer* renderer, Fonts* fonts);
  ~Canvas() override;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Clears the target and starts a frame.
  void Begin(ui::Color clear);
  // Ends the frame (drops the textures it did not use); the caller presents or reads it.
  void End();

  void FillPolygon(std::span<const ui::Vec2> corners, ui::Color color) override;
  void FillQuadBlend(const std::array<ui::Vec2, 4>& corners, const std::array<ui::Color, 4>& colors) override;
  void DrawText(const TextLine& line) override;
  void PushClip(const ui::Rect& rect) override;
  void PopClip() override;

  SDL_Renderer* renderer() const { return renderer_; }
  size_t cachedTextCount() const { return texts_.size(); }

 private:
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
  };
  const CachedText* Text(const TextLine& line, int pixelSize);
  void ApplyClip();

  SDL_Renderer* renderer_;
  Fonts* fonts_;
  std::unordered_map<std::string, CachedText> texts_;
  std::vector<ui::Rect> clips_;
  uint64_t frame_ = 0;
};

}  // namespace render
