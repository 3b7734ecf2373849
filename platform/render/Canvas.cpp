#include "render/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "render/Fonts.h"

namespace render {

namespace {

SDL_Color ToSdl(ui::Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Vertex Vertex(ui::Vec2 p, SDL_Color c, float u = 0.f, float v = 0.f) { return SDL_Vertex{{p.x, p.y}, c, {u, v}}; }

}  // namespace

Canvas::Canvas(SDL_Renderer* renderer, Fonts* fonts) : renderer_(renderer), fonts_(fonts) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Canvas::~Canvas() {
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [key, p] : pictures_) SDL_DestroyTexture(p.texture);
}

void Canvas::Begin(ui::Color clear) {
  ++frame_;
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Color c = ToSdl(clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Canvas::End() {
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.lastFrame != frame_) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (frame_ - it->second.lastFrame >= kPictureKeepFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

void Canvas::FillPolygon(std::span<const ui::Vec2> corners, ui::Color color) {
  if (corners.size() < 3 || color.a <= 0.f) return;
  const SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex> v;
  v.reserve(corners.size());
  for (const auto& p : corners) v.push_back(Vertex(p, c));
  std::vector<int> idx;
  idx.reserve((corners.size() - 2) * 3);
  for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

void Canvas::FillQuadBlend(const std::array<ui::Vec2, 4>& corners, const std::array<ui::Color, 4>& colors) {
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = Vertex(corners[static_cast<size_t>(i)], ToSdl(colors[static_cast<size_t>(i)]));
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

const Canvas::CachedText* Canvas::Text(const TextLine& line, int pixelSize) {
  std::string key = line.text;
  key += '\0';
  key += std::to_string(pixelSize);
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
  t.width = s->w;
  t.height = s->h;
  t.lastFrame = frame_;
  SDL_FreeSurface(s);
  if (t.texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
  return &texts_.emplace(std::move(key), t).first->second;
}

void Canvas::DrawText(const TextLine& line) {
  if (line.text.empty() || line.color.a <= 0.f) return;
  const float scale = line.toTarget.LinearScale();
  if (!(scale > 0.f) || !(line.fontSize > 0.f)) return;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(line.fontSize * scale)));
  const CachedText* t = pixelSize >= 4 ? Text(line, pixelSize) : nullptr;

  // The line's size in local units: the texture's, or a guess of half an em a character.
  float w, h;
  if (t != nullptr) {
    w = static_cast<float>(t->width) / scale;
    h = static_cast<float>(t->height) / scale;
  } else {
    size_t chars = 0;
    for (unsigned char ch : line.text) chars += (ch & 0xC0) != 0x80;
    w = static_cast<float>(chars) * line.fontSize * 0.5f;
    h = line.fontSize;
  }
  float x = line.left;
  if (line.align == ui::AlignType::Center) x = (line.left + line.right - w) / 2.f;
  if (line.align == ui::AlignType::Right) x = line.right - w;
  // The font's line box is taller than its size; centre it on the line's em box.
  const float y = line.top + (line.fontSize - h) / 2.f;
  const auto q = Corners(line.toTarget, {x, y, w, h});
  const SDL_Color c = ToSdl(line.color);

  if (t == nullptr) {
    // No font: a box where the text would be, so that the screen still shows it.
    FillPolygon(Corners(line.toTarget, {x, line.top + line.fontSize * 0.2f, w, line.fontSize * 0.6f}),
                Faded(line.color, 0.6f));
    return;
  }
  const SDL_Vertex v[4] = {Vertex(q[0], c, 0.f, 0.f), Vertex(q[1], c, 1.f, 0.f), Vertex(q[2], c, 1.f, 1.f),
                           Vertex(q[3], c, 0.f, 1.f)};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, t->texture, v, 4, idx, 6);
}

// [SECTION] Pictures

int Canvas::RasterSide(float n) {
  if (!(n > 1.f)) return 1;
  const int whole = static_cast<int>(std::ceil(std::min(n, static_cast<float>(kMaxPictureSide))));
  if (whole <= 16) return whole;
  const int step = 1 << (std::bit_width(static_cast<unsigned>(whole)) - 5);
  return std::min(kMaxPictureSide, (whole + step - 1) / step * step);
}

Canvas::SvgFile& Canvas::File(const std::filesystem::path& file) {
  auto [it, fresh] = files_.try_emplace(file.string());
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
  if (!warned_.insert(picture.name + '\0' + picture.file.string()).second) return;
  engine::Log::Warning("render: no picture for \"" + picture.name + "\": " + picture.file.string() + " " + why +
                       "; drawn as a box");
}

SDL_Texture* Canvas::Picture(const PictureDraw& picture, int width, int height) {
  SvgFile& file = File(picture.file);
  if (!file.readable) {
    Missing(picture, "is missing or empty");
    return nullptr;
  }
  // The loader keeps the view box's aspect inside the size asked for; ask for the box that
  // holds the drawing's size at that aspect, so that stretching never enlarges it.
  const auto holding = [&file](int& w, int& h) {
    const int hw = std::max(w, static_cast<int>(std::ceil(static_cast<float>(h) * file.aspect)));
    const int hh = std::max(h, static_cast<int>(std::ceil(static_cast<float>(w) / file.aspect)));
    w = std::min(hw, kMaxPictureSide), h = std::min(hh, kMaxPictureSide);
  };
  if (file.aspect > 0.f) holding(width, height);
  const auto keyOf = [&](int w, int h) {
    return picture.file.string() + '\0' + std::to_string(w) + 'x' + std::to_string(h) + (picture.grey ? 'g' : '-');
  };
  std::string key = keyOf(width, height);
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    it->second.lastFrame = frame_;
    return it->second.texture;
  }
  const auto rasterise = [&](int w, int h) -> SDL_Surface* {
    ++rasterisations_;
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
  if (raw == nullptr) {
    file.readable = false;
    Missing(picture, std::string("cannot be read as SVG (") + IMG_GetError() + ")");
    return nullptr;
  }
  if (file.aspect <= 0.f) {
    // The first drawing of a file learns its aspect; drawn out of it, it is drawn again at
    // the holding size, under the key later drawings of that size will look for.
    file.aspect = static_cast<float>(raw->w) / static_cast<float>(raw->h);
    int w = width, h = height;
    holding(w, h);
    if (w != width || h != height) {
      if (SDL_Surface* again = rasterise(w, h)) {
        SDL_FreeSurface(raw);
        raw = again;
        key = keyOf(w, h);
        if (auto it = pictures_.find(key); it != pictures_.end()) {
          SDL_FreeSurface(raw);
          it->second.lastFrame = frame_;
          return it->second.texture;
        }
      }
    }
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (s == nullptr) return nullptr;
  if (picture.grey && SDL_LockSurface(s) == 0) {
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
      for (int x = 0; x < s->w; ++x) {
        const uint32_t p = row[x];
        const uint32_t l = (299u * ((p >> 16) & 0xFF) + 587u * ((p >> 8) & 0xFF) + 114u * (p & 0xFF)) / 1000u;
        row[x] = (p & 0xFF000000u) | l << 16 | l << 8 | l;
      }
    }
    SDL_UnlockSurface(s);
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (t == nullptr) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  pictures_.emplace(std::move(key), CachedPicture{t, frame_});
  return t;
}

namespace {

// One axis of a picture's grid: the local edges of its slices and the picture's texture
// coordinates at them.
struct Axis {
  std::vector<float> at, uv;
};

// `start`, `length`: the local extent; `lo`, `hi`: the insets at its ends in local units
// (none: no slicing); `uvLo`, `uvHi`: the same as shares of the picture; `shown`: the
// share of the picture the extent shows from its start.
Axis SliceAxis(float start, float length, float lo, float hi, float uvLo, float uvHi, bool flip, float shown) {
  Axis a;
  if (lo + hi > 0.f) {
    if (lo + hi > length) {
      const float k = length / (lo + hi);
      lo *= k, hi *= k;
    }
    // Flipped, the picture's far corner comes first.
    if (flip) std::swap(lo, hi);
    a.at = {start, start + lo, start + length - hi, start + length};
    a.uv = flip ? std::vector<float>{1.f, 1.f - uvHi, uvLo, 0.f} : std::vector<float>{0.f, uvLo, 1.f - uvHi, 1.f};
  } else {
    a.at = {start, start + length};
    a.uv = flip ? std::vector<float>{1.f, 1.f - shown} : std::vector<float>{0.f, shown};
  }
  return a;
}

}  // namespace

bool Canvas::DrawPicture(const PictureDraw& pic) {
  if (pic.file.empty()) return false;
  const ui::Rect& r = pic.rect;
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
  SDL_Texture* t = Picture(pic, RasterSide(pw), RasterSide(ph));
  if (t == nullptr) return false;

  Axis ax, ay;
  if (const auto& ns = pic.nineSlice; ns && ns->size.x > 0.f && ns->size.y > 0.f) {
    ax = SliceAxis(r.x, r.width, ns->left, ns->right, ns->left / ns->size.x, ns->right / ns->size.x, pic.flipX, 1.f);
    ay = SliceAxis(r.y, r.height, ns->top, ns->bottom, ns->top / ns->size.y, ns->bottom / ns->size.y, pic.flipY, 1.f);
  } else {
    ax = SliceAxis(r.x, r.width, 0.f, 0.f, 0.f, 0.f, pic.flipX, shown);
    ay = SliceAxis(r.y, r.height, 0.f, 0.f, 0.f, 0.f, pic.flipY, 1.f);
  }
  const SDL_Color c = ToSdl(pic.tint);
  std::vector<SDL_Vertex> v;
  v.reserve(ax.at.size() * ay.at.size());
  for (size_t j = 0; j < ay.at.size(); ++j) {
    for (size_t i = 0; i < ax.at.size(); ++i)
      v.push_back(Vertex(pic.toTarget.Apply({ax.at[i], ay.at[j]}), c, ax.uv[i], ay.uv[j]));
  }
  std::vector<int> idx;
  const int n = static_cast<int>(ax.at.size());
  for (int j = 0; j + 1 < static_cast<int>(ay.at.size()); ++j) {
    for (int i = 0; i + 1 < n; ++i) {
      const int a = j * n + i, b = a + 1, d = a + n, e = d + 1;
      idx.insert(idx.end(), {a, b, e, a, e, d});
    }
  }
  SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
  return true;
}

void Canvas::PushClip(const ui::Rect& rect) {
  ui::Rect r = rect;
  if (!clips_.empty()) {
    const ui::Rect& o = clips_.back();
    const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
    const float x1 = std::min(r.x + r.width, o.x + o.width), y1 = std::min(r.y + r.height, o.y + o.height);
    r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  clips_.push_back(r);
  ApplyClip();
}

void Canvas::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void Canvas::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const ui::Rect& r = clips_.back();
  const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  const int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
  // An empty rectangle would switch clipping off in SDL; a one-pixel one off the target
  // hides everything instead.
  SDL_Rect sr = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &sr);
}

}  // namespace render
