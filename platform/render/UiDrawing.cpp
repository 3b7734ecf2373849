/*
 * Walks the UI tree and turns it into painter calls. DrawStage hands the root to DrawObject, which
 * works out the object's map to target pixels, its combined alpha and its greying, packs them in a
 * Context and picks a drawing function by kind. Components, and loaders showing a component, call
 * DrawObject again with those combined values, so each level builds on the one above. The drawing
 * functions work in the object's own coordinates, starting at (0, 0), and Context carries the map
 * out of them. Pictures are tried first, with coloured boxes as the fallback. Clips are pushed and
 * popped in pairs around what they cut.
 */
#include "render/UiDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Transform.h"
#include "render/Pictures.h"
#include "render/SceneDrawing.h"
#include "ui/Component.h"
#include "ui/GoWrapper.h"
#include "ui/List.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Text.h"
#include "ui/Widgets.h"

namespace render {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// What one object's drawing needs: the map from its own coordinates to target pixels, the alpha
// and greying already combined with its ancestors', and the shared painter.
struct Context {
  Affine toTarget;
  float alpha;
  bool grayed;
  Painter& painter;

  ui::Color Tint(ui::Color c) const { return Faded(grayed ? Grey(c) : c, alpha); }
};

// Picks a dark or a light ink by the background's weighted brightness. Pure red scores 0.299 and
// gets white, pure green scores 0.587 and gets dark. A background with alpha under 0.3 gets dark
// ink whatever its colour.
ui::Color Contrast(ui::Color c) {
  const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return l > 0.55f || c.a < 0.3f ? ui::Color{0.1f, 0.1f, 0.1f, 0.85f} : ui::Color{1.f, 1.f, 1.f, 0.9f};
}

void Box(const Context& cx, const ui::Rect& r, ui::Color c) {
  cx.painter.FillQuad(Corners(cx.toTarget, r), cx.Tint(c));
}

// Four bands inside the rectangle. The side bands leave out the top and bottom ones, so a
// translucent colour is not laid twice at the corners. The line is held to half the shorter side:
// a 10 by 6 box asked for a line of 4 gets 3, and its side bands shrink to height 0.
void Frame(const Context& cx, const ui::Rect& r, float line, ui::Color c) {
  if (line <= 0.f || r.width <= 0.f || r.height <= 0.f) return;
  line = std::min({line, r.width / 2.f, r.height / 2.f});
  Box(cx, {r.x, r.y, r.width, line}, c);
  Box(cx, {r.x, r.y + r.height - line, r.width, line}, c);
  Box(cx, {r.x, r.y + line, line, r.height - 2.f * line}, c);
  Box(cx, {r.x + r.width - line, r.y + line, line, r.height - 2.f * line}, c);
}

// A name written across the middle of a box, small enough to fit its height.
void Caption(const Context& cx, const ui::Rect& r, const std::string& text, ui::Color background) {
  if (text.empty() || r.height < 12.f || r.width < 12.f) return;
  TextLine line;
  line.text = text;
  // Three tenths of the shorter side, held between 12 and 28: a 100 by 60 box gives 18, a 200 by
  // 200 box would give 60 and gets 28. As boxes under 12 units were turned away above, the text is
  // never taller than its box.
  line.fontSize = std::clamp(std::min(r.height, r.width) * 0.3f, 12.f, 28.f);
  line.color = cx.Tint(Contrast(background));
  line.align = ui::AlignType::Center;
  line.left = r.x;
  line.right = r.x + r.width;
  line.top = r.y + (r.height - line.fontSize) / 2.f;
  line.toTarget = cx.toTarget;
  // A name longer than its box is cut at the box's edges rather than spill over others.
  cx.painter.PushClip(Bounds(cx.toTarget, r));
  cx.painter.DrawText(line);
  cx.painter.PopClip();
}

// A labelled box for something that would show a picture.
void Placeholder(const Context& cx, const ui::Rect& r, const std::string& label, ui::Color c) {
  Box(cx, r, c);
  Frame(cx, r, 2.f, Contrast(c));
  Caption(cx, r, label, c);
}

// The text after the last slash, or the whole string when there is none. A string ending in a
// slash gives an empty name, which Caption skips.
std::string LastPart(const std::string& url) {
  const size_t slash = url.find_last_of('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

// Each rectangle is brought into its own object's parent, so the comparison only means something
// for objects with the same parent, as HasTextOnIt passes them. Rectangles that merely share an
// edge do not overlap, because the comparisons are strict.
bool Overlap(const ui::Object& a, const ui::Object& b) {
  const ui::Rect ra = a.TransformRect({0.f, 0.f, a.width(), a.height()}, a.parent());
  const ui::Rect rb = b.TransformRect({0.f, 0.f, b.width(), b.height()}, b.parent());
  return ra.x < rb.x + rb.width && rb.x < ra.x + ra.width && ra.y < rb.y + rb.height && rb.y < ra.y + ra.height;
}

// Whether a sibling text on top of the image already says what it is (a button's title).
bool HasTextOnIt(const ui::Object& obj) {
  const ui::Component* p = obj.parent();
  if (p == nullptr) return false;
  for (const ui::Object* c : p->children()) {
    if (c != &obj && c->As<ui::TextField>() != nullptr && c->internalVisible() && !c->text().empty() &&
        Overlap(obj, *c)) {
      return true;
    }
  }
  return false;
}

// Judged by area, not by side: 800 by 200 is exactly the limit and still gets a name, while 500 by
// 400 does not.
bool SmallEnoughToName(float w, float h) { return w * h <= 400.f * 400.f; }

// The package image's picture over `r` (the whole image drawn `whole` wide), tinted by
// `tint`; false when it has none.
bool ImagePicture(const Context& cx, const ui::PackageItem* item, const ui::Rect& r, float whole, ui::Color tint,
                  ui::FlipType flip = ui::FlipType::None) {
  // Needs a current stage for the assets root. Each refusal here comes before the painter is
  // touched, so the caller can draw its fallback box instead.
  if (item == nullptr || item->type != ui::PackageItemType::Image || !ui::Stage::HasCurrent()) return false;
  // This is a reference handed out by the painter, so the fields are assigned afresh, shownWidth
  // included, rather than trusting what an earlier draw left in them.
  PictureDraw& pic = cx.painter.ImageDraw(*item, ui::Stage::Current().assetsRoot());
  pic.rect = r;
  pic.toTarget = cx.toTarget;
  pic.tint = cx.Tint(tint);
  pic.grey = cx.grayed;
  pic.flipX = flip == ui::FlipType::Horizontal || flip == ui::FlipType::Both;
  pic.flipY = flip == ui::FlipType::Vertical || flip == ui::FlipType::Both;
  pic.nineSlice = ImageNineSlice(*item, whole, r.height);
  pic.shownWidth = 1.f;
  // A bar's fill of a sliced picture keeps its ends; a whole picture is cut at the fill.
  if (!pic.nineSlice && whole > 0.f) pic.shownWidth = r.width / whole;
  return cx.painter.DrawPicture(pic);
}

// A frame of the movie clip item over `r`; false when the clip has none.
bool ClipFramePicture(const Context& cx, const ui::PackageItem* item, int frame, const ui::Rect& r) {
  // Unlike ImagePicture, this fills a local PictureDraw and names the frame's file itself. The
  // tint is white, so the frame keeps its own colours apart from the inherited alpha and greying.
  if (item == nullptr || item->type != ui::PackageItemType::MovieClip || !ui::Stage::HasCurrent()) return false;
  PictureDraw pic;
  pic.file = MovieClipFrameFile(ui::Stage::Current().assetsRoot(), *item, frame);
  pic.name = "movie clip " + item->url;
  pic.rect = r;
  pic.toTarget = cx.toTarget;
  pic.tint = cx.Tint(ui::Color::White());
  pic.grey = cx.grayed;
  return cx.painter.DrawPicture(pic);
}

// The movie clip's current frame picture over `r`; false when the clip has none.
bool ClipPicture(const Context& cx, const ui::MovieClip& clip, const ui::Rect& r) {
  return ClipFramePicture(cx, clip.packageItem(), clip.frame(), r);
}

// Developers' overlay: the object's bounds and name.
void DebugBounds(const Context& cx, const ui::Object& obj) {
  if (!cx.painter.debugDraw()) return;
  const ui::Color c{1.f, 0.85f, 0.1f, 0.9f};
  // A fresh Context with full alpha and no greying keeps the overlay readable on faded or greyed
  // objects, while the map stays the object's own.
  Frame(Context{cx.toTarget, 1.f, false, cx.painter}, {0.f, 0.f, obj.width(), obj.height()}, 1.5f, c);
  TextLine line;
  line.text = obj.name();
  line.fontSize = 14.f;
  line.color = c;
  line.left = 2.f;
  line.right = obj.width();
  line.top = 1.f;
  line.toTarget = cx.toTarget;
  cx.painter.DrawText(line);
}

void DrawImage(const ui::Image& img, const Context& cx) {
  // The fill amount shortens the rectangle from the right. The full width is still passed to
  // ImagePicture, which needs it to tell a partly filled picture from a narrow one.
  const float w = img.width() * img.fillAmount();
  const ui::Rect r{0.f, 0.f, w, img.height()};
  const ui::PackageItem* item = img.src().empty() ? nullptr : ui::Package::GetItemByURL(img.src());
  // The package's colour of an image is its box's; the picture has its own colours and is
  // tinted only by a colour set apart from that one.
  const ui::Color tint = item != nullptr && img.color() == item->color ? ui::Color::White() : img.color();
  if (!ImagePicture(cx, item, r, img.width(), tint, img.flip())) {
    // The fallback box takes the image's own colour, not `tint`, which may have been turned to
    // white for the picture. Only the filled part is coloured, but the name is laid out over the
    // full size.
    Box(cx, r, img.color());
    if (SmallEnoughToName(img.width(), img.height()) && !HasTextOnIt(img)) {
      Caption(cx, {0.f, 0.f, img.width(), img.height()}, img.src().empty() ? img.name() : LastPart(img.src()),
              img.color());
    }
  }
  DebugBounds(cx, img);
}

// A wrapped engine object: its root's position at the graph's centre, `scale` UI units a
// world unit, y up, cut to the graph.
void DrawWrapped(const ui::Graph& g, const ui::GoWrapper& w, const Context& cx) {
  const engine::GameObject* target = w.target();
  if (target == nullptr || !target->activeInHierarchy()) return;
  const engine::Vector3 origin = target->transform().position();
  const float s = w.scale();
  // Read right to left: the object's position moves to the origin, then the scale is applied with
  // y turned downwards, then the result moves to the graph's centre. With scale 50, a 200 by 100
  // graph and the object at (3, 2), the world point (4, 3) becomes (1, 1) and then (150, 0).
  const Affine worldToLocal =
      Affine{s, 0.f, 0.f, -s, g.width() / 2.f, g.height() / 2.f} * Affine::Translate(-origin.x, -origin.y);
  cx.painter.PushClip(Bounds(cx.toTarget, {0.f, 0.f, g.width(), g.height()}));
  DrawObjectTree(*target, cx.toTarget * worldToLocal, cx.alpha, cx.painter);
  cx.painter.PopClip();
}

// The order of the checks decides what shows: a wrapper comes first, then a placeholder for a
// graph that has a wrap target but no wrapper, and the graph's own shape only when neither
// applies.
void DrawGraph(const ui::Graph& g, const Context& cx) {
  const ui::Rect r{0.f, 0.f, g.width(), g.height()};
  if (const ui::GoWrapper* w = ui::GoWrapper::Of(g)) {
    DrawWrapped(g, *w, cx);
    return;
  }
  if (g.hasWrapTarget()) {
    Placeholder(cx, r, g.name(), {0.45f, 0.45f, 0.5f, 0.8f});
    return;
  }
  switch (g.shape()) {
    case ui::ShapeType::Empty: break;
    case ui::ShapeType::Rect:
      Box(cx, r, g.fillColor());
      Frame(cx, r, g.lineSize(), g.lineColor());
      break;
    case ui::ShapeType::Ellipse: {
      // The ellipse is a polygon of 48 points around the centre. They are mapped to target pixels
      // here, since FillPolygon is given no map. In a 200 by 100 graph, i = 12 is a quarter turn
      // and gives the local point (100, 100).
      const int n = 48;
      std::vector<ui::Vec2> pts;
      pts.reserve(n);
      const float rx = g.width() / 2.f, ry = g.height() / 2.f;
      for (int i = 0; i < n; ++i) {
        const float t = 2.f * kPi * static_cast<float>(i) / n;
        pts.push_back(cx.toTarget.Apply({rx + rx * std::cos(t), ry + ry * std::sin(t)}));
      }
      cx.painter.FillPolygon(pts, cx.Tint(g.fillColor()));
      break;
    }
  }
}

// UTF-8 of one character onto `out` (what ui::EncodeUtf8 makes, without a new string).
void AppendUtf8(std::string& out, char32_t c) {
  // The size of the code point sets the number of bytes, one to four; the first byte holds the top
  // bits and each later one six more. U+00E9 becomes C3 A9, and U+20AC becomes E2 82 AC. It
  // appends, so callers clear the string first.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Tests for the Unicode blocks of Hebrew, Arabic and their neighbours, and for the Hebrew and
// Arabic presentation forms. One such character anywhere marks the whole line.
bool ReadsRightToLeft(const std::u32string& text) {
  for (char32_t c : text) {
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFEFC)) return true;
  }
  return false;
}

// `xs` holds the layout's left edge of each character of the line, then the line's end.
void DrawTextLines(const ui::TextField& tf, const std::vector<std::u32string>& lines, ui::Color color,
                   const Context& cx, const std::vector<std::vector<float>>* lineX = nullptr) {
  const ui::TextFormat fmt = tf.shownFormat();
  const float lineHeight = fmt.size + fmt.lineSpacing;
  // Spacing counts only between lines: three lines of size 20 with spacing 4 take 3 * 24 - 4 = 68.
  // In a field 100 high, middle alignment then starts at 16 and bottom at 32. Text taller than the
  // field gives a negative top and sticks out above it.
  const float textHeight = lines.empty() ? 0.f : static_cast<float>(lines.size()) * lineHeight - fmt.lineSpacing;
  float top = 0.f;
  if (fmt.verticalAlign == ui::VertAlignType::Middle) top = (tf.height() - textHeight) / 2.f;
  if (fmt.verticalAlign == ui::VertAlignType::Bottom) top = tf.height() - textHeight;
  for (size_t i = 0; i < lines.size(); ++i) {
    // An empty line draws nothing but still takes its height, because lineTop is computed from the
    // index.
    if (lines[i].empty()) continue;
    // The painter's scratch string is reused from line to line, which saves an allocation for
    // each; assign drops whatever it held.
    std::u32string& shown = cx.painter.ScratchChars();
    shown.assign(lines[i]);
    while (!shown.empty() && shown.back() == U' ') shown.pop_back();  // a wrapped line's end takes no width
    const float lineTop = top + static_cast<float>(i) * lineHeight;
    // A line with inline images: each run of text between them is drawn where the layout put
    // it, so the text after an image starts after the image's square (a space in its place
    // would be narrower). Right-to-left lines keep one run.
    if (lineX != nullptr && i < lineX->size() && shown.find(U'\uFFFC') != std::u32string::npos &&
        !ReadsRightToLeft(shown) && (*lineX)[i].size() > shown.size()) {
      const std::vector<float>& xs = (*lineX)[i];
      // The left edge just after the last character kept, so trimmed spaces do not count in the
      // alignment. The size check above guarantees this entry exists, and xs[b] below as well. For
      // a drawn width of 120 in a field 200 wide, the shift is 40 when centred and 80 when
      // right-aligned.
      const float drawnWidth = xs[shown.size()];
      float shift = 0.f;
      if (fmt.align == ui::AlignType::Center) shift = (tf.width() - drawnWidth) / 2.f;
      if (fmt.align == ui::AlignType::Right) shift = tf.width() - drawnWidth;
      size_t a = 0;
      while (a < shown.size()) {
        if (shown[a] == U'\uFFFC') {
          ++a;
          continue;
        }
        // Runs are half-open, from a up to b. With two letters, an image and two more letters, the
        // runs are 0 to 2 and 3 to 5, and the image's own index is skipped.
        size_t b = a;
        while (b < shown.size() && shown[b] != U'\uFFFC') ++b;
        TextLine& run = cx.painter.ScratchLine();
        run.text.clear();
        for (size_t k = a; k < b; ++k) AppendUtf8(run.text, shown[k]);
        run.fontSize = fmt.size;
        run.color = cx.Tint(color);
        run.bold = fmt.bold;
        run.italic = fmt.italic;
        run.underline = fmt.underline;
        // The alignment is already in `shift`, so each run is placed from its left edge; aligning
        // it again would move it off the layout's position.
        run.align = ui::AlignType::Left;
        run.left = shift + xs[a];
        // One font size of slack is added past the run's measured end.
        run.right = shift + xs[b] + fmt.size;
        run.top = lineTop;
        run.toTarget = cx.toTarget;
        cx.painter.DrawText(run);
        a = b;
      }
      continue;
    }
    std::replace(shown.begin(), shown.end(), U'\uFFFC', U' ');        // inline images are drawn apart
    if (shown.empty()) continue;
    TextLine& line = cx.painter.ScratchLine();
    line.text.clear();
    for (char32_t ch : shown) AppendUtf8(line.text, ch);
    line.fontSize = fmt.size;
    line.color = cx.Tint(color);
    line.bold = fmt.bold;
    line.italic = fmt.italic;
    line.underline = fmt.underline;
    line.align = fmt.align;
    line.left = 0.f;
    // Left-aligned text may be wider than its field, so the line reaches to the wider of the two.
    // Centred and right-aligned text must be measured against the field itself, hence the reset
    // below.
    line.right = std::max(tf.width(), tf.textWidth());
    if (fmt.align != ui::AlignType::Left) line.right = tf.width();
    line.top = lineTop;
    line.toTarget = cx.toTarget;
    cx.painter.DrawText(line);
  }
}

// Inputs have two early exits: an empty one shows its prompt, faded, and a password shows stars.
// Other text, that of plain inputs included, goes on to the common path, where rich text adds link
// underlines and inline images.
void DrawTextField(const ui::TextField& tf, const Context& cx) {
  const ui::TextFormat& fmt = tf.textFormat();
  if (const auto* input = tf.As<ui::TextInput>()) {
    const bool focused = ui::Stage::HasCurrent() && ui::Stage::Current().focus() == &tf;
    Frame(cx, {0.f, 0.f, tf.width(), tf.height()}, 2.f, Faded(fmt.color, focused ? 0.9f : 0.35f));
    if (input->displayText().empty()) {
      if (!input->promptText().empty()) {
        DrawTextLines(tf, {ui::DecodeUtf8(input->promptText())}, Faded(fmt.color, 0.45f), cx);
      }
      return;
    }
    if (input->displayAsPassword()) {
      std::vector<std::u32string> stars;
      // One star for each character of each laid-out line, so the real characters never reach the
      // painter. Spaces become stars too, and so are not trimmed at a line's end.
      for (const auto& l : tf.layout().lines) stars.emplace_back(l.size(), U'*');
      DrawTextLines(tf, stars, fmt.color, cx);
      return;
    }
  }
  const auto* rich = tf.As<ui::RichTextField>();
  // Only rich text passes the character edges, which DrawTextLines uses to leave gaps for inline
  // images.
  DrawTextLines(tf, tf.layout().lines, fmt.color, cx, rich != nullptr ? &tf.layout().lineX : nullptr);
  if (rich != nullptr) {
    for (const auto& link : rich->links()) {
      // The underline is a bar 2 units high along the bottom of each of the link's rectangles: one
      // at y 10 with height 20 gets its bar from 28 to 30.
      for (const auto& r : link.rects) Box(cx, {r.x, r.y + r.height - 2.f, r.width, 2.f}, fmt.color);
    }
    for (const auto& im : rich->images()) {
      const ui::PackageItem* item = ui::Package::GetItemByURL(im.src);
      if (!ImagePicture(cx, item, im.rect, im.rect.width, ui::Color::White())) {
        // An image whose URL finds no package item is drawn as a grey square; one with an item but
        // no picture takes the item's colour.
        Box(cx, im.rect, item != nullptr ? item->color : ui::Color{0.6f, 0.6f, 0.6f, 1.f});
      }
    }
  }
}

void DrawLoader(const ui::Loader& loader, const Context& cx) {
  if (const ui::Component* content = loader.component()) {
    // Component content is drawn as a child of the loader: DrawObject adds the content's own
    // position, alpha and greying to the loader's.
    DrawObject(*content, cx.toTarget, cx.alpha, cx.grayed, cx.painter);
    return;
  }
  const ui::Rect r = loader.contentRect();
  if (const ui::PackageItem* item = loader.contentItem()) {
    const ui::Color tint = loader.color();
    // The box's colour is the item's multiplied by the loader's, channel by channel: 0.5 under 0.5
    // gives 0.25. Pictures are given only the loader's colour as tint, as they bring their own.
    const ui::Color c{item->color.r * tint.r, item->color.g * tint.g, item->color.b * tint.b, item->color.a * tint.a};
    // A loader shows a movie clip still, at its first frame.
    if (!ImagePicture(cx, item, r, r.width, tint) && !ClipFramePicture(cx, item, 0, r)) {
      Box(cx, r, c);
      if (SmallEnoughToName(r.width, r.height)) Caption(cx, r, item->name, c);
    }
    DebugBounds(cx, loader);
  } else if (loader.hasExternalContent()) {
    Placeholder(cx, r, LastPart(loader.url()), {0.55f, 0.55f, 0.6f, 0.9f});
  }
}

// Children are drawn in list order, so a later one covers an earlier one. The clip has to be
// popped after the last child, or it would go on cutting the siblings drawn after this component.
void DrawChildren(const ui::Component& comp, const Context& cx) {
  const bool clip = comp.clipChildren();
  if (clip) cx.painter.PushClip(Bounds(cx.toTarget, {0.f, 0.f, comp.width(), comp.height()}));
  for (const ui::Object* child : comp.children()) DrawObject(*child, cx.toTarget, cx.alpha, cx.grayed, cx.painter);
  if (clip) cx.painter.PopClip();
}

}  // namespace

// Finds the matrix by mapping three points: the origin gives the offset, and the unit steps along
// x and y, less that offset, give the two columns. An object at (10, 20) with scale 2 maps (1, 0)
// to (12, 20) and yields {2, 0, 0, 2, 10, 20}.
Affine LocalToParent(const ui::Object& obj) {
  const ui::Vec2 o = obj.LocalToParent({0.f, 0.f});
  const ui::Vec2 ex = obj.LocalToParent({1.f, 0.f}) - o;
  const ui::Vec2 ey = obj.LocalToParent({0.f, 1.f}) - o;
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

// `parentToTarget` must map the coordinates of the object's parent, since the object's own map is
// applied before it. Alphas multiply on the way down, so 0.5 inside 0.5 draws at 0.25, and greying
// once set holds for the whole subtree. A disposed, hidden or fully transparent object returns
// early and takes its children with it.
void DrawObject(const ui::Object& obj, const Affine& parentToTarget, float parentAlpha, bool grayed, Painter& painter) {
  if (obj.isDisposed() || !obj.internalVisible()) return;
  const float alpha = parentAlpha * std::clamp(obj.alpha(), 0.f, 1.f);
  if (alpha <= 0.f) return;
  const Context cx{parentToTarget * LocalToParent(obj), alpha, grayed || obj.grayed(), painter};
  const ui::Rect whole{0.f, 0.f, obj.width(), obj.height()};

  // The casts are unchecked and rely on kind() matching the object's real class. A kind without a
  // case falls through to the component test below, and draws nothing itself if it is not a
  // component.
  switch (obj.kind()) {
    case ui::ObjectKind::Image: DrawImage(static_cast<const ui::Image&>(obj), cx); return;
    case ui::ObjectKind::Graph: DrawGraph(static_cast<const ui::Graph&>(obj), cx); return;
    case ui::ObjectKind::TextField:
    case ui::ObjectKind::RichTextField:
    case ui::ObjectKind::TextInput: DrawTextField(static_cast<const ui::TextField&>(obj), cx); return;
    case ui::ObjectKind::Loader: DrawLoader(static_cast<const ui::Loader&>(obj), cx); return;
    case ui::ObjectKind::Loader3D: {
      const auto& l3 = static_cast<const ui::Loader3D&>(obj);
      Placeholder(cx, whole, l3.url().empty() ? l3.name() : LastPart(l3.url()), {0.45f, 0.45f, 0.5f, 0.8f});
      return;
    }
    case ui::ObjectKind::MovieClip: {
      const auto& mc = static_cast<const ui::MovieClip&>(obj);
      if (!ClipPicture(cx, mc, whole)) {
        Placeholder(cx, whole, mc.name().empty() ? "clip" : mc.name(), {0.5f, 0.45f, 0.6f, 0.8f});
      }
      return;
    }
    case ui::ObjectKind::Group: return;  // its members are siblings, drawn in their own place
    default: break;
  }
  if (const auto* comp = obj.As<ui::Component>()) DrawChildren(*comp, cx);
}

// The root is dereferenced without a check, so the stage must have one. It starts with full alpha
// and no greying.
void DrawStage(const ui::Stage& stage, const Affine& stageToTarget, Painter& painter) {
  DrawObject(*stage.root(), stageToTarget, 1.f, false, painter);
}

}  // namespace render
