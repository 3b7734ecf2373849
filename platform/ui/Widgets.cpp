/*
 * Implements the toolkit's display objects: shapes, groups, frame clips, content loaders, titled
 * components, value bars and a drop-down's selection. The composite widgets keep their state in
 * plain fields and push it to children found by name, such as "title", "icon", "bar" and "grip"; a
 * child that is absent is skipped. Their value and selection setters store the field and then run
 * a refresh step, and input handlers do the same before dispatching an event. Loader content comes
 * from a package or through the stage's extension, and one layout step fits either kind into the
 * loader's rectangle.
 */
#include "ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Text.h"
#include "ui/Tweens.h"

namespace ui {

// [SECTION] Image, Graph, Group

void Graph::DrawRect(float width, float height, float lineSize, Color lineColor, Color fillColor) {
  SetSize(width, height);
  shape_ = ShapeType::Rect;
  lineSize_ = lineSize;
  lineColor_ = lineColor;
  fillColor_ = fillColor;
}

void Graph::DrawEllipse(float width, float height, Color fillColor) {
  SetSize(width, height);
  shape_ = ShapeType::Ellipse;
  // Zeroed so that an outline width left by an earlier DrawRect does not carry over; lineColor_
  // keeps its old value.
  lineSize_ = 0.f;
  fillColor_ = fillColor;
}

// Membership is stored on the siblings, not in the group, so each call scans the parent's children
// and returns the matches in child order. A group without a parent has no members.
std::vector<Object*> Group::members() const {
  std::vector<Object*> out;
  if (parent() == nullptr) return out;
  for (Object* c : parent()->children()) {
    if (c->group() == this) out.push_back(c);
  }
  return out;
}

void Group::EnsureBoundsCorrect() {
  auto m = members();
  // With no members there are no bounds to take, so the group keeps its present rectangle.
  if (m.empty()) return;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool first = true;
  for (Object* o : m) {
    // Each member's rectangle is converted to the parent's space, the same space the group's own
    // position is given in.
    Rect r = o->TransformRect({0.f, 0.f, o->width(), o->height()}, parent());
    // The first member seeds all four bounds, because starting from 0 would pull the origin into
    // the result. Members spanning x 10..30 and 25..60 give x 10 and width 50.
    if (first || r.x < minX) minX = r.x;
    if (first || r.y < minY) minY = r.y;
    if (first || r.x + r.width > maxX) maxX = r.x + r.width;
    if (first || r.y + r.height > maxY) maxY = r.y + r.height;
    first = false;
  }
  SetPosition(minX, minY);
  SetSize(maxX - minX, maxY - minY);
}

// [SECTION] MovieClip

MovieClip::MovieClip() = default;

// Keeps at least one frame, so frameCount_ - 1 is a valid index, and pulls the current frame back
// when the clip shrinks: at frame 7, a new count of 5 leaves frame 4.
void MovieClip::SetFrameCount(int n) {
  frameCount_ = std::max(1, n);
  frame_ = std::min(frame_, frameCount_ - 1);
}

void MovieClip::SetFrame(int f) { frame_ = std::clamp(f, 0, frameCount_ - 1); }

void MovieClip::SetPlaySettings(int start, int end, int times, int endAt) {
  start_ = std::clamp(start, 0, frameCount_ - 1);
  // The end cannot fall before the start: with 10 frames, start 3 and end 1 give the one-frame
  // range 3..3. endAt_ below is held only to the clip, so it may lie outside the range.
  end_ = end < 0 ? frameCount_ - 1 : std::clamp(end, start_, frameCount_ - 1);
  times_ = times;
  endAt_ = endAt < 0 ? end_ : std::clamp(endAt, 0, frameCount_ - 1);
  ranged_ = true;
  frame_ = start_;
  elapsed_ = 0.f;
  playing_ = true;
}

// Collects time and takes one frame step per full interval, so a long tick can pass several frames
// and the remainder carries over. With an interval of 0.1, a dt of 0.25 steps twice and leaves
// about 0.05.
void MovieClip::AdvanceFrame(float dt) {
  if (!playing_ || frameCount_ <= 1) return;
  elapsed_ += dt;
  while (elapsed_ >= interval_ && playing_) {
    elapsed_ -= interval_;
    const int last = ranged_ ? end_ : frameCount_ - 1;
    const int first = ranged_ ? start_ : 0;
    if (frame_ < last) {
      ++frame_;
      continue;
    }
    // Reached when the last frame's interval has run out, which completes one pass. times_ counts
    // the passes left, and 0 skips the countdown and loops for ever. Range 2..4 with times_ 2
    // shows 2, 3, 4, 2, 3, 4 and then endAt_.
    if (ranged_ && times_ > 0 && --times_ == 0) {
      frame_ = endAt_;
      // The state is settled before the event goes out, so a listener may start a new run with
      // SetPlaySettings; the return then leaves that run untouched. With ranged_ off, playing
      // again loops over the whole clip.
      playing_ = false;
      ranged_ = false;
      DispatchEvent(Events::PlayEnd);
      return;
    }
    frame_ = first;
  }
}

// [SECTION] Loader, Loader3D

void Loader::SetExtension(std::shared_ptr<LoaderExtension> ext) { Stage::Current().SetLoaderExtension(std::move(ext)); }
// The stage is checked before it is asked for its extension, so ClearContent can run when no stage
// is alive; the Free call is then skipped.
LoaderExtension* Loader::extension() {
  return Stage::HasCurrent() ? Stage::Current().loaderExtension().get() : nullptr;
}

Loader::~Loader() = default;

void Loader::SetURL(std::string_view url) {
  // Setting the current address again does nothing, even if its load failed; a reload needs
  // another address, or "", in between.
  if (url == url_) return;
  ClearContent();
  // Stored before loading starts, so an extension can compare url() with the address it was given,
  // and a failed lookup still reports the new address.
  url_ = std::string(url);
  if (url_.empty()) return;
  if (url_.rfind("ui://", 0) == 0) {
    const PackageItem* item = Package::GetItemByURL(url_);
    if (item == nullptr) {
      engine::Log::Warning("ui::Loader '" + name() + "': nothing at '" + url_ + "' (package not loaded?)");
      return;
    }
    if (item->type == PackageItemType::Component) {
      Object* obj = Package::CreateObjectFromURL(url_);
      component_ = static_cast<Component*>(obj);
      component_->AttachTo(this);
      // The size before any scaling; UpdateLayout works out its scale factors from it.
      natural_ = component_->size();
    } else if (item->type == PackageItemType::Image || item->type == PackageItemType::MovieClip) {
      contentItem_ = item;
      natural_ = item->size;
    } else {
      engine::Log::Warning("ui::Loader '" + name() + "': '" + url_ + "' is a sound, not something to show");
      return;
    }
    hasContent_ = true;
    UpdateLayout();
    return;
  }
  // hasContent_ stays false here until the extension reports back through SetExternalContent, so
  // layout calls made in the meantime return early.
  if (LoaderExtension* ext = extension()) {
    ext->Load(*this, url_);
  } else {
    engine::Log::Warning("ui::Loader '" + name() + "': no loader extension for the external address '" + url_ + "'");
  }
}

void Loader::SetExternalContent(Vec2 naturalSize, std::any content) {
  // Package content goes first, so that component_ or contentItem_ does not stay set beside
  // external_.
  if (component_ != nullptr || contentItem_ != nullptr) ClearContent();
  external_ = std::move(content);
  natural_ = naturalSize;
  hasContent_ = true;
  UpdateLayout();
}

void Loader::SetExternalFailed() {
  external_.reset();
  hasContent_ = false;
  contentRect_ = {};
}

void Loader::ClearContent() {
  if (component_ != nullptr) {
    Component* c = component_;
    // Cleared before Dispose, so a ReleaseAttached call made during disposal no longer matches and
    // nothing can reach the dying component through the loader.
    component_ = nullptr;
    c->Dispose();
  }
  if (external_.has_value()) {
    // Free runs while external_ still holds the content, so the extension can read it through
    // externalContent().
    if (LoaderExtension* ext = extension()) ext->Free(*this);
    external_.reset();
  }
  contentItem_ = nullptr;
  hasContent_ = false;
  contentRect_ = {};
}

// Forgets the component without disposing it, since it is leaving by another route; keeping the
// pointer would leave it dangling.
void Loader::ReleaseAttached(Object* obj) {
  if (obj == component_) {
    component_ = nullptr;
    hasContent_ = false;
  }
}

void Loader::SetFill(FillType f) {
  fill_ = f;
  UpdateLayout();
}
void Loader::SetAlign(AlignType a) {
  align_ = a;
  UpdateLayout();
}
void Loader::SetVerticalAlign(VertAlignType a) {
  valign_ = a;
  UpdateLayout();
}
void Loader::SetAutoSize(bool v) {
  autoSize_ = v;
  UpdateLayout();
}

void Loader::UpdateLayout() {
  // With autoSize_ on, the SetSize below can come back here through OnSizeChanged; updating_ stops
  // that inner call.
  if (!hasContent_ || updating_) return;
  updating_ = true;
  if (autoSize_) SetSize(natural_.x, natural_.y);
  float sx = 1.f, sy = 1.f;
  const float cw = natural_.x, ch = natural_.y;
  // Content with a zero side keeps scale 1, which avoids dividing by zero.
  if (cw > 0.f && ch > 0.f) {
    const float fx = width() / cw, fy = height() / ch;
    // Take 100x100 content in a 200x100 loader, so fx is 2 and fy is 1: Scale draws 100x100,
    // ScaleNoBorder 200x200 and ScaleFree 200x100.
    switch (fill_) {
      case FillType::None: break;
      case FillType::Scale: sx = sy = std::min(fx, fy); break;
      case FillType::ScaleMatchHeight: sx = sy = fy; break;
      case FillType::ScaleMatchWidth: sx = sy = fx; break;
      case FillType::ScaleFree: sx = fx, sy = fy; break;
      case FillType::ScaleNoBorder: sx = sy = std::max(fx, fy); break;
    }
  }
  const float w = cw * sx, h = ch * sy;
  float x = 0.f, y = 0.f;
  // Offsets go negative when the content is larger than the loader: a drawn height of 200 in a
  // loader 100 high gives y -50 for Middle. Left and Top stay at 0.
  if (align_ == AlignType::Center) x = (width() - w) / 2.f;
  if (align_ == AlignType::Right) x = width() - w;
  if (valign_ == VertAlignType::Middle) y = (height() - h) / 2.f;
  if (valign_ == VertAlignType::Bottom) y = height() - h;
  contentRect_ = {x, y, w, h};
  if (component_ != nullptr) {
    // With the pivot at the top left corner, the position set below is the corner of contentRect_
    // whatever the scale.
    component_->SetPivot(0.f, 0.f, false);
    component_->SetScale(sx, sy);
    component_->SetPosition(x, y);
  }
  updating_ = false;
}

// The loaded component is tried first, with the point converted to its own space, so that its
// children can take the touch. A miss falls back to the loader's own area.
Object* Loader::HitTest(Vec2 local) {
  if (component_ != nullptr && component_->touchable() && component_->internalVisible()) {
    if (Object* hit = component_->HitTest(component_->ParentToLocal(local))) return hit;
  }
  return HitTestLocal(local) ? this : nullptr;
}

void Loader::DisposeContent() { ClearContent(); }

void Loader::ForEachAttached(const std::function<void(Object*)>& fn) {
  if (component_ != nullptr) fn(component_);
}

// [SECTION] Label, Button

namespace {
void SetChildText(Component* c, std::string_view t) {
  if (Object* title = c->GetChild("title")) title->SetText(t);
}
void SetChildIcon(Component* c, std::string_view url) {
  if (Object* icon = c->GetChild("icon")) icon->SetIcon(url);
}
// The "title" child may be a text field or a titled component itself, in which case the call
// passes down to that one's own title. With neither, the colour reads as black; the font size
// below follows the same scheme and reads as 0.
Color ChildColor(const Component* c) {
  if (auto* tf = c->GetChild<TextField>("title")) return tf->color();
  if (auto* t = c->GetChild<TitledComponent>("title")) return t->titleColor();
  return Color::Black();
}
void SetChildColor(Component* c, Color col) {
  if (auto* tf = c->GetChild<TextField>("title")) tf->SetColor(col);
  if (auto* t = c->GetChild<TitledComponent>("title")) t->SetTitleColor(col);
}
float ChildFontSize(const Component* c) {
  if (auto* tf = c->GetChild<TextField>("title")) return tf->textFormat().size;
  if (auto* t = c->GetChild<TitledComponent>("title")) return t->titleFontSize();
  return 0.f;
}
void SetChildFontSize(Component* c, float size) {
  if (auto* tf = c->GetChild<TextField>("title")) tf->SetFontSize(size);
  if (auto* t = c->GetChild<TitledComponent>("title")) t->SetTitleFontSize(size);
}

}  // namespace

void TitledComponent::SetText(std::string_view t) {
  // Kept even when no "title" child exists yet; AdoptTitleAndIcon hands it over at construction.
  title_ = std::string(t);
  SetChildText(this, t);
}
void TitledComponent::SetIcon(std::string_view url) {
  icon_ = std::string(url);
  SetChildIcon(this, url);
}
Color TitledComponent::titleColor() const { return ChildColor(this); }
void TitledComponent::SetTitleColor(Color c) { SetChildColor(this, c); }
float TitledComponent::titleFontSize() const { return ChildFontSize(this); }
void TitledComponent::SetTitleFontSize(float size) { SetChildFontSize(this, size); }

void TitledComponent::AdoptTitleAndIcon() {
  // Empty counts as not set, so a title set to "" before construction is replaced by the authored
  // one.
  if (title_.empty()) {
    if (Object* t = GetChild("title")) title_ = t->text();
  } else {
    SetChildText(this, title_);
  }
  if (icon_.empty()) {
    if (Object* i = GetChild("icon")) icon_ = i->icon();
  } else {
    SetChildIcon(this, icon_);
  }
}

Button::Button() = default;

void Button::OnConstruct() {
  AdoptTitleAndIcon();
  ApplyState();
}

void Button::SetSelected(bool s) {
  // In Common mode a request to select turns into one to deselect, so a button that was selected
  // before SetMode changed its mode can still be cleared.
  if (mode_ == ButtonMode::Common) s = false;
  if (s == selected_) return;
  selected_ = s;
  ApplyState();
}

// A controller named "button" follows the state when it has the pages for it.
void Button::ApplyState() {
  Controller* c = GetController("button");
  if (c == nullptr) return;
  const char* page =
      down_ ? (selected_ && c->HasPage("selectedDown") ? "selectedDown" : "down") : (selected_ ? "selected" : "up");
  // A controller with only "up" and "down" shows a released, selected button as "down". If the
  // chosen page is missing as well, the controller stays where it is.
  if (!c->HasPage(page) && selected_) page = "down";
  if (c->HasPage(page)) c->SetSelectedIndex(c->GetPageIndex(page));
}

void Button::OnTouchDefault(TouchPhase phase, const InputEvent& ev) {
  (void)ev;
  // A move leaves down_ alone, so the button stays pressed until a phase other than Begin or Move
  // arrives.
  if (phase == TouchPhase::Move) return;
  down_ = phase == TouchPhase::Begin;
  ApplyState();
}

void Button::OnClickDefault(const InputEvent& ev) {
  (void)ev;
  // Played before the state checks, so Common buttons and those with changeStateOnClick_ off sound
  // too.
  if (!sound_.empty() && Stage::HasCurrent()) Stage::Current().PlaySound(sound_, soundVolumeScale_);
  if (!changeStateOnClick_) return;
  // A check button toggles on each click, while a radio button only turns on, so clicking a
  // selected one fires nothing. Other radio buttons are not touched here. Events follow
  // ApplyState, so listeners see the new state.
  if (mode_ == ButtonMode::Check) {
    selected_ = !selected_;
    ApplyState();
    DispatchEvent(Events::Changed);
  } else if (mode_ == ButtonMode::Radio && !selected_) {
    selected_ = true;
    ApplyState();
    DispatchEvent(Events::Changed);
  }
}

// [SECTION] ProgressBar, Slider

namespace {
// Values within 1e-9 of a whole number print without a fraction, others with up to six significant
// digits: 3.0 gives "3" and 2.5 gives "2.5".
std::string FormatNumber(double v) {
  char buf[64];
  const double r = std::round(v);
  if (std::abs(v - r) < 1e-9) {
    std::snprintf(buf, sizeof buf, "%.0f", r);
  } else {
    std::snprintf(buf, sizeof buf, "%g", v);
  }
  return buf;
}
}  // namespace

void ProgressBar::SetMin(double v) {
  min_ = v;
  Refresh();
}
void ProgressBar::SetMax(double v) {
  max_ = v;
  Refresh();
}
void ProgressBar::SetValue(double v) {
  value_ = v;
  Refresh();
}
void ProgressBar::SetTitleType(ProgressTitleType t) {
  titleType_ = t;
  Refresh();
}

// An empty or reversed range counts as 0, which also avoids dividing by zero. Only the share is
// clamped, not value_: 150 in 0..100 fills the bar while a ValueAndMax title reads "150/100".
double ProgressBar::percent() const {
  if (max_ <= min_) return 0.0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0);
}

std::string ProgressBar::titleText() const {
  switch (titleType_) {
    // Rounded down, so 99.9 of 100 still reads "99%" and "100%" waits for the full value.
    case ProgressTitleType::Percent: return FormatNumber(std::floor(percent() * 100.0)) + "%";
    case ProgressTitleType::ValueAndMax: return FormatNumber(std::round(value_)) + "/" + FormatNumber(std::round(max_));
    case ProgressTitleType::Value: return FormatNumber(std::round(value_));
    case ProgressTitleType::Max: return FormatNumber(std::round(max_));
  }
  return {};
}

void ProgressBar::OnConstruct() { Refresh(); }

void ProgressBar::Refresh() {
  if (Object* t = GetChild("title")) t->SetText(titleText());
  if (Object* bar = GetChild("bar")) {
    // The bar's width is captured once, before the first SetWidth, as the width at 100 percent; a
    // negative value means not captured yet. Measuring it again would shrink the bar each time:
    // 200 at 50 percent becomes 100, then 50.
    if (barMaxWidth_ < 0.f) barMaxWidth_ = bar->width();
    bar->SetWidth(static_cast<float>(barMaxWidth_ * percent()));
  }
}

void Slider::SetMin(double v) {
  min_ = v;
  Refresh();
}
void Slider::SetMax(double v) {
  max_ = v;
  Refresh();
}
double Slider::Clamp(double v) const {
  // std::clamp requires its low bound not to exceed its high one, so the two limits are put in
  // order first.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return wholeNumbers_ ? std::round(v) : v;
}
void Slider::SetValue(double v) {
  value_ = Clamp(v);
  Refresh();
}
void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  // Sends the stored value through Clamp again, so 2.6 becomes 3 at once, without an event.
  SetValue(value_);
}

void Slider::OnConstruct() { Refresh(); }

void Slider::Refresh() {
  const double pct = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0;
  if (Object* t = GetChild("title")) t->SetText(FormatNumber(std::round(value_)));
  Object* bar = GetChild("bar");
  if (bar != nullptr) {
    if (barMaxWidth_ < 0.f) barMaxWidth_ = bar->width();
    bar->SetWidth(static_cast<float>(barMaxWidth_ * pct));
  }
  if (Object* grip = GetChild("grip")) {
    // Without a "bar" child the grip travels along the slider's own width.
    const float track = barMaxWidth_ >= 0.f ? barMaxWidth_ : width();
    const float x0 = bar != nullptr ? bar->x() : 0.f;
    // Half the grip's width is taken off so that its centre marks the value: bar x 10, track 200,
    // 25 percent and a grip 20 wide give x 50.
    grip->SetX(x0 + static_cast<float>(track * pct) - grip->width() / 2.f);
  }
}

void Slider::OnTouchDefault(TouchPhase phase, const InputEvent& ev) {
  if (phase == TouchPhase::End) {
    dragging_ = false;
    return;
  }
  if (phase == TouchPhase::Begin) {
    if (!changeOnClick_) return;
    dragging_ = true;
  }
  // Moves count only after a Begin that set dragging_.
  if (!dragging_) return;
  const Object* bar = GetChild("bar");
  const float x0 = bar != nullptr ? bar->x() : 0.f;
  const float track = barMaxWidth_ > 0.f ? barMaxWidth_ : width();
  if (track <= 0.f) return;
  const Vec2 local = GlobalToLocal({ev.x, ev.y});
  // Uses the same origin as the grip's placement: with x0 10 and track 200, a touch at local x 110
  // gives 0.5, which is 50 in 0..100. Touches beyond either end stick to that end.
  const double pct = std::clamp((local.x - x0) / track, 0.f, 1.f);
  const double v = Clamp(min_ + pct * (max_ - min_));
  // Stops before the event when nothing changed, so with whole numbers a small drag stays silent
  // until the value rounds to another number.
  if (v == value_) return;
  value_ = v;
  Refresh();
  DispatchEvent(Events::Changed);
}

// [SECTION] ComboBox

void ComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // Refresh needs an index that fits the list. Index 4 with three new items falls back to 0, an
  // empty list gives -1, and a filled list with nothing selected picks its first item.
  if (selected_ >= static_cast<int>(items_.size())) selected_ = items_.empty() ? -1 : 0;
  if (selected_ < 0 && !items_.empty()) selected_ = 0;
  Refresh();
}

void ComboBox::SetSelectedIndex(int index) {
  // Checked before anything is stored, so a refused index leaves the selection and title as they
  // were.
  if (index < -1 || index >= static_cast<int>(items_.size())) {
    throw std::logic_error("ui::ComboBox::SetSelectedIndex on '" + name() + "': index " + std::to_string(index) +
                           " outside -1.." + std::to_string(static_cast<int>(items_.size()) - 1));
  }
  selected_ = index;
  Refresh();
}

std::string ComboBox::value() const {
  // values_ runs parallel to items_ by index but is set separately and may be shorter; a missing
  // entry reads as "".
  if (selected_ < 0 || selected_ >= static_cast<int>(values_.size())) return {};
  return values_[static_cast<size_t>(selected_)];
}

void ComboBox::SetValue(std::string_view v) {
  auto it = std::find(values_.begin(), values_.end(), v);
  selected_ = it == values_.end() ? -1 : static_cast<int>(it - values_.begin());
  // A value may match past the end of items_; it then counts as no selection, because Refresh
  // indexes items_ without an upper check.
  if (selected_ >= static_cast<int>(items_.size())) selected_ = -1;
  Refresh();
}

std::string ComboBox::text() const { return title_; }

// Changes only the shown text, not the selection; the next Refresh writes the selected item's text
// over it.
void ComboBox::SetText(std::string_view t) {
  title_ = std::string(t);
  if (Object* o = GetChild("title")) o->SetText(t);
}

void ComboBox::ChooseItem(int index) {
  SetSelectedIndex(index);
  // Sent even when the same item is picked again, but not for an index out of range, since
  // SetSelectedIndex throws first.
  DispatchEvent(Events::Changed);
}

void ComboBox::Refresh() {
  SetText(selected_ >= 0 ? items_[static_cast<size_t>(selected_)] : std::string());
  if (Object* icon = GetChild("icon")) {
    // icons_ may be shorter than items_; an item without an entry clears the icon instead of
    // keeping the previous one.
    icon->SetIcon(selected_ >= 0 && selected_ < static_cast<int>(icons_.size()) ? icons_[static_cast<size_t>(selected_)]
                                                                                : std::string());
  }
}

}  // namespace ui
