#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "ui/Types.h"

namespace ui {
struct PackageItem;
}

namespace render {

// An affine map of points: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

  ui::Vec2 Apply(ui::Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // First `inner`, then this.
  Affine operator*(const Affine& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }
  // How much a unit of length grows, on average over both axes.
  float LinearScale() const;
  static Affine Translate(float x, float y) { return {1.f, 0.f, 0.f, 1.f, x, y}; }
  static Affine Scale(float s) { return {s, 0.f, 0.f, s, 0.f, 0.f}; }
};

// Corners of a local rectangle under a map, clockwise from the top-left.
std::array<ui::Vec2, 4> Corners(const Affine& m, const ui::Rect& local);
// The axis-aligned bounds of a local rectangle under a map.
ui::Rect Bounds(const Affine& m, const ui::Rect& local);

// One line of text in a box of an object's local space.
struct TextLine {
  std::string text;       // UTF-8, no line breaks
  float fontSize = 24.f;  // local units
  ui::Color color = ui::Color::Black();
  bool bold = false;
  bool italic = false;
  bool underline = false;
  ui::AlignType align = ui::AlignType::Left;
  float left = 0.f, right = 0.f;  // the box's horizontal extent, local units
  float top = 0.f;                // the line's top, local units
  Affine toTarget;                // local -> target pixels
};

// Nine-slice of a picture: its corners keep their size on the target, its edges stretch
// along themselves and its middle both ways.
struct NineSlice {
  ui::Vec2 size;                                           // the picture's authored size, local units
  float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;  // corner insets, local units
};

// A picture of an SVG file stretched over a rectangle of an object's local space.
struct PictureDraw {
  std::filesystem::path file;           // the SVG file
  std::string name;                     // what it pictures (a sprite, a package image), for messages
  ui::Rect rect;                        // local units
  Affine toTarget;                      // local -> target pixels
  ui::Color tint = ui::Color::White();  // multiplies the picture's colours and alpha
  bool flipX = false, flipY = false;
  bool grey = false;  // drawn as the grey of its luminance
  // The share of the picture's width shown from its left edge (a bar's fill), 0..1; the
  // rectangle is the shown part.
  float shownWidth = 1.f;
  std::optional<NineSlice> nineSlice;
};

// What drawing needs of a target: filled convex shapes, lines of text and a stack of
// clipping rectangles, all in target pixels (x right, y down).
class Painter {
 public:
  virtual ~Painter() = default;
  // A convex polygon given by its corners in order.
  virtual void FillPolygon(std::span<const ui::Vec2> corners, ui::Color color) = 0;
  virtual void DrawText(const TextLine& line) = 0;
  // Intersects the clip with `rect` until the matching PopClip.
  virtual void PushClip(const ui::Rect& rect) = 0;
  virtual void PopClip() = 0;

  // A quad whose colour blends between its corners'. The default fills it with their mean.
  virtual void FillQuadBlend(const std::array<ui::Vec2, 4>& corners, const std::array<ui::Color, 4>& colors);

  // Draws the picture; false when it cannot (no such file, no picture support), and the
  // caller then draws its placeholder. The default draws nothing.
  virtual bool DrawPicture(const PictureDraw& picture);

  void FillQuad(const std::array<ui::Vec2, 4>& corners, ui::Color color) { FillPolygon(corners, color); }

  // Whether names, bounds and colliders are drawn over the pictures (for developers).
  bool debugDraw() const { return debugDraw_; }
  void SetDebugDraw(bool on) { debugDraw_ = on; }

  // The drawing of a package image, kept from frame to frame with its file and name made
  // once (`assets`: the stage's folder); the caller fills in the rest before each draw. An
  // item at the address of a freed one is known by its address and url, so it gets its own.
  PictureDraw& ImageDraw(const ui::PackageItem& item, const std::filesystem::path& assets);
  // A text line and a line of characters to fill in and draw, kept for their room.
  TextLine& ScratchLine() { return scratchLine_; }
  std::u32string& ScratchChars() { return scratchChars_; }

 private:
  bool debugDraw_ = false;
  struct KeptImage {
    std::string url;
    std::filesystem::path assets;
    PictureDraw draw;
  };
  std::unordered_map<const ui::PackageItem*, KeptImage> images_;
  TextLine scratchLine_;
  std::u32string scratchChars_;
};

// The colour with its alpha multiplied by `alpha`.
inline ui::Color Faded(ui::Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
// The colour as the grey of its luminance (grayed objects).
ui::Color Grey(ui::Color c);

}  // namespace render
