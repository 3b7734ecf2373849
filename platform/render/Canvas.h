#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
//
// Pictures are SVG files rasterised (SDL2_image) at the pixel size they are drawn, rounded
// up to a few steps an octave so that a breathing or popping object reuses its pictures,
// and kept by (file, size) until they have not been drawn for kPictureKeepFrames frames.
// A file is read once; a missing or unreadable one is one warning per name and the
// caller's placeholder.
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
  bool DrawPicture(const PictureDraw& picture) override;

  SDL_Renderer* renderer() const { return renderer_; }
  size_t cachedTextCount() const { return texts_.size(); }
  size_t cachedPictureCount() const { return pictures_.size(); }
  // How many times an SVG file was rasterised by this canvas.
  size_t pictureRasterisations() const { return rasterisations_; }

  static constexpr uint64_t kPictureKeepFrames = 180;
  // The largest side a picture is rasterised at; bigger drawings stretch it.
  static constexpr int kMaxPictureSide = 4096;
  // The pixel size a drawing of `n` pixels is rasterised at (n rounded up to one of 16
  // steps an octave).
  static int RasterSide(float n);

 private:
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
  };
  const CachedText* Text(const TextLine& line, int pixelSize);
  struct SvgFile {
    bool readable = false;
    std::string bytes;
    float aspect = 0.f;  // width / height of its view box, once rasterised
  };
  struct CachedPicture {
    SDL_Texture* texture = nullptr;
    uint64_t lastFrame = 0;
  };
  SvgFile& File(const std::filesystem::path& file);
  SDL_Texture* Picture(const PictureDraw& picture, int width, int height);
  void Missing(const PictureDraw& picture, const std::string& why);
  void ApplyClip();

  SDL_Renderer* renderer_;
  Fonts* fonts_;
  std::unordered_map<std::string, CachedText> texts_;
  std::vector<ui::Rect> clips_;
  std::unordered_map<std::string, SvgFile> files_;
  std::unordered_map<std::string, CachedPicture> pictures_;
  std::unordered_set<std::string> warned_;
  size_t rasterisations_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace render
