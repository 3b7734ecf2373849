#pragma once

// The object kinds other than text, lists and the root.
//
// Index
// [SECTION] Image, Graph, Group
// [SECTION] MovieClip
// [SECTION] Loader, Loader3D
// [SECTION] Label, Button
// [SECTION] ProgressBar, Slider
// [SECTION] ComboBox

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tween/Tween.h"
#include "ui/Component.h"

namespace ui {

// [SECTION] Image, Graph, Group

enum class FlipType { None, Horizontal, Vertical, Both };

// A package image, drawn as a coloured box until pictures exist.
class Image : public Object {
 public:
  ObjectKind kind() const override { return ObjectKind::Image; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  FlipType flip() const { return flip_; }
  void SetFlip(FlipType f) { flip_ = f; }
  // Share of the image drawn, 0..1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = f < 0.f ? 0.f : (f > 1.f ? 1.f : f); }
  // The package image's name.
  const std::string& src() const { return src_; }
  void SetSrc(std::string s) { src_ = std::move(s); }

 private:
  Color color_ = Color::White();
  FlipType flip_ = FlipType::None;
  float fillAmount_ = 1.f;
  std::string src_;
};

enum class ShapeType { Empty, Rect, Ellipse };

// A drawn shape, or a holder of an engine object shown inside the UI (a 3D item).
class Graph : public Object {
 public:
  ObjectKind kind() const override { return ObjectKind::Graph; }
  void DrawRect(float width, float height, float lineSize, Color lineColor, Color fillColor);
  void DrawEllipse(float width, float height, Color fillColor);
  void Clear() { shape_ = ShapeType::Empty; }
  ShapeType shape() const { return shape_; }
  float lineSize() const { return lineSize_; }
  Color lineColor() const { return lineColor_; }
  Color fillColor() const { return fillColor_; }
  Color color() const { return fillColor_; }
  void SetColor(Color c) { fillColor_ = c; }

  // The wrapped engine object (an engine::Ref or anything the renderer understands).
  void SetWrapTarget(std::any target) { wrapTarget_ = std::move(target); }
  const std::any& wrapTarget() const { return wrapTarget_; }
  bool hasWrapTarget() const { return wrapTarget_.has_value(); }

 private:
  ShapeType shape_ = ShapeType::Empty;
  float lineSize_ = 0.f;
  Color lineColor_ = Color::Black();
  Color fillColor_ = Color::White();
  std::any wrapTarget_;
};

// A named set of siblings (those whose group() is this one): hiding the group hides
// them. A group takes no touches itself.
class Group : public Object {
 public:
  ObjectKind kind() const override { return ObjectKind::Group; }
  std::vector<Object*> members() const;
  // Sets the group's rectangle to the bounds of its members.
  void EnsureBoundsCorrect();
  Object* HitTest(Vec2) override { return nullptr; }
};

// [SECTION] MovieClip

class MovieClip : public Object {
 public:
  MovieClip();
  ObjectKind kind() const override { return ObjectKind::MovieClip; }
  int frameCount() const { return frameCount_; }
  void SetFrameCount(int n);
  float interval() const { return interval_; }
  void SetInterval(float seconds) { interval_ = seconds > 0.f ? seconds : 0.1f; }
  bool playing() const { return playing_; }
  void SetPlaying(bool p) { playing_ = p; }
  int frame() const { return frame_; }
  void SetFrame(int f);
  // Plays frames start..end (end -1: the last) `times` times (0: for ever), then stops at
  // endAt (-1: end) and fires onPlayEnd.
  void SetPlaySettings(int start = 0, int end = -1, int times = 0, int endAt = -1);
  EventListener& onPlayEnd() { return On(Events::PlayEnd); }

 protected:
  void AdvanceFrame(float dt) override;
  bool needsFrameAdvance() const override { return true; }

 private:
  int frameCount_ = 1;
  float interval_ = 0.1f;
  bool playing_ = true;
  int frame_ = 0;
  float elapsed_ = 0.f;
  int start_ = 0, end_ = -1, times_ = 0, endAt_ = -1;
  bool ranged_ = false;
};

// [SECTION] Loader, Loader3D

enum class FillType { None, Scale, ScaleMatchHeight, ScaleMatchWidth, ScaleFree, ScaleNoBorder };

class Loader;

// Loads addresses that are not package addresses (files, remote icons). The extension
// calls SetExternalContent or SetExternalFailed on the loader, at once or later; a
// later call should first check that the loader is alive and still shows the same url.
class LoaderExtension {
 public:
  virtual ~LoaderExtension() = default;
  virtual void Load(Loader& loader, const std::string& url) = 0;
  virtual void Free(Loader& loader) { (void)loader; }
};

class Loader : public Object {
 public:
  ObjectKind kind() const override { return ObjectKind::Loader; }
  ~Loader() override;

  const std::string& url() const { return url_; }
  // A package image or component by ui:// address, else through the extension.
  void SetURL(std::string_view url);
  std::string icon() const override { return url_; }
  void SetIcon(std::string_view url) override { SetURL(url); }

  FillType fill() const { return fill_; }
  void SetFill(FillType f);
  AlignType align() const { return align_; }
  void SetAlign(AlignType a);
  VertAlignType verticalAlign() const { return valign_; }
  void SetVerticalAlign(VertAlignType a);
  // The loader takes the content's size.
  bool autoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // The material the content is drawn with; "" is the toolkit's standard image material.
  const std::string& material() const { return material_; }
  void SetMaterial(std::string m) { material_ = std::move(m); }

  // The loaded component, or nullptr.
  Component* component() const { return component_; }
  // The package image shown, or nullptr.
  const PackageItem* contentItem() const { return contentItem_; }
  bool hasExternalContent() const { return external_.has_value(); }
  const std::any& externalContent() const { return external_; }
  // Where the content sits and how big it is drawn, in the loader's space.
  Rect contentRect() const { return contentRect_; }

  void SetExternalContent(Vec2 naturalSize, std::any content);
  void SetExternalFailed();

  // The live stage's handler of external addresses (Stage::loaderExtension()); nullptr
  // when no stage is alive or none is set.
  static void SetExtension(std::shared_ptr<LoaderExtension> ext);
  static LoaderExtension* extension();

  Object* HitTest(Vec2 local) override;

 protected:
  void DisposeContent() override;
  void ForEachAttached(const std::function<void(Object*)>& fn) override;
  void ReleaseAttached(Object* obj) override;
  void OnSizeChanged() override { UpdateLayout(); }

 private:
  void ClearContent();
  void UpdateLayout();
  std::string url_;
  FillType fill_ = FillType::None;
  AlignType align_ = AlignType::Left;
  VertAlignType valign_ = VertAlignType::Top;
  bool autoSize_ = false;
  Color color_ = Color::White();
  std::string material_;
  Component* component_ = nullptr;
  const PackageItem* contentItem_ = nullptr;
  std::any external_;
  Vec2 natural_;
  bool hasContent_ = false;
  Rect contentRect_;
  bool updating_ = false;
};

// Shows a 3D item: the address and the wrapped engine object the renderer draws.
class Loader3D : public Object {
 public:
  ObjectKind kind() const override { return ObjectKind::Loader3D; }
  const std::string& url() const { return url_; }
  void SetURL(std::string_view url) { url_ = std::string(url); }
  std::string icon() const override { return url_; }
  void SetIcon(std::string_view url) override { SetURL(url); }
  void SetWrapTarget(std::any target) { wrapTarget_ = std::move(target); }
  const std::any& wrapTarget() const { return wrapTarget_; }

 private:
  std::string url_;
  std::any wrapTarget_;
};

// [SECTION] Label, Button

// A component whose text goes to its child "title" and icon to its child "icon": what labels
// and buttons share.
class TitledComponent : public Component {
 public:
  std::string text() const override { return title_; }
  void SetText(std::string_view t) override;
  std::string icon() const override { return icon_; }
  void SetIcon(std::string_view url) override;
  std::string title() const { return title_; }
  void SetTitle(std::string_view t) { SetText(t); }
  Color titleColor() const;
  void SetTitleColor(Color c);
  float titleFontSize() const;
  void SetTitleFontSize(float size);
  Object* titleObject() const { return GetChild("title"); }
  Object* iconObject() const { return GetChild("icon"); }

 protected:
  // An authored title or icon on the children becomes the component's own, unless one was set
  // before construction, which then goes to the children.
  void AdoptTitleAndIcon();

 private:
  std::string title_;
  std::string icon_;
};

class Label : public TitledComponent {
 public:
  ObjectKind kind() const override { return ObjectKind::Label; }

 protected:
  void OnConstruct() override { AdoptTitleAndIcon(); }
};

enum class ButtonMode { Common, Check, Radio };

class Button : public TitledComponent {
 public:
  Button();
  ObjectKind kind() const override { return ObjectKind::Button; }

  ButtonMode mode() const { return mode_; }
  void SetMode(ButtonMode m) { mode_ = m; }
  // Setting it by code fires nothing; a click on a check or radio button fires onChanged.
  bool selected() const { return selected_; }
  void SetSelected(bool s);
  bool changeStateOnClick() const { return changeStateOnClick_; }
  void SetChangeStateOnClick(bool v) { changeStateOnClick_ = v; }
  // A package sound played on click (when the stage's sounds are on).
  const std::string& sound() const { return sound_; }
  void SetSound(std::string url) { sound_ = std::move(url); }
  float soundVolumeScale() const { return soundVolumeScale_; }
  void SetSoundVolumeScale(float v) { soundVolumeScale_ = v; }
  bool isDown() const { return down_; }
  EventListener& onChanged() { return On(Events::Changed); }

 protected:
  void OnConstruct() override;
  void OnClickDefault(const InputEvent& ev) override;
  void OnTouchDefault(TouchPhase phase, const InputEvent& ev) override;

 private:
  void ApplyState();
  ButtonMode mode_ = ButtonMode::Common;
  bool selected_ = false;
  bool changeStateOnClick_ = true;
  bool down_ = false;
  std::string sound_;
  float soundVolumeScale_ = 1.f;
};

// [SECTION] ProgressBar, Slider

enum class ProgressTitleType { Percent, ValueAndMax, Value, Max };

// Shows value between min and max: the child "title" gets the text, the child "bar"
// a width proportional to the value.
class ProgressBar : public Component {
 public:
  ObjectKind kind() const override { return ObjectKind::ProgressBar; }
  double min() const { return min_; }
  double max() const { return max_; }
  double value() const { return value_; }
  void SetMin(double v);
  void SetMax(double v);
  void SetValue(double v);
  ProgressTitleType titleType() const { return titleType_; }
  void SetTitleType(ProgressTitleType t);
  // The title as shown now.
  std::string titleText() const;
  // The bar's width share, 0..1.
  double percent() const;
  // A toolkit tween of the value from the current one.
  tween::Tween TweenValue(double value, float duration);

 protected:
  void OnConstruct() override;
  void OnSizeChanged() override { Refresh(); }

 private:
  void Refresh();
  double min_ = 0.0, max_ = 100.0, value_ = 50.0;
  ProgressTitleType titleType_ = ProgressTitleType::Percent;
  float barMaxWidth_ = -1.f;
};

class Slider : public Component {
 public:
  ObjectKind kind() const override { return ObjectKind::Slider; }
  double min() const { return min_; }
  double max() const { return max_; }
  double value() const { return value_; }
  void SetMin(double v);
  void SetMax(double v);
  // By code: no event.
  void SetValue(double v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool v);
  bool changeOnClick() const { return changeOnClick_; }
  void SetChangeOnClick(bool v) { changeOnClick_ = v; }
  EventListener& onChanged() { return On(Events::Changed); }

 protected:
  void OnConstruct() override;
  void OnTouchDefault(TouchPhase phase, const InputEvent& ev) override;

 private:
  void Refresh();
  double Clamp(double v) const;
  double min_ = 0.0, max_ = 100.0, value_ = 50.0;
  bool wholeNumbers_ = false;
  bool changeOnClick_ = true;
  bool dragging_ = false;
  float barMaxWidth_ = -1.f;
};

// [SECTION] ComboBox

class ComboBox : public Component {
 public:
  ObjectKind kind() const override { return ObjectKind::ComboBox; }
  const std::vector<std::string>& items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  const std::vector<std::string>& values() const { return values_; }
  void SetValues(std::vector<std::string> values) { values_ = std::move(values); }
  const std::vector<std::string>& icons() const { return icons_; }
  void SetIcons(std::vector<std::string> icons) { icons_ = std::move(icons); }
  int visibleItemCount() const { return visibleItemCount_; }
  void SetVisibleItemCount(int n) { visibleItemCount_ = n; }

  // -1 when nothing is selected. By code: no event; out of range throws std::logic_error.
  int selectedIndex() const { return selected_; }
  void SetSelectedIndex(int index);
  // The selected value ("" when none); setting selects the first item with that value,
  // or nothing when none has it.
  std::string value() const;
  void SetValue(std::string_view v);
  std::string text() const override;
  void SetText(std::string_view t) override;
  // The player picks an item from the drop-down: selects it and fires onChanged.
  void ChooseItem(int index);
  EventListener& onChanged() { return On(Events::Changed); }

 private:
  void Refresh();
  std::vector<std::string> items_, values_, icons_;
  int selected_ = -1;
  int visibleItemCount_ = 10;
  std::string title_;
};

}  // namespace ui
