/*
 * Supplies what painters share whatever their target: the geometry of affine maps, plain fallbacks
 * for blended quads and pictures, and a store of picture descriptions per package image. The
 * fallbacks end in FillPolygon or in a false that makes the caller draw its placeholder.
 */
#include "render/Painter.h"

#include <algorithm>
#include <cmath>

#include "render/Pictures.h"
#include "ui/Package.h"

namespace render {

// The root of the area factor: scales of 2 and 8 give 4. A flip makes the determinant negative,
// hence fabs.
float Affine::LinearScale() const { return std::sqrt(std::fabs(a * d - b * c)); }

std::array<ui::Vec2, 4> Corners(const Affine& m, const ui::Rect& r) {
  return {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}), m.Apply({r.x + r.width, r.y + r.height}),
          m.Apply({r.x, r.y + r.height})};
}

ui::Rect Bounds(const Affine& m, const ui::Rect& local) {
  auto pts = Corners(m, local);
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (const auto& p : pts) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void Painter::FillQuadBlend(const std::array<ui::Vec2, 4>& corners, const std::array<ui::Color, 4>& colors) {
  ui::Color m{0.f, 0.f, 0.f, 0.f};
  for (const auto& c : colors) m = {m.r + c.r / 4.f, m.g + c.g / 4.f, m.b + c.b / 4.f, m.a + c.a / 4.f};
  FillQuad(corners, m);
}

bool Painter::DrawPicture(const PictureDraw&) { return false; }

// The reference holds until the entry is replaced or the store is cleared. Fields set for an
// earlier draw keep their values, so the caller has to set each one it relies on.
PictureDraw& Painter::ImageDraw(const ui::PackageItem& item, const std::filesystem::path& assets) {
  auto it = images_.find(&item);
  if (it == images_.end() || it->second.url != item.url || it->second.assets != assets) {
    // Packages come and go in a long run: forget them all now and then rather than grow.
    if (it == images_.end() && images_.size() >= 4096) images_.clear();
    KeptImage kept;
    kept.url = item.url;
    kept.assets = assets;
    kept.draw.file = ImageArtFile(assets, item);
    kept.draw.name = "image " + item.url;
    it = images_.insert_or_assign(&item, std::move(kept)).first;
  }
  return it->second.draw;
}

ui::Color Grey(ui::Color c) {
  const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {l, l, l, c.a};
}

}  // namespace render
