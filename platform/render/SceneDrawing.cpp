/*
 * Draws the loaded scenes through a Painter: first the world seen by the main camera, then the
 * canvases over it. Each pass walks the active objects parent before child, collects what is to be
 * drawn, sorts it stably and draws it through one affine map to target pixels. World and canvas
 * space have y up while pictures and text have y down, so maps are composed right to left with a
 * flip where the two meet. A sprite whose picture cannot be drawn becomes a coloured rectangle.
 * Objects on the UI wrapper layer are left out of the world pass and drawn by DrawObjectTree on
 * request.
 */
#include "render/SceneDrawing.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/LineRenderer.h"
#include "engine/SpriteCatalogue.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"
#include "render/Pictures.h"
#include "ui/GoWrapper.h"
#include "ui/Text.h"

namespace render {

namespace {

ui::Color ToUi(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
ui::Color Mul(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Screen pixels (origin bottom-left, y up) -> target pixels.
Affine ScreenUpToTarget(const Viewport& vp) {
  // With screenY 100 and a height of 1920, y = 0 lands at 2020 and y = 1920 at 100.
  return {1.f, 0.f, 0.f, -1.f, static_cast<float>(vp.screenX()), static_cast<float>(vp.screenY() + vp.screenHeight())};
}

// The object's local (x, y) -> world (x, y).
Affine ObjectToWorld(const engine::Transform& t) {
  // Probes the origin and the ends of both unit axes; the differences are the map's columns, so
  // rotation, scale and parents are all included. Depth is dropped.
  const engine::Vector3 o = t.TransformPoint({0.f, 0.f, 0.f});
  const engine::Vector3 ex = t.TransformPoint({1.f, 0.f, 0.f}) - o;
  const engine::Vector3 ey = t.TransformPoint({0.f, 1.f, 0.f}) - o;
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

// Upright text about a point: local x right, y down.
const Affine kFlipY{1.f, 0.f, 0.f, -1.f, 0.f, 0.f};

// An empty line between others is kept, but a final line break adds none: "a\n\nb\n" gives "a", ""
// and "b". Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Text lines centred on the origin of `toTarget` (y down), each `size` high.
void CentredText(Painter& p, const Affine& toTarget, const std::string& text, float size, ui::Color color,
                 float halfWidth) {
  const auto lines = Lines(text);
  // Three lines of size 10 make 30, with tops at -15, -5 and 5. Empty lines are not drawn below
  // but still take up their height.
  const float total = static_cast<float>(lines.size()) * size;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    TextLine line;
    line.text = lines[i];
    line.fontSize = size;
    line.color = color;
    line.align = ui::AlignType::Center;
    line.left = -halfWidth;
    line.right = halfWidth;
    line.top = -total / 2.f + static_cast<float>(i) * size;
    line.toTarget = toTarget;
    p.DrawText(line);
  }
}

// A text element's lines, wrapped at its width and measured as the UI measures, centred
// on the origin; "shrink" makes them smaller until they fit its box.
void FittedText(Painter& p, const Affine& toTarget, const engine::Text& text, float scale, float w, float h) {
  if (text.text.empty()) return;
  ui::TextFormat fmt;
  // The map passed in holds only position and canvas scale, so the object's own scale has to enter
  // through the font size.
  fmt.size = static_cast<float>(text.fontSize) * scale;
  fmt.lineSpacing = 0.f;
  const std::u32string chars = ui::DecodeUtf8(text.text);
  ui::TextMeasure::Fitted fit;
  if (text.autoSize == "shrink") {
    fit = ui::TextMeasure::Fit(chars, fmt, w, h, true);
  } else {
    fit.layout = ui::TextMeasure::Measure(chars, fmt, w);
    fit.size = fmt.size;
  }
  std::string joined;
  for (size_t i = 0; i < fit.layout.lines.size(); ++i) {
    // Wrapping can leave spaces at a line's end; they are cut so that they do not push the centred
    // text to the left.
    std::u32string line = fit.layout.lines[i];
    while (!line.empty() && line.back() == U' ') line.pop_back();
    if (i > 0) joined += '\n';
    joined += ui::EncodeUtf8(line);
  }
  CentredText(p, toTarget, joined, fit.size, ToUi(text.color), w / 2.f);
}

// Dark text on light fills and white on dark ones, by luminance: pure blue has 0.114 and gets
// white. The alpha follows the fill's, so a caption fades with its box.
ui::Color Contrast(ui::Color c) {
  const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return l > 0.55f ? ui::Color{0.1f, 0.1f, 0.1f, 0.85f * c.a} : ui::Color{1.f, 1.f, 1.f, 0.9f * c.a};
}

// A name across the middle of a box of `w` x `h` local units centred on the origin.
void BoxCaption(Painter& p, const Affine& toTarget, float w, float h, const std::string& name, ui::Color fill) {
  const float s = toTarget.LinearScale();
  // Boxes under 16 x 12 target pixels get no caption. The test of s also protects the division by
  // it below.
  if (name.empty() || !(s > 0.f) || w * s < 16.f || h * s < 12.f) return;
  // The size is chosen in target pixels and then divided back to local units. A box of 100 x 50 at
  // scale 2 gives 50 * 2 * 0.3 = 30, clamped to 28 pixels, which is 14 local units.
  const float px = std::clamp(std::min(w, h) * s * 0.3f, 12.f, 28.f);
  // The clamp's minimum can make a name wider than its box; the clip cuts off what sticks out. The
  // clip is axis-aligned, hence the bounds rather than the corners.
  p.PushClip(Bounds(toTarget, {-w / 2.f, -h / 2.f, w, h}));
  CentredText(p, toTarget, name, px / s, Contrast(fill), w / 2.f);
  p.PopClip();
}

// [SECTION] Pictures and the developers' overlay

const std::filesystem::path& AssetsDir() { return engine::Engine::Current().GetResources().AssetsPath(); }

// The sprite's picture over the local rectangle (y up) of `m`; false when it has none.
bool SpritePicture(Painter& p, const engine::Sprite& sprite, const Affine& m, float w, float h, ui::Color tint) {
  PictureDraw pic;
  pic.file = SpriteArtFile(AssetsDir(), sprite);
  pic.name = "sprite " + sprite.name;
  // Centred on the origin, so the flip below turns the picture over without moving the rectangle.
  pic.rect = {-w / 2.f, -h / 2.f, w, h};
  pic.toTarget = m * kFlipY;  // the picture's top at the sprite's top
  pic.tint = tint;
  return p.DrawPicture(pic);
}

const ui::Color kDebugBounds{1.f, 0.85f, 0.1f, 0.9f};
const ui::Color kDebugCollider{0.1f, 1.f, 0.4f, 0.9f};

// A closed line through `pts` (target pixels), `width` pixels wide.
void Outline(Painter& p, const std::vector<ui::Vec2>& pts, float width, ui::Color c) {
  for (size_t i = 0; i < pts.size(); ++i) {
    // The modulo joins the last point to the first, which closes the line.
    const ui::Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    // Coinciding points have no direction, and the normal would divide by zero.
    if (!(len > 0.f)) continue;
    // Half the width to each side along the normal: an edge from (0, 0) to (10, 0) of width 2
    // covers y from -1 to 1.
    const float nx = -dy / len * width / 2.f, ny = dx / len * width / 2.f;
    p.FillQuad({ui::Vec2{a.x + nx, a.y + ny}, ui::Vec2{b.x + nx, b.y + ny}, ui::Vec2{b.x - nx, b.y - ny},
                ui::Vec2{a.x - nx, a.y - ny}},
               c);
  }
}

// A name at the top left of target bounds, on a dark strip.
void DebugName(Painter& p, const ui::Rect& box, const std::string& name) {
  const float size = 14.f;
  // The text's width is estimated from its bytes at 7.7 pixels each, so a name of 10 letters gets
  // a strip of at least 77 pixels even over a narrow box.
  const float w = std::max(box.width, static_cast<float>(name.size()) * size * 0.55f);
  p.FillQuad(Corners(Affine{}, {box.x, box.y, w, size + 2.f}), {0.f, 0.f, 0.f, 0.55f});
  TextLine line;
  line.text = name;
  line.fontSize = size;
  line.color = kDebugBounds;
  // The line's map stays the identity because the box is already in target pixels.
  line.left = box.x + 2.f;
  line.right = box.x + w;
  line.top = box.y + 1.f;
  p.DrawText(line);
}

void CollectColliders(engine::GameObject* go, std::vector<const engine::Collider2D*>& out) {
  // Returning here skips the children as well, so an inactive or wrapped object hides its whole
  // subtree.
  if (!go->activeInHierarchy() || go->layer() == ui::GoWrapper::kLayer) return;
  for (engine::Collider2D* c : go->GetComponents<engine::Collider2D>()) {
    if (c->isActiveAndEnabled()) out.push_back(c);
  }
  for (engine::GameObject* child : go->children()) CollectColliders(child, out);
}

void DrawColliders(const std::vector<engine::Scene*>& scenes, const Affine& world, Painter& p) {
  std::vector<const engine::Collider2D*> colliders;
  for (engine::Scene* scene : scenes) {
    for (engine::GameObject* root : scene->RootObjects()) CollectColliders(root, colliders);
  }
  for (const engine::Collider2D* c : colliders) {
    const Affine m = world * ObjectToWorld(*c->transform());
    std::vector<ui::Vec2> pts;
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(c)) {
      const auto q =
          Corners(m, {c->offset.x - box->size.x / 2.f, c->offset.y - box->size.y / 2.f, box->size.x, box->size.y});
      pts.assign(q.begin(), q.end());
    } else if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(c)) {
      // The circle is a polygon of 32 points, each sent through the object's map, so an uneven
      // scale shows as an ellipse.
      for (int i = 0; i < 32; ++i) {
        const float t = 6.2831853f * static_cast<float>(i) / 32.f;
        pts.push_back(
            m.Apply({c->offset.x + circle->radius * std::cos(t), c->offset.y + circle->radius * std::sin(t)}));
      }
    }
    // A collider that is neither a box nor a circle has no points, and nothing is drawn for it.
    Outline(p, pts, 2.f, kDebugCollider);
  }
}

// [SECTION] World renderers

struct Drawn {
  const engine::Renderer* renderer;
  size_t order;
};

// `wrapped`: also the objects on the layer of UI-wrapped objects (a wrapper drawing its own).
void CollectRenderers(engine::GameObject* go, std::vector<Drawn>& out, bool wrapped = false) {
  if (!go->activeInHierarchy()) return;
  // Wrapped objects belong to their UI wrapper; collecting them here would draw them in the level
  // too. DrawObjectTree passes true to include them.
  if (!wrapped && go->layer() == ui::GoWrapper::kLayer) return;
  // An object's renderers come before its children's. DrawRenderers keeps this order among equals,
  // so children land on top of their parents.
  for (engine::Renderer* r : go->GetComponents<engine::Renderer>()) {
    if (r->isVisible()) out.push_back({r, out.size()});
  }
  for (engine::GameObject* child : go->children()) CollectRenderers(child, out, wrapped);
}

void DrawSprite(const engine::SpriteRenderer& sr, const Affine& world, Painter& p, float alpha = 1.f) {
  const engine::Sprite sprite = sr.sprite();
  const float w = sprite.size.x, h = sprite.size.y;
  if (w <= 0.f || h <= 0.f) return;
  const Affine m = world * ObjectToWorld(*sr.transform());
  const ui::Rect box = Bounds(m, {-w / 2.f, -h / 2.f, w, h});
  // The picture is drawn in its own colours, tinted by the renderer's.
  if (!SpritePicture(p, sprite, m, w, h, Faded(ToUi(sr.color), alpha))) {
    // The placeholder needs the sprite's colour times the renderer's, while the picture brings its
    // own colours and takes only the renderer's as tint.
    const ui::Color fill = Faded(Mul(sprite.color, sr.color), alpha);
    p.FillQuad(Corners(m, {-w / 2.f, -h / 2.f, w, h}), fill);
    // The name stays upright and unstretched whatever the object's rotation and scale.
    BoxCaption(p, Affine::Translate(box.x + box.width / 2.f, box.y + box.height / 2.f), box.width, box.height,
               sprite.label.value_or(sprite.name), fill);
  }
  if (p.debugDraw()) {
    const auto q = Corners(m, {-w / 2.f, -h / 2.f, w, h});
    Outline(p, {q.begin(), q.end()}, 1.5f, kDebugBounds);
    DebugName(p, box, sr.gameObject()->name() + " (" + sprite.name + ")");
  }
}

void DrawTextMesh(const engine::TextMesh& tm, const Affine& world, Painter& p, float alpha = 1.f) {
  if (tm.text.empty()) return;
  // A font size of 0 is the font's own; one font unit of a character size of 1 is a tenth
  // of a world unit, so that the defaults write lines about one unit high.
  const float size = static_cast<float>(tm.fontSize > 0 ? tm.fontSize : 10) * tm.characterSize * 0.1f;
  // A character size of zero or less leaves nothing to draw.
  if (!(size > 0.f)) return;
  // The flip is applied first, turning the text's y down into the object's y up. The half width of
  // 0 gives a box without extent, so lines centre on the object's origin.
  CentredText(p, world * ObjectToWorld(*tm.transform()) * kFlipY, tm.text, size, Faded(ToUi(tm.color), alpha), 0.f);
}

void DrawLine(const engine::LineRenderer& lr, const Affine& world, Painter& p, float alpha = 1.f) {
  // The end points are used as world positions; the transform of the renderer's object plays no
  // part.
  const ui::Vec2 a = world.Apply({lr.startPosition.x, lr.startPosition.y});
  const ui::Vec2 b = world.Apply({lr.endPosition.x, lr.endPosition.y});
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0.f)) return;
  const float s = world.LinearScale();
  const float nx = -dy / len, ny = dx / len;
  // Widths scale with the world but stay at least one pixel, so thin lines do not vanish: 0.01
  // units at 50 pixels per unit would be 0.5 and becomes 1. The halves go to either side of the
  // centre line.
  const float wa = std::max(1.f, lr.startWidth * s) / 2.f, wb = std::max(1.f, lr.endWidth * s) / 2.f;
  // Corners run start, end, end, start, and the colours must follow the same order for the blend
  // to run along the line.
  p.FillQuadBlend({ui::Vec2{a.x + nx * wa, a.y + ny * wa}, ui::Vec2{b.x + nx * wb, b.y + ny * wb},
                   ui::Vec2{b.x - nx * wb, b.y - ny * wb}, ui::Vec2{a.x - nx * wa, a.y - ny * wa}},
                  {Faded(ToUi(lr.startColor), alpha), Faded(ToUi(lr.endColor), alpha), Faded(ToUi(lr.endColor), alpha),
                   Faded(ToUi(lr.startColor), alpha)});
}

void DrawRenderers(std::vector<Drawn>& drawn, const Affine& world, float alpha, Painter& p) {
  // The layer decides before the order within it: layer 1 with order 0 is drawn over layer 0 with
  // order 99. Ties keep the order of the hierarchy, which an unstable sort could shuffle between
  // frames.
  std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& x, const Drawn& y) {
    if (x.renderer->sortingLayerID != y.renderer->sortingLayerID)
      return x.renderer->sortingLayerID < y.renderer->sortingLayerID;
    return x.renderer->sortingOrder < y.renderer->sortingOrder;
  });
  for (const Drawn& d : drawn) {
    if (const auto* sr = dynamic_cast<const engine::SpriteRenderer*>(d.renderer))
      DrawSprite(*sr, world, p, alpha);
    else if (const auto* tm = dynamic_cast<const engine::TextMesh*>(d.renderer))
      DrawTextMesh(*tm, world, p, alpha);
    else if (const auto* lr = dynamic_cast<const engine::LineRenderer*>(d.renderer))
      DrawLine(*lr, world, p, alpha);
  }
}

void DrawWorld(const std::vector<engine::Scene*>& scenes, const Viewport& vp, Painter& p) {
  engine::Camera* cam = engine::Camera::main();
  // Without a main camera the world is skipped, colliders included; the canvases have their own
  // pass and can still be drawn.
  if (cam == nullptr) return;
  std::vector<Drawn> drawn;
  for (engine::Scene* scene : scenes) {
    for (engine::GameObject* root : scene->RootObjects()) CollectRenderers(root, drawn);
  }
  const Affine world = WorldToTarget(*cam, vp);
  DrawRenderers(drawn, world, 1.f, p);
  // Drawn last, so that the outlines lie over the sprites.
  if (p.debugDraw()) DrawColliders(scenes, world, p);
}

// [SECTION] In-level canvases

void CollectCanvases(engine::GameObject* go, std::vector<engine::Canvas*>& out) {
  if (!go->activeInHierarchy()) return;
  // Nested canvases are collected too, each as an entry of its own with its own sorting order.
  if (auto* c = go->GetComponent<engine::Canvas>(); c != nullptr && c->isActiveAndEnabled()) out.push_back(c);
  for (engine::GameObject* child : go->children()) CollectCanvases(child, out);
}

void DrawElements(engine::GameObject* go, const Affine& canvasToTarget, Painter& p, bool top) {
  if (!go->activeInHierarchy()) return;
  // `top` is true only for the canvas being drawn, which would otherwise stop at itself.
  if (!top && go->GetComponent<engine::Canvas>() != nullptr) return;  // a nested canvas draws itself
  const engine::Transform& t = go->transform();
  const engine::Vector3 c = t.position();
  const engine::Vector3 sc = t.lossyScale();
  // Only the position enters the map. The scale goes into the sizes below, and rotation is not
  // applied, so elements stay upright.
  const Affine at = canvasToTarget * Affine::Translate(c.x, c.y);
  for (engine::Graphic* g : go->GetComponents<engine::Graphic>()) {
    if (!g->isActiveAndEnabled()) continue;
    // A mirrored object has a negative scale; the absolute value keeps the box's size positive,
    // and its content is not mirrored.
    const float w = std::fabs(g->size.x * sc.x), h = std::fabs(g->size.y * sc.y);
    if (auto* img = dynamic_cast<engine::Image*>(g)) {
      ui::Color fill = ToUi(img->color);
      bool drawn = false;
      if (!img->sprite.empty()) {
        const engine::Sprite* s = engine::SpriteCatalogue::Current().Find(img->sprite);
        if (s != nullptr) fill = Mul(s->color, img->color);
        // A name the catalogue does not know is still tried as an art file, through a sprite that
        // carries just the name. If that fails too, the rectangle is filled with the image's
        // colour alone.
        engine::Sprite named;
        named.name = img->sprite;
        drawn = SpritePicture(p, s != nullptr ? *s : named, at, w, h, ToUi(img->color));
      }
      if (!drawn) p.FillQuad(Corners(at, {-w / 2.f, -h / 2.f, w, h}), fill);
      if (p.debugDraw()) {
        const auto q = Corners(at, {-w / 2.f, -h / 2.f, w, h});
        Outline(p, {q.begin(), q.end()}, 1.5f, kDebugBounds);
        DebugName(p, Bounds(at, {-w / 2.f, -h / 2.f, w, h}), go->name());
      }
    } else if (auto* text = dynamic_cast<engine::Text*>(g)) {
      FittedText(p, at * kFlipY, *text, std::fabs(sc.y), w, h);
    }
  }
  // The field's text is drawn over the object's own graphics, at half the height of the first one:
  // 80 units high gives text of 40. Without a graphic the box counts as 200 x 40.
  if (auto* field = go->GetComponent<engine::InputField>()) {
    const engine::Graphic* g = go->GetComponent<engine::Graphic>();
    const float h = g != nullptr ? std::fabs(g->size.y * sc.y) : 40.f;
    const float w = g != nullptr ? std::fabs(g->size.x * sc.x) : 200.f;
    CentredText(p, at * kFlipY, field->text, h * 0.5f, {0.1f, 0.1f, 0.1f, 1.f}, w / 2.f);
  }
  // Children come after their parent's graphics and so cover them.
  for (engine::GameObject* child : go->children()) DrawElements(child, canvasToTarget, p, false);
}

void DrawCanvases(const std::vector<engine::Scene*>& scenes, const Viewport& vp, Painter& p) {
  std::vector<engine::Canvas*> canvases;
  for (engine::Scene* scene : scenes) {
    for (engine::GameObject* root : scene->RootObjects()) CollectCanvases(root, canvases);
  }
  // Canvases of equal order keep the order in which the hierarchy lists them, later ones on top.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (engine::Canvas* canvas : canvases) {
    Affine toTarget;
    // A world-space canvas uses its own camera, then the main one, and is skipped when there is
    // neither.
    if (canvas->renderMode == engine::RenderMode::WorldSpace) {
      engine::Camera* cam = canvas->worldCamera.get();
      if (cam == nullptr) cam = engine::Camera::main();
      if (cam == nullptr) continue;
      toTarget = WorldToTarget(*cam, vp);
    } else {
      // Canvas units become screen pixels first, and only then is y turned over into target
      // pixels.
      toTarget = ScreenUpToTarget(vp) * Affine::Scale(canvas->ScaleFactor());
    }
    DrawElements(canvas->gameObject(), toTarget, p, true);
  }
}

}  // namespace

// Draws one object with its children through a map and alpha given by the caller, whatever layer
// they are on. Collecting takes non-const pointers, hence the cast; the objects are only read.
void DrawObjectTree(const engine::GameObject& root, const Affine& worldToTarget, float alpha, Painter& painter) {
  std::vector<Drawn> drawn;
  CollectRenderers(const_cast<engine::GameObject*>(&root), drawn, true);
  DrawRenderers(drawn, worldToTarget, alpha, painter);
}

// Both spaces have y down, so no flip is needed: at scale 2 and screenX 10, stage x = 100 lands at
// 210.
Affine StageToTarget(const Viewport& vp) {
  const float s = vp.contentScale();
  return {s, 0.f, 0.f, s, static_cast<float>(vp.screenX()), static_cast<float>(vp.screenY())};
}

// Built from three projected points as ObjectToWorld is, at world depth 0. One affine map then
// serves the whole scene, so differences in depth do not change an object's size or place.
Affine WorldToTarget(const engine::Camera& cam, const Viewport& vp) {
  const engine::Vector3 o = cam.WorldToScreenPoint({0.f, 0.f, 0.f});
  const engine::Vector3 ex = cam.WorldToScreenPoint({1.f, 0.f, 0.f}) - o;
  const engine::Vector3 ey = cam.WorldToScreenPoint({0.f, 1.f, 0.f}) - o;
  return ScreenUpToTarget(vp) * Affine{ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

// The order matters: canvases go over the world. Nothing is drawn while no engine exists.
void DrawLevelScene(const Viewport& vp, Painter& p) {
  if (!engine::Engine::HasCurrent()) return;
  const std::vector<engine::Scene*> scenes = engine::Engine::Current().Scenes().loadedScenes();
  DrawWorld(scenes, vp, p);
  DrawCanvases(scenes, vp, p);
}

}  // namespace render
