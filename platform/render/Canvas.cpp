#include "render/Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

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
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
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
    FillPolygon(Corners(line.toTarget, {x, line.top + line.fontSize * 0.2f, w, line.fontSize * 0.6f}), Faded(line.color, 0.6f));
    return;
  }
  const SDL_Vertex v[4] = {Vertex(q[0], c, 0.f, 0.f), Vertex(q[1], c, 1.f, 0.f), Vertex(q[2], c, 1.f, 1.f),
                           Vertex(q[3], c, 0.f, 1.f)};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, t->texture, v, 4, idx, 6);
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
