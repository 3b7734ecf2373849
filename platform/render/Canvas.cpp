/*
 * Turns polygons, text lines and SVG pictures into SDL rendering, one recorded frame at a time.
 * Drawing calls between Begin and End only append vertices, indices and a Draw entry; SDL gets
 * them when End hands the list over. Before that, End marks draws hidden under later opaque
 * rectangles and can drop a frame equal to the last one handed over. Textures for text, rasterised
 * pictures and baked pictures are cached under string keys and stamped with the frame that last
 * asked for them, which decides when End destroys them. On a software renderer, rectangles, text
 * and pictures take shortcuts through plain fills and unscaled copies instead of triangles.
 */
#include "render/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "render/Fonts.h"

namespace render {

namespace {

// Channels outside 0 to 1 are clamped first, so 1.2 gives 255, and 0.5 rounds to 128. A positive
// alpha below about 0.002 becomes 0.
SDL_Color ToSdl(ui::Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Vertex Vertex(ui::Vec2 p, SDL_Color c, float u = 0.f, float v = 0.f) { return SDL_Vertex{{p.x, p.y}, c, {u, v}}; }

// Appends a whole number without a temporary string.
template <typename Number>
void AppendNumber(std::string& s, Number n) {
  // Sixteen characters hold a 32-bit number with its sign (-2147483648 takes 11). A number that
  // does not fit adds nothing to the string.
  char buf[16];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  s.append(buf, ec == std::errc() ? end : buf);
}

// Whether every pixel of an ARGB8888 surface has full alpha.
bool AllOpaque(SDL_Surface* s) {
  // A surface that cannot be locked counts as not opaque: the answer only lets callers leave out
  // blending, so "no" costs time but not correctness.
  if (SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    // Rows are found through the pitch, which is in bytes and may be larger than four times the
    // width.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                        static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] & 0xFF000000u) != 0xFF000000u) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

}  // namespace

// The renderer and the fonts are borrowed: the destructor frees only the textures and surfaces
// made here. The key buffer is reserved once and shared by the cache lookups, so that looking up a
// known entry seldom allocates.
Canvas::Canvas(SDL_Renderer* renderer, Fonts* fonts) : renderer_(renderer), fonts_(fonts) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  key_.reserve(256);
  SDL_RendererInfo info;
  // When the renderer cannot be queried it counts as not software, which turns off direct copies,
  // baking and the kept picture pixels.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Must run while the renderer still exists, because SDL destroys a renderer's textures along with
// it. The pixels of a picture are null except on a software renderer, and SDL_FreeSurface accepts
// null.
Canvas::~Canvas() {
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [key, b] : baked_) SDL_DestroyTexture(b.texture);
  for (auto& [key, p] : pictures_) {
    SDL_DestroyTexture(p.texture);
    SDL_FreeSurface(p.pixels);
  }
}

// Starts a new recording. Advancing the frame number is what makes cache entries stale until they
// are asked for again, and clearing the vectors keeps their storage for the next frame. The clear
// is recorded as the first draw, so it takes part in the covering test and the comparison like the
// others.
void Canvas::Begin(ui::Color clear) {
  ++frame_;
  clips_.clear();
  vertices_.clear();
  indices_.clear();
  draws_.clear();
  covered_ = 0;
  // With no known output size the target counts as 0 x 0 rather than keeping the size of an
  // earlier frame.
  if (SDL_GetRendererOutputSize(renderer_, &targetW_, &targetH_) != 0) targetW_ = targetH_ = 0;
  Draw d;
  d.clear = true;
  d.blend = false;
  d.bounds = d.solid = {0, 0, targetW_, targetH_};
  const SDL_Color c = ToSdl(clear);
  // The clear's colour rides in a vertex of its own, so that comparing frames sees it.
  d.firstVertex = static_cast<int>(vertices_.size());
  d.vertexCount = 1;
  vertices_.push_back(Vertex({0.f, 0.f}, c));
  draws_.push_back(d);
}

// The order matters. Covered draws are marked first because the skip flag is part of the
// comparison, and textures are destroyed last because the draws hold bare pointers to them.
// Destroying late also means that a texture made in this frame cannot have the address of one the
// previous frame drew, so comparing pointers tells them apart.
void Canvas::End() {
  clips_.clear();
  MarkCovered();
  lastHandedOver_ = !(skipUnchanged_ && SameAsHandedOver());
  if (lastHandedOver_) HandOver();
  // A line not asked for in this frame loses its texture at once. The stamp is set on lookup, not
  // on hand-over, so lines that are covered or belong to an unchanged frame keep theirs.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.lastFrame != frame_) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  // Bakings also go after one idle frame. Their keys contain the address of the raster's texture,
  // so they should not linger once that picture is no longer drawn.
  for (auto it = baked_.begin(); it != baked_.end();) {
    if (it->second.lastFrame != frame_) {
      SDL_DestroyTexture(it->second.texture);
      it = baked_.erase(it);
    } else {
      ++it;
    }
  }
  // Rasterising an SVG is costly, so pictures outlive short absences: one last asked for in frame
  // 10 is destroyed at the end of frame 10 + kPictureKeepFrames.
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (frame_ - it->second.lastFrame >= kPictureKeepFrames) {
      SDL_DestroyTexture(it->second.texture);
      SDL_FreeSurface(it->second.pixels);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

// [SECTION] The recording

namespace {

// Shared edges count as inside, so a rectangle lies inside an equal one.
bool Inside(const SDL_Rect& in, const SDL_Rect& out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

// Rectangles that do not meet give a width or height of 0, never a negative one.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Compared field by field with float equality, so a NaN coordinate differs even from itself and a
// frame holding one is handed over again.
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
         a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a && a.tex_coord.x == b.tex_coord.x &&
         a.tex_coord.y == b.tex_coord.y;
}

// The opaque core (pixels) from which a picture is copied in parts rather than blended whole.
constexpr int kSplitArea = 64 * 64;

// How many of the largest opaque rectangles are kept to test the draws under them against.
constexpr size_t kOccluders = 8;

}  // namespace

// A rectangle is compared only when its flag says that it is used. The bounds, the solid area and
// the covers flag are left out because they affect the output only through `skip`, which is
// compared.
bool Canvas::Draw::operator==(const Draw& o) const {
  return texture == o.texture && firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
         firstIndex == o.firstIndex && indexCount == o.indexCount && clear == o.clear && blend == o.blend &&
         clipped == o.clipped && (!clipped || SameRect(clip, o.clip)) && skip == o.skip && direct == o.direct &&
         (!direct || SameRect(dst, o.dst)) && part == o.part && (!part || SameRect(src, o.src));
}

// Closes a draw over everything pushed since `firstVertex` and `firstIndex`, so callers push their
// geometry first and record it right after. `opaque` is the caller's word that the painted pixels
// have full alpha. `rect` is the area filled on the target, or null when the shape is no upright
// rectangle; without it the draw can neither hide others nor be direct.
void Canvas::Record(SDL_Texture* texture, int firstVertex, int firstIndex, bool opaque, const ui::Rect* rect,
                    bool direct) {
  Draw d;
  d.texture = texture;
  d.firstVertex = firstVertex;
  d.vertexCount = static_cast<int>(vertices_.size()) - firstVertex;
  d.firstIndex = firstIndex;
  d.indexCount = static_cast<int>(indices_.size()) - firstIndex;
  d.blend = !(fastPath_ && opaque);
  if (!clips_.empty()) {
    // The top of the stack is enough, since PushClip has already cut it by the clips around it.
    // Edges are rounded outwards: x 10.4 with width 5.2 clips from pixel 10 to 16.
    const ui::Rect& r = clips_.back();
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    d.clipped = true;
    // An empty rectangle would switch clipping off in SDL; a one-pixel one off the target
    // hides everything instead.
    d.clip = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
  }
  // The pixels it may touch: its vertices' bounds with a pixel of room for rounding.
  float minX = 0.f, minY = 0.f, maxX = -1.f, maxY = -1.f;
  // The first vertex sets the bounds and the later ones widen them; with no vertices they stay
  // inverted and are not used.
  for (int i = firstVertex; i < firstVertex + d.vertexCount; ++i) {
    const SDL_FPoint& p = vertices_[static_cast<size_t>(i)].position;
    if (i == firstVertex) {
      minX = maxX = p.x, minY = maxY = p.y;
    } else {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  }
  if (d.vertexCount > 0 && std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY)) {
    // Clamped before the casts, because converting a float beyond the range of int is undefined.
    // Vertices from x 10.2 to 20.5 give bounds from 9 to 22.
    const float lo = -1e6f, hi = 1e6f;
    const int x0 = static_cast<int>(std::floor(std::clamp(minX, lo, hi))) - 1;
    const int y0 = static_cast<int>(std::floor(std::clamp(minY, lo, hi))) - 1;
    const int x1 = static_cast<int>(std::ceil(std::clamp(maxX, lo, hi))) + 1;
    const int y1 = static_cast<int>(std::ceil(std::clamp(maxY, lo, hi))) + 1;
    d.bounds = {x0, y0, x1 - x0, y1 - y0};
  } else {
    d.bounds = {0, 0, targetW_, targetH_};  // unknown: never taken for covered
  }
  // Only the part inside the clip can show, so a large draw in a small clip is covered as soon as
  // that part is.
  if (d.clipped) d.bounds = Intersect(d.bounds, d.clip);
  if (fastPath_ && opaque && rect != nullptr && std::isfinite(rect->x) && std::isfinite(rect->y) &&
      std::isfinite(rect->width) && std::isfinite(rect->height)) {
    // The pixels it surely paints: those wholly inside its rectangle.
    const float lo = -1e6f, hi = 1e6f;
    // Rounded inwards, opposite to the bounds: a rectangle from x 10.2 to 20.5 surely fills pixels
    // 11 to 19 only. With bounds too large and solid areas too small, an inexact edge leads to an
    // extra draw rather than a missing one.
    const int x0 = static_cast<int>(std::ceil(std::clamp(rect->x, lo, hi)));
    const int y0 = static_cast<int>(std::ceil(std::clamp(rect->y, lo, hi)));
    const int x1 = static_cast<int>(std::floor(std::clamp(rect->x + rect->width, lo, hi)));
    const int y1 = static_cast<int>(std::floor(std::clamp(rect->y + rect->height, lo, hi)));
    if (x1 > x0 && y1 > y0) {
      d.solid = {x0, y0, x1 - x0, y1 - y0};
      if (d.clipped) d.solid = Intersect(d.solid, d.clip);
      // A solid area that the clip cuts away entirely hides nothing.
      d.covers = d.solid.w > 0 && d.solid.h > 0;
    }
  }
  // Only a software target takes this path, where a plain fill or copy replaces two triangles. The
  // range test also fails for NaN, which leaves such a draw to the triangles.
  if (fastPath_ && software_ && direct && rect != nullptr && std::fabs(rect->x) < 1e6f && std::fabs(rect->y) < 1e6f &&
      std::fabs(rect->x + rect->width) < 1e6f && std::fabs(rect->y + rect->height) < 1e6f) {
    // The pixels whose centres lie inside, as the triangles would fill them.
    const int x0 = static_cast<int>(std::lround(rect->x)), y0 = static_cast<int>(std::lround(rect->y));
    // Both edges are rounded, not the width: rectangles that meet at x 20.5 both use 21 there, so
    // no gap or overlap appears between them.
    const int x1 = static_cast<int>(std::lround(rect->x + rect->width));
    const int y1 = static_cast<int>(std::lround(rect->y + rect->height));
    d.direct = true;
    d.dst = {x0, y0, x1 - x0, y1 - y0};
    // A direct draw touches exactly these pixels, so the looser bounds taken from the vertices are
    // replaced.
    d.bounds = d.clipped ? Intersect(d.dst, d.clip) : d.dst;
  }
  draws_.push_back(d);
}

// Goes from the last draw to the first, so the rectangles collected so far all belong to draws
// painted later, over the one being tested. A draw is skipped only when a single rectangle holds
// all of it; two that hide it together do not count.
void Canvas::MarkCovered() {
  occluders_.clear();
  if (!fastPath_) return;
  for (size_t n = draws_.size(); n-- > 0;) {
    Draw& d = draws_[n];
    for (const SDL_Rect& o : occluders_) {
      if (Inside(d.bounds, o)) {
        d.skip = true;
        ++covered_;
        break;
      }
    }
    // A skipped draw adds no rectangle of its own, since the one that hides it already reaches at
    // least as far.
    if (d.skip || !d.covers) continue;
    // Keep the largest few rectangles that hide what was drawn before them.
    const auto area = [](const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; };
    if (occluders_.size() < kOccluders) {
      if (occluders_.capacity() < kOccluders) occluders_.reserve(kOccluders);
      occluders_.push_back(d.solid);
    } else {
      // With the list full, a new rectangle replaces the smallest if it is larger: 200 x 60 (12000
      // pixels) pushes out 100 x 100 (10000). A rectangle dropped here costs only some overdraw.
      auto smallest = std::min_element(occluders_.begin(), occluders_.end(),
                                       [&](const SDL_Rect& a, const SDL_Rect& b) { return area(a) < area(b); });
      if (area(*smallest) < area(d.solid)) *smallest = d.solid;
    }
  }
}

// The sizes are compared first because the loops index both sides. Begin records at least the
// clear, so the first frame differs from the still empty copies. Textures are compared by pointer,
// which is enough because a cached texture's pixels are not changed once it is made.
bool Canvas::SameAsHandedOver() const {
  if (draws_.size() != handedOver_.size() || vertices_.size() != handedVertices_.size() ||
      indices_.size() != handedIndices_.size()) {
    return false;
  }
  for (size_t i = 0; i < draws_.size(); ++i)
    if (!(draws_[i] == handedOver_[i])) return false;
  for (size_t i = 0; i < vertices_.size(); ++i)
    if (!SameVertex(vertices_[i], handedVertices_[i])) return false;
  return std::equal(indices_.begin(), indices_.end(), handedIndices_.begin());
}

// Replays the list in recorded order, since later draws paint over earlier ones. The clip last set
// is remembered, so that a run of draws under one clip sets it once.
void Canvas::HandOver() {
  bool clipOn = false;
  SDL_Rect clip{0, 0, 0, 0};
  SDL_RenderSetClipRect(renderer_, nullptr);
  for (const Draw& d : draws_) {
    if (d.skip) continue;
    if (d.clipped != clipOn || (d.clipped && !SameRect(d.clip, clip))) {
      SDL_RenderSetClipRect(renderer_, d.clipped ? &d.clip : nullptr);
      clipOn = d.clipped, clip = d.clip;
    }
    const SDL_Vertex* v = vertices_.data() + d.firstVertex;
    if (d.clear) {
      SDL_SetRenderDrawColor(renderer_, v->color.r, v->color.g, v->color.b, v->color.a);
      SDL_RenderClear(renderer_);
      continue;
    }
    if (d.direct && d.dst.w > 0 && d.dst.h > 0) {
      const SDL_Color c = v->color;
      if (d.texture != nullptr) {
        SDL_SetTextureBlendMode(d.texture, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(d.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(d.texture, c.a);
        SDL_RenderCopy(renderer_, d.texture, d.part ? &d.src : nullptr, &d.dst);
        // Tint and alpha stay with the texture in SDL. The triangle path carries its tint in the
        // vertices and sets neither, so both go back to neutral for the next user of this texture.
        SDL_SetTextureColorMod(d.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(d.texture, 255);
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &d.dst);
      }
      continue;
    }
    // A direct draw that rounds to no pixels ends here instead of going on to the triangles: from
    // x 10.1 to 10.4 both edges round to 10, a width of 0.
    if (d.direct) continue;
    if (d.texture != nullptr) {
      SDL_SetTextureBlendMode(d.texture, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, d.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
    // Indices count from the draw's own first vertex, which is why the vertex pointer is moved
    // forward and the stored indices are not adjusted.
    SDL_RenderGeometry(renderer_, d.texture, v, d.vertexCount, indices_.data() + d.firstIndex, d.indexCount);
  }
  // Leaves the renderer unclipped and blending, the state the constructor began with, for whatever
  // draws on it next.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (skipUnchanged_) {
    // Kept to compare the next frame with; assignment reuses the copies' room.
    handedVertices_ = vertices_;
    handedIndices_ = indices_;
    handedOver_ = draws_;
  }
}

// [SECTION] Shapes and text

namespace {

// The axis-aligned rectangle four corners span exactly, if they do.
bool AxisRect(std::span<const ui::Vec2> c, ui::Rect& out) {
  if (c.size() != 4) return false;
  // The first edge may run horizontally (`along`) or vertically (`across`), so mirrored and
  // quarter-turned rectangles pass too: (0,0) (0,5) (8,5) (8,0) is `across` and gives 8 x 5 at the
  // origin. The comparisons are exact, so a slight turn is refused.
  const bool along = c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x;
  const bool across = c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y;
  if (!along && !across) return false;
  const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
  const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace

// Fills a fan of triangles around corner 0, so the corners must go round a convex outline in
// order. Five corners give 0-1-2, 0-2-3 and 0-3-4. Fewer than three corners, or no alpha, record
// nothing.
void Canvas::FillPolygon(std::span<const ui::Vec2> corners, ui::Color color) {
  if (corners.size() < 3 || color.a <= 0.f) return;
  const SDL_Color c = ToSdl(color);
  const int first = static_cast<int>(vertices_.size()), firstIndex = static_cast<int>(indices_.size());
  for (const auto& p : corners) vertices_.push_back(Vertex(p, c));
  for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
    indices_.push_back(0);
    indices_.push_back(i);
    indices_.push_back(i + 1);
  }
  ui::Rect r;
  const bool rect = AxisRect(corners, r);
  // Opacity is judged on the rounded byte, as SDL will see it, so an alpha of 0.999 counts as
  // full.
  Record(nullptr, first, firstIndex, c.a == 255, rect ? &r : nullptr, true);
}

// The colours blend across two triangles that share the diagonal from corner 0 to corner 2. The
// quad counts as opaque only when all four corners have alpha 255, as any lower one makes the
// pixels near it translucent.
void Canvas::FillQuadBlend(const std::array<ui::Vec2, 4>& corners, const std::array<ui::Color, 4>& colors) {
  const int first = static_cast<int>(vertices_.size()), firstIndex = static_cast<int>(indices_.size());
  bool opaque = true;
  for (size_t i = 0; i < 4; ++i) {
    const SDL_Color c = ToSdl(colors[i]);
    opaque = opaque && c.a == 255;
    vertices_.push_back(Vertex(corners[i], c));
  }
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
  ui::Rect r;
  const bool rect = AxisRect(corners, r);
  Record(nullptr, first, firstIndex, opaque, rect ? &r : nullptr);
}

// Finds or makes the texture of a line at a pixel size. Colour is not part of the key because the
// vertices carry it, so one texture serves a line in several colours. Null means no fonts, or a
// failed rendering or texture; the failure is not stored, so the next call tries again.
const Canvas::CachedText* Canvas::Text(const TextLine& line, int pixelSize) {
  std::string& key = key_;
  key.assign(line.text);
  // The zero byte keeps the text apart from the size: without it "A1" at size 2 and "A" at size 12
  // would begin with the same key.
  key += '\0';
  AppendNumber(key, pixelSize);
  key += line.bold ? 'b' : '-';
  key += line.italic ? 'i' : '-';
  key += line.underline ? 'u' : '-';
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastFrame = frame_;
    return &it->second;
  }
  if (fonts_ == nullptr) return nullptr;
  SDL_Surface* s = fonts_->RenderLine(line.text, pixelSize, line.bold, line.italic, line.underline);
  if (s == nullptr) return nullptr;
  CachedText t;
  t.texture = SDL_CreateTextureFromSurface(renderer_, s);
  // The size is copied out before the surface goes, since DrawText lays the line out by it.
  t.width = s->w;
  t.height = s->h;
  t.lastFrame = frame_;
  SDL_FreeSurface(s);
  if (t.texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  return &texts_.emplace(key, t).first->second;
}

// Text is rasterised at the size it has on the target and then placed in local units, so a scaled
// line stays sharp. The transform's scale multiplies the font size on the way in and divides the
// texture's size on the way out.
void Canvas::DrawText(const TextLine& line) {
  if (line.text.empty() || line.color.a <= 0.f) return;
  const float scale = line.toTarget.LinearScale();
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!(scale > 0.f) || !(line.fontSize > 0.f)) return;
  // A font size of 32 under a scale of 0.5 is rendered at 16 pixels. Below 4 pixels no texture is
  // made and the line is drawn as a box.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(line.fontSize * scale)));
  const CachedText* t = pixelSize >= 4 ? Text(line, pixelSize) : nullptr;

  // The line's size in local units: the texture's, or a guess of half an em a character.
  float w, h;
  if (t != nullptr) {
    w = static_cast<float>(t->width) / scale;
    h = static_cast<float>(t->height) / scale;
  } else {
    size_t chars = 0;
    // Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx), so a two-byte letter
    // counts once. Five characters at size 20 are taken as 50 units wide.
    for (unsigned char ch : line.text) chars += (ch & 0xC0) != 0x80;
    w = static_cast<float>(chars) * line.fontSize * 0.5f;
    h = line.fontSize;
  }
  float x = line.left;
  // A line wider than its space sticks out equally on both sides: between 0 and 100, a width of
  // 140 starts at -20.
  if (line.align == ui::AlignType::Center) x = (line.left + line.right - w) / 2.f;
  if (line.align == ui::AlignType::Right) x = line.right - w;
  // The font's line box is taller than its size; centre it on the line's em box.
  const float y = line.top + (line.fontSize - h) / 2.f;
  auto q = Corners(line.toTarget, {x, y, w, h});
  const SDL_Color c = ToSdl(line.color);
  const Affine& m = line.toTarget;
  // One positive scale on both axes, with no turn, shear or mirroring. The texture was rendered
  // for a single scale, so only then can it be copied as it is.
  const bool upright = m.b == 0.f && m.c == 0.f && m.a > 0.f && m.a == m.d;
  const bool snapped =
      fastPath_ && software_ && t != nullptr && upright && std::fabs(q[0].x) < 1e6f && std::fabs(q[0].y) < 1e6f;
  if (snapped) {
    // On whole pixels at the texture's own size, a line is copied unscaled on a software target.
    const float x0 = std::floor(q[0].x), y0 = std::floor(q[0].y);
    q = Corners(Affine{}, {x0, y0, static_cast<float>(t->width), static_cast<float>(t->height)});
  }

  // The box takes the middle 60% of the em height: at top 100 and size 20 it reaches from 104 to
  // 116.
  if (t == nullptr) {
    // No font: a box where the text would be, so that the screen still shows it.
    FillPolygon(Corners(line.toTarget, {x, line.top + line.fontSize * 0.2f, w, line.fontSize * 0.6f}),
                Faded(line.color, 0.6f));
    return;
  }
  const int first = static_cast<int>(vertices_.size()), firstIndex = static_cast<int>(indices_.size());
  vertices_.push_back(Vertex(q[0], c, 0.f, 0.f));
  vertices_.push_back(Vertex(q[1], c, 1.f, 0.f));
  vertices_.push_back(Vertex(q[2], c, 1.f, 1.f));
  vertices_.push_back(Vertex(q[3], c, 0.f, 1.f));
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
  // Glyphs have soft edges: text is always blended.
  const ui::Rect box{q[0].x, q[0].y, q[2].x - q[0].x, q[2].y - q[0].y};
  // Passed as not opaque, so a line of text never hides what lies under it.
  Record(t->texture, first, firstIndex, false, snapped ? &box : nullptr, snapped);
}

// [SECTION] Pictures

int Canvas::RasterSide(float n) {
  // Rounds a wanted side up in coarse steps, so that a picture that grows smoothly reuses a raster
  // over several sizes. Up to 16 the size is exact; above that the step is at most a sixteenth of
  // it: 101 has bit width 7, hence a step of 4, and becomes 104, while 300 becomes 304. NaN and
  // sizes up to 1 give 1.
  if (!(n > 1.f)) return 1;
  const int whole = static_cast<int>(std::ceil(std::min(n, static_cast<float>(kMaxPictureSide))));
  if (whole <= 16) return whole;
  const int step = 1 << (std::bit_width(static_cast<unsigned>(whole)) - 5);
  return std::min(kMaxPictureSide, (whole + step - 1) / step * step);
}

Canvas::SvgFile& Canvas::File(const std::filesystem::path& file) {
  // Looked up by the path's own string first: a known file costs no copy of its name.
  if (auto known = files_.find(file.native()); known != files_.end()) return known->second;
  // A file is read once and its bytes are kept for later sizes. A failed read is kept as well, so
  // a file that appears afterwards is not noticed by this canvas.
  auto [it, fresh] = files_.try_emplace(file.native());
  if (fresh) {
    std::ifstream in(file, std::ios::binary);
    if (in) {
      it->second.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      it->second.readable = !in.bad() && !it->second.bytes.empty();
    }
  }
  return it->second;
}

void Canvas::Missing(const PictureDraw& picture, const std::string& why) {
  // One warning for a name and file together; a picture is asked for again on each frame it is
  // drawn and would otherwise fill the log.
  if (!warned_.insert(picture.name + '\0' + picture.file.string()).second) return;
  engine::Log::Warning("render: no picture for \"" + picture.name + "\": " + picture.file.string() + " " + why +
                       "; drawn as a box");
}

// Returns the raster for a file, size and greyness, making it when the cache has none. Null means
// that the file is unreadable or that a surface or texture could not be made.
const Canvas::CachedPicture* Canvas::Picture(const PictureDraw& picture, int width, int height) {
  SvgFile& file = File(picture.file);
  if (!file.readable) {
    Missing(picture, "is missing or empty");
    return nullptr;
  }
  // The loader keeps the view box's aspect inside the size asked for; ask for the box that
  // holds the drawing's size at that aspect, so that stretching never enlarges it.
  const auto holding = [&file](int& w, int& h) {
    // With an aspect of 2, a request for 100 x 100 becomes 200 x 100: the height calls for a width
    // of 200, the width only for a height of 50. Both results are worked out before either
    // argument is overwritten.
    const int hw = std::max(w, static_cast<int>(std::ceil(static_cast<float>(h) * file.aspect)));
    const int hh = std::max(h, static_cast<int>(std::ceil(static_cast<float>(w) / file.aspect)));
    w = std::min(hw, kMaxPictureSide), h = std::min(hh, kMaxPictureSide);
  };
  if (file.aspect > 0.f) holding(width, height);
  // This is the buffer that Text and Bake use too. The key built here must last until the emplace
  // at the end, so neither may be called in between.
  std::string& key = key_;
  const auto keyOf = [&](int w, int h) {
    key.assign(picture.file.native());
    key += '\0';
    AppendNumber(key, w);
    key += 'x';
    AppendNumber(key, h);
    key += picture.grey ? 'g' : '-';
  };
  keyOf(width, height);
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    it->second.lastFrame = frame_;
    return &it->second;
  }
  const auto rasterise = [&](int w, int h) -> SDL_Surface* {
    ++rasterisations_;
    // The stream reads straight from the file's stored bytes without a copy. The loader leaves it
    // open, so it is closed here whether or not loading worked.
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    if (rw == nullptr) return nullptr;
    SDL_Surface* out = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (out != nullptr && (out->w <= 0 || out->h <= 0)) {
      SDL_FreeSurface(out);
      out = nullptr;
    }
    return out;
  };
  SDL_Surface* raw = rasterise(width, height);
  // The file is marked unreadable for all sizes, so a broken SVG is parsed once and not again on
  // each frame.
  if (raw == nullptr) {
    file.readable = false;
    Missing(picture, std::string("cannot be read as SVG (") + IMG_GetError() + ")");
    return nullptr;
  }
  if (file.aspect <= 0.f) {
    // The first drawing of a file learns its aspect; drawn out of it, it is drawn again at
    // the holding size, under the key later drawings of that size will look for.
    file.aspect = static_cast<float>(raw->w) / static_cast<float>(raw->h);
    // For a drawing of aspect 2 first asked for at 100 x 100, the loader gives 100 x 50, and the
    // second pass asks for 200 x 100. If that pass fails, the first raster is kept under the key
    // it was asked for with.
    int w = width, h = height;
    holding(w, h);
    if (w != width || h != height) {
      if (SDL_Surface* again = rasterise(w, h)) {
        SDL_FreeSurface(raw);
        raw = again;
        keyOf(w, h);
        if (auto it = pictures_.find(key); it != pictures_.end()) {
          SDL_FreeSurface(raw);
          it->second.lastFrame = frame_;
          return &it->second;
        }
      }
    }
  }
  // The grey loop, AllOpaque and Bake read pixels as 32-bit words with alpha in the top byte, so
  // the format is fixed here.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (s == nullptr) return nullptr;
  if (picture.grey && SDL_LockSurface(s) == 0) {
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
      for (int x = 0; x < s->w; ++x) {
        const uint32_t p = row[x];
        // Weighted brightness in whole numbers; the weights add up to 1000, so white stays 255,
        // and pure red becomes 299 * 255 / 1000 = 76. Alpha is kept as it was.
        const uint32_t l = (299u * ((p >> 16) & 0xFF) + 587u * ((p >> 8) & 0xFF) + 114u * (p & 0xFF)) / 1000u;
        row[x] = (p & 0xFF000000u) | l << 16 | l << 8 | l;
      }
    }
    SDL_UnlockSurface(s);
  }
  const bool opaque = AllOpaque(s);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  // Bake scales from these pixels, and only on a software target; elsewhere the texture alone is
  // kept. When the surface is kept, the cache entry owns it.
  if (t == nullptr || !software_) {
    SDL_FreeSurface(s);
    s = nullptr;
  }
  if (t == nullptr) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return &pictures_.emplace(key, CachedPicture{t, frame_, opaque, s}).first->second;
}

// Scales the grid of a picture into one texture that has the size it covers on the target, so that
// later frames copy it unscaled. `xs` and `ys` are the pixel edges of the cells in rising order,
// with `us` and `vs` the shares of the raster at them. Null on failure, after which DrawPicture
// falls back to triangles.
const Canvas::Baked* Canvas::Bake(const CachedPicture& raster, const int* xs, size_t nx, const int* ys, size_t ny,
                                  const float* us, const float* vs, bool flipX, bool flipY) {
  SDL_Surface* src = raster.pixels;
  const int w = xs[nx - 1] - xs[0], h = ys[ny - 1] - ys[0];
  // Identified by its raster (alive while the baking is drawn) and the cells' pixels.
  std::string& key = key_;
  key.clear();
  AppendNumber(key, reinterpret_cast<uintptr_t>(raster.texture));
  key += static_cast<char>('0' + (flipX ? 1 : 0) + (flipY ? 2 : 0));
  // Edges are taken relative to the first one, so a picture that moves by whole pixels finds the
  // same baking again.
  for (size_t i = 1; i < nx; ++i) key += ',', AppendNumber(key, xs[i] - xs[0]);
  for (size_t j = 1; j < ny; ++j) key += ';', AppendNumber(key, ys[j] - ys[0]);
  if (auto it = baked_.find(key); it != baked_.end()) {
    it->second.lastFrame = frame_;
    return &it->second;
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out == nullptr) return nullptr;
  // Cells skipped below stay fully transparent.
  SDL_FillRect(out, nullptr, 0);
  for (size_t j = 0; j + 1 < ny; ++j) {
    for (size_t i = 0; i + 1 < nx; ++i) {
      // The cell's texels and pixels as the renderer would take them for a scaled copy.
      const int u0 = static_cast<int>(us[i] * static_cast<float>(src->w));
      const int u1 = static_cast<int>(us[i + 1] * static_cast<float>(src->w));
      const int v0 = static_cast<int>(vs[j] * static_cast<float>(src->h));
      const int v1 = static_cast<int>(vs[j + 1] * static_cast<float>(src->h));
      // With edges at 0 and 0.25, a raster 64 wide gives texels 0 to 16.
      SDL_Rect from{u0, v0, u1 - u0, v1 - v0};
      SDL_Rect to{xs[i] - xs[0], ys[j] - ys[0], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // An inset of zero, or one squeezed away, leaves a cell without texels or pixels; there is
      // nothing to stretch.
      if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) continue;
      // The stretch replaces pixels instead of blending them, so the raster's alpha arrives
      // unchanged and the baking can be blended later like the picture itself.
      SDL_SoftStretchLinear(src, &from, out, &to);
    }
  }
  // Mirroring the finished image keeps the grid simple: a left inset is drawn on the left and ends
  // up on the right along with its edge.
  if ((flipX || flipY) && SDL_LockSurface(out) == 0) {
    auto* px = static_cast<uint8_t*>(out->pixels);
    const auto row = [&](int y) { return reinterpret_cast<uint32_t*>(px + static_cast<ptrdiff_t>(y) * out->pitch); };
    if (flipX) {
      for (int y = 0; y < h; ++y) std::reverse(row(y), row(y) + w);
    }
    if (flipY) {
      // Swaps rows from the outside in; with an odd height the middle row stays where it is.
      for (int y = 0; y < h / 2; ++y) std::swap_ranges(row(y), row(y) + w, row(h - 1 - y));
    }
    SDL_UnlockSurface(out);
  }
  Baked b;
  b.opaque = AllOpaque(out);
  if (!b.opaque && SDL_LockSurface(out) == 0) {
    const auto* px = static_cast<const uint8_t*>(out->pixels);
    const auto at = [&](int x, int y) {
      return reinterpret_cast<const uint32_t*>(px + static_cast<ptrdiff_t>(y) * out->pitch)[x] >= 0xFF000000u;
    };
    // The longest run of opaque rows, then the longest run of columns opaque in all of them.
    int best = 0, bestY = 0;
    for (int y = 0, run = 0; y < h; ++y) {
      bool row = true;
      for (int x = 0; x < w && row; ++x) row = at(x, y);
      run = row ? run + 1 : 0;
      // The run includes row y, so it began at y + 1 - run: with rows 3 to 9 opaque, row 9 gives a
      // run of 7 that starts at 3.
      if (run > best) best = run, bestY = y + 1 - run;
    }
    // Rows need not be opaque edge to edge: find rows opaque over a common span of columns.
    // A simple measure that catches soft or rounded edges: the columns opaque in the middle row.
    int mid = h / 2, cx0 = 0, cx1 = 0;
    for (int x = 0, run = 0; x < w; ++x) {
      run = at(x, mid) ? run + 1 : 0;
      if (run > cx1 - cx0) cx0 = x + 1 - run, cx1 = x + 1;
    }
    int cy0 = mid, cy1 = mid;
    const auto rowOpaque = [&](int y) {
      for (int x = cx0; x < cx1; ++x)
        if (!at(x, y)) return false;
      return true;
    };
    // Grows up and down from the middle row as long as the whole span of columns stays opaque. A
    // middle row with no opaque pixel leaves this candidate empty.
    if (cx1 > cx0 && rowOpaque(mid)) {
      cy1 = mid + 1;
      while (cy0 > 0 && rowOpaque(cy0 - 1)) --cy0;
      while (cy1 < h && rowOpaque(cy1)) ++cy1;
    }
    // The larger candidate wins. A 100 x 60 picture with a soft border of two pixels has no fully
    // opaque row, so its core is 96 x 56 at (2, 2). Rounded corners alone leave full-width rows
    // between them, and on a tie those are taken.
    if (best * w >= (cx1 - cx0) * (cy1 - cy0)) {
      b.core = {0, bestY, w, best};
    } else {
      b.core = {cx0, cy0, cx1 - cx0, cy1 - cy0};
    }
    SDL_UnlockSurface(out);
  } else if (b.opaque) {
    b.core = {0, 0, w, h};
  }
  b.texture = SDL_CreateTextureFromSurface(renderer_, out);
  SDL_FreeSurface(out);
  if (b.texture == nullptr) return nullptr;
  b.lastFrame = frame_;
  SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
  return &baked_.emplace(key, b).first->second;
}

namespace {

// One axis of a picture's grid: the local edges of its slices and the picture's texture
// coordinates at them.
struct Axis {
  // `n` is 2 for a plain axis and 4 for a sliced one; entries from `n` on carry no edge.
  std::array<float, 4> at{}, uv{};
  size_t n = 0;
};

// `start`, `length`: the local extent; `lo`, `hi`: the insets at its ends in local units
// (none: no slicing); `uvLo`, `uvHi`: the same as shares of the picture; `shown`: the
// share of the picture the extent shows from its start.
Axis SliceAxis(float start, float length, float lo, float hi, float uvLo, float uvHi, bool flip, float shown) {
  Axis a;
  if (lo + hi > 0.f) {
    // Insets too long for the extent shrink together: 20 and 40 in a length of 30 become 10 and
    // 20, and the middle slice gets no length. The texture shares stay, so the corners are
    // squeezed rather than cropped.
    if (lo + hi > length) {
      const float k = length / (lo + hi);
      lo *= k, hi *= k;
    }
    // Flipped, the picture's far corner comes first.
    if (flip) std::swap(lo, hi);
    a.n = 4;
    a.at = {start, start + lo, start + length - hi, start + length};
    // With insets of 10 and 20 on a picture 100 long, flipped over a length of 200, the edges are
    // 0, 20, 190 and 200 and the shares 1, 0.8, 0.1 and 0.
    a.uv = flip ? std::array<float, 4>{1.f, 1.f - uvHi, uvLo, 0.f} : std::array<float, 4>{0.f, uvLo, 1.f - uvHi, 1.f};
  } else {
    a.n = 2;
    a.at = {start, start + length, 0.f, 0.f};
    a.uv = flip ? std::array<float, 4>{1.f, 1.f - shown, 0.f, 0.f} : std::array<float, 4>{0.f, shown, 0.f, 0.f};
  }
  return a;
}

}  // namespace

// Returns false when the picture cannot be had, so that the caller can show something in its
// place; a readable file with nothing to see counts as drawn. The raster comes from Picture, then
// goes out either as copies of a baking on a software target or as a textured grid of triangles.
bool Canvas::DrawPicture(const PictureDraw& pic) {
  if (pic.file.empty()) return false;
  const ui::Rect& r = pic.rect;
  // The lengths of the transformed unit axes, so a turn does not change the raster's size: a = 0,
  // b = 2 is still a scale of 2.
  const float sx = std::hypot(pic.toTarget.a, pic.toTarget.b), sy = std::hypot(pic.toTarget.c, pic.toTarget.d);
  const float shown = std::clamp(pic.shownWidth, 0.f, 1.f);
  if (!(r.width > 0.f) || !(r.height > 0.f) || !(sx > 0.f) || !(sy > 0.f) || !(shown > 0.f) || pic.tint.a <= 0.f) {
    // Nothing to see; a missing file still says so, and its placeholder draws nothing either.
    if (File(pic.file).readable) return true;
    Missing(pic, "is missing or empty");
    return false;
  }
  // The raster: the whole picture at the drawing's scale; a nine-sliced one at its
  // authored size, so that its corners keep their pixels however far it stretches.
  float pw = r.width / (pic.nineSlice ? 1.f : shown) * sx, ph = r.height * sy;
  if (pic.nineSlice && pic.nineSlice->size.x > 0.f && pic.nineSlice->size.y > 0.f) {
    pw = pic.nineSlice->size.x * sx, ph = pic.nineSlice->size.y * sy;
  }
  // A rectangle 100 wide that shows a quarter of the picture at scale 2 needs a raster 800 wide,
  // since the raster holds the hidden part too.
  const CachedPicture* cached = Picture(pic, RasterSide(pw), RasterSide(ph));
  if (cached == nullptr) return false;

  Axis ax, ay;
  // A nine-slice without a positive size has no shares to compute and is drawn as a plain picture.
  if (const auto& ns = pic.nineSlice; ns && ns->size.x > 0.f && ns->size.y > 0.f) {
    ax = SliceAxis(r.x, r.width, ns->left, ns->right, ns->left / ns->size.x, ns->right / ns->size.x, pic.flipX, 1.f);
    ay = SliceAxis(r.y, r.height, ns->top, ns->bottom, ns->top / ns->size.y, ns->bottom / ns->size.y, pic.flipY, 1.f);
  } else {
    ax = SliceAxis(r.x, r.width, 0.f, 0.f, 0.f, 0.f, pic.flipX, shown);
    ay = SliceAxis(r.y, r.height, 0.f, 0.f, 0.f, 0.f, pic.flipY, 1.f);
  }
  const SDL_Color c = ToSdl(pic.tint);
  const int first = static_cast<int>(vertices_.size()), firstIndex = static_cast<int>(indices_.size());
  const Affine& m = pic.toTarget;
  // Baking needs the kept pixels and a transform that only moves and enlarges or shrinks. Turned,
  // sheared or mirrored transforms go to the triangles below.
  if (fastPath_ && cached->pixels != nullptr && m.b == 0.f && m.c == 0.f && m.a > 0.f && m.d > 0.f) {
    // On a software target, a scaled copy is scaled again every frame; the drawing is
    // baked once at the pixels it covers instead (the grid taken unflipped, then mirrored).
    Axis bx, by;
    if (const auto& ns = pic.nineSlice; ns && ns->size.x > 0.f && ns->size.y > 0.f) {
      bx = SliceAxis(r.x, r.width, ns->left, ns->right, ns->left / ns->size.x, ns->right / ns->size.x, false, 1.f);
      by = SliceAxis(r.y, r.height, ns->top, ns->bottom, ns->top / ns->size.y, ns->bottom / ns->size.y, false, 1.f);
    } else {
      bx = SliceAxis(r.x, r.width, 0.f, 0.f, 0.f, 0.f, false, shown);
      by = SliceAxis(r.y, r.height, 0.f, 0.f, 0.f, 0.f, false, 1.f);
    }
    std::array<int, 4> xs{}, ys{};
    bool fits = true;
    const auto pixel = [&fits](float v) {
      // One edge that is out of range or NaN spoils the whole grid: `fits` stays false and the
      // picture is left to the triangles.
      if (!(std::fabs(v) < 1e6f)) fits = false;
      return fits ? static_cast<int>(std::floor(v)) : 0;
    };
    // Cells share their rounded edges, so they meet without gaps: edge 10 at scale 1.5 and offset
    // 0.4 lands on 15.4 and becomes pixel 15 for both neighbours.
    for (size_t i = 0; i < bx.n; ++i) xs[i] = pixel(m.a * bx.at[i] + m.tx);
    for (size_t j = 0; j < by.n; ++j) ys[j] = pixel(m.d * by.at[j] + m.ty);
    const int w = xs[bx.n - 1] - xs[0], h = ys[by.n - 1] - ys[0];
    const int64_t area = static_cast<int64_t>(w) * h;
    // Bounds the memory of a strongly enlarged picture: on a 1080 x 1920 target a baking may have
    // up to 8294400 pixels. The product is taken in 64 bits so that it cannot wrap for such sizes.
    if (fits && w > 0 && h > 0 && area <= 4 * static_cast<int64_t>(std::max(1, targetW_)) * std::max(1, targetH_)) {
      if (const Baked* b =
              Bake(*cached, xs.data(), bx.n, ys.data(), by.n, bx.uv.data(), by.uv.data(), pic.flipX, pic.flipY)) {
        // Up to five copies: the opaque core unblended, the bands around it blended.
        // A small picture is cheaper blended whole than copied in five parts.
        const int coreArea = b->core.w * b->core.h;
        // A 200 x 100 baking with a core of 196 x 96 (18816 pixels) is split. One of 40 x 40 with
        // a core of 36 x 36 (1296) is below kSplitArea and blended whole. A wholly opaque one
        // always passes when the tint is, and then the core is its only part.
        const bool split = c.a == 255 && coreArea >= w * h / 4 && (coreArea == w * h || coreArea >= kSplitArea);
        const SDL_Rect k = split ? b->core : SDL_Rect{0, 0, 0, 0};
        // Top, bottom, left, right, core. With a core of 196 x 96 at (2, 2) in 200 x 100, the
        // bands are two of 200 x 2 and two of 2 x 96. They must not overlap, or soft pixels would
        // be blended twice. Without a split the first entry is the whole picture and the rest are
        // empty.
        const SDL_Rect parts[5] = {
            k.w > 0 ? SDL_Rect{0, 0, w, k.y} : SDL_Rect{0, 0, w, h},
            {0, k.y + k.h, w, k.w > 0 ? h - k.y - k.h : 0},
            {0, k.y, k.x, k.h},
            {k.x + k.w, k.y, w - k.x - k.w, k.h},
            k,
        };
        for (size_t i = 0; i < 5; ++i) {
          const SDL_Rect& s = parts[i];
          if (s.w <= 0 || s.h <= 0) continue;
          const int fv = static_cast<int>(vertices_.size()), fi = static_cast<int>(indices_.size());
          const float sw = static_cast<float>(w), sh = static_cast<float>(h);
          const ui::Rect d{static_cast<float>(xs[0] + s.x), static_cast<float>(ys[0] + s.y), static_cast<float>(s.w),
                           static_cast<float>(s.h)};
          const auto q = Corners(Affine{}, d);
          const float u0 = static_cast<float>(s.x) / sw, u1 = static_cast<float>(s.x + s.w) / sw;
          const float v0 = static_cast<float>(s.y) / sh, v1 = static_cast<float>(s.y + s.h) / sh;
          vertices_.push_back(Vertex(q[0], c, u0, v0));
          vertices_.push_back(Vertex(q[1], c, u1, v0));
          vertices_.push_back(Vertex(q[2], c, u1, v1));
          vertices_.push_back(Vertex(q[3], c, u0, v1));
          for (int n : {0, 1, 2, 0, 2, 3}) indices_.push_back(n);
          // The fifth part is non-empty only after a split, which already required an opaque core
          // and a full tint alpha.
          const bool opaque = i == 4 || (b->opaque && c.a == 255);
          Record(b->texture, fv, fi, opaque, &d, true);
          // Record has just appended this draw, so it is the last one. The source has the same
          // size as the destination, which makes the copy unscaled.
          draws_.back().part = true;
          draws_.back().src = s;
        }
        (void)first, (void)firstIndex;
        return true;
      }
    }
  }
  // Vertices go row by row, so column i of row j is number j * n + i. A plain picture has 4 of
  // them, one sliced on both axes 16.
  for (size_t j = 0; j < ay.n; ++j) {
    for (size_t i = 0; i < ax.n; ++i)
      vertices_.push_back(Vertex(pic.toTarget.Apply({ax.at[i], ay.at[j]}), c, ax.uv[i], ay.uv[j]));
  }
  const int n = static_cast<int>(ax.n);
  for (int j = 0; j + 1 < static_cast<int>(ay.n); ++j) {
    for (int i = 0; i + 1 < n; ++i) {
      // The cell's corners: a and b on its upper row, d and e below them. For the middle cell of a
      // nine-slice (n = 4) they are 5, 6, 9 and 10. A grid sliced on both axes gives nine cells
      // and 54 indices.
      const int a = j * n + i, b = a + 1, d = a + n, e = d + 1;
      for (int k : {a, b, e, a, e, d}) indices_.push_back(k);
    }
  }
  // Unturned, the picture fills its rectangle's bounds on the target.
  const bool upright = pic.toTarget.b == 0.f && pic.toTarget.c == 0.f;
  const ui::Rect onTarget = Bounds(pic.toTarget, r);
  // A turned picture passes no rectangle and so hides nothing, yet an opaque one can still be
  // drawn without blending.
  Record(cached->texture, first, firstIndex, cached->opaque && c.a == 255, upright ? &onTarget : nullptr);
  return true;
}

// Cuts the new clip by the current one, so nesting can only narrow it: 80 to 150 inside 0 to 100
// leaves 80 to 100. An empty result is pushed as well, which keeps pushes and pops paired and lets
// Record hide what is drawn under it. Record copies the clip into each draw, so later pushes and
// pops do not affect draws already made.
void Canvas::PushClip(const ui::Rect& rect) {
  ui::Rect r = rect;
  if (!clips_.empty()) {
    const ui::Rect& o = clips_.back();
    const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
    const float x1 = std::min(r.x + r.width, o.x + o.width), y1 = std::min(r.y + r.height, o.y + o.height);
    r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  clips_.push_back(r);
}

void Canvas::PopClip() {
  // A pop without a push does nothing. Begin and End empty the stack, so a push left open does not
  // reach the next frame.
  if (!clips_.empty()) clips_.pop_back();
}

}  // namespace render
