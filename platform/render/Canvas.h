#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <SDL_rect.h>
#include <SDL_render.h>

#include "render/Painter.h"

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
//
// Drawing is recorded during the frame and handed to the renderer at End, which is what
// makes a software frame affordable: only what has alpha is blended (fills below full
// alpha, textures with a pixel that is not opaque, tints below full alpha), a draw that lies
// wholly under an opaque rectangle drawn later is left out, and the recording's buffers keep
// their room from frame to frame, so a frame that draws what the last one drew allocates
// nothing. On a software target, where SDL would scale a picture again in every frame, an
// upright picture is scaled (sliced, flipped) once to the whole pixels it covers and then
// copied unscaled, its opaque core without blending; upright text and rectangles go over as
// plain copies and fills. With SetSkipUnchanged, a frame identical to the last one handed
// over is not handed over again (a window that shows the same picture need not draw it).
class Canvas : public Painter {
 public:
  // `fonts` may be nullptr or have no font: text is then drawn as boxes.
  Canvas(SDL_Renderer* renderer, Fonts* fonts);
  ~Canvas() override;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Clears the target and starts a frame.
  void Begin(ui::Color clear);
  // Ends the frame: hands what was drawn to the renderer (unless it was skipped as
  // unchanged) and drops the textures it did not use; the caller presents or reads it.
  void End();

  // Off: everything blended and nothing left out, the plain way the fast path must match.
  void SetFastPath(bool on) { fastPath_ = on; }
  // On: End hands over nothing when the frame equals the last one handed over.
  void SetSkipUnchanged(bool on) { skipUnchanged_ = on; }
  // The next frame is handed over even if unchanged (the target lost its picture).
  void Invalidate() { handedOver_.clear(); }
  // Whether the last End handed its frame to the renderer.
  bool handedOver() const { return lastHandedOver_; }
  // Draws of the last frame left out because an opaque rectangle covered them.
  size_t coveredDraws() const { return covered_; }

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
    bool opaque = false;            // every pixel has full alpha
    SDL_Surface* pixels = nullptr;  // kept on a software target, to bake drawings from
  };
  // A picture drawn upright on a software target, scaled and sliced once to the pixels it
  // covers, so that each frame copies it unscaled; dropped after a frame that did not draw it.
  struct Baked {
    SDL_Texture* texture = nullptr;
    uint64_t lastFrame = 0;
    bool opaque = false;
    // Its largest wholly opaque band (rows, then columns within them), copied without
    // blending; what lies around it (soft edges, rounded corners) is blended.
    SDL_Rect core{0, 0, 0, 0};
  };
  SvgFile& File(const std::filesystem::path& file);
  const Baked* Bake(const CachedPicture& raster, const int* xs, size_t nx, const int* ys, size_t ny, const float* us,
                    const float* vs, bool flipX, bool flipY);
  const CachedPicture* Picture(const PictureDraw& picture, int width, int height);
  void Missing(const PictureDraw& picture, const std::string& why);

  // One recorded draw: triangles of vertices_ / indices_ (indices relative to its first
  // vertex), or the clear of the whole target.
  struct Draw {
    SDL_Texture* texture = nullptr;
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    bool clear = false;
    bool blend = true;
    bool clipped = false;
    SDL_Rect clip{0, 0, 0, 0};
    // The pixels it may touch, and whether it paints every one of `solid` opaquely.
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_Rect solid{0, 0, 0, 0};
    bool covers = false;
    bool skip = false;
    // Handed over as a plain copy or fill of `dst` in the colour of its first vertex (what
    // a software renderer does fastest) rather than as triangles.
    bool direct = false;
    SDL_Rect dst{0, 0, 0, 0};
    bool part = false;  // copies only `src` of its texture
    SDL_Rect src{0, 0, 0, 0};
    bool operator==(const Draw& o) const;
  };
  // Records the triangles just appended from `firstVertex` / `firstIndex`; `opaque`: every
  // pixel they paint is opaque; `rect`: they fill exactly this axis-aligned target rectangle.
  void Record(SDL_Texture* texture, int firstVertex, int firstIndex, bool opaque, const ui::Rect* rect,
              bool direct = false);
  void MarkCovered();
  void HandOver();
  bool SameAsHandedOver() const;

  SDL_Renderer* renderer_;
  Fonts* fonts_;
  std::unordered_map<std::string, CachedText> texts_;
  std::vector<ui::Rect> clips_;
  std::unordered_map<std::string, SvgFile> files_;
  std::unordered_map<std::string, CachedPicture> pictures_;
  std::unordered_map<std::string, Baked> baked_;
  bool software_ = false;
  std::unordered_set<std::string> warned_;
  size_t rasterisations_ = 0;
  uint64_t frame_ = 0;

  bool fastPath_ = true;
  bool skipUnchanged_ = false;
  bool lastHandedOver_ = false;
  size_t covered_ = 0;
  int targetW_ = 0, targetH_ = 0;
  std::string key_;  // the cache key being looked up, kept for its room
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Draw> draws_;
  std::vector<SDL_Vertex> handedVertices_;
  std::vector<int> handedIndices_;
  std::vector<Draw> handedOver_;
  std::vector<SDL_Rect> occluders_;
};

}  // namespace render
