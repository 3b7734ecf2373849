#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/tw.h"
#include "ui/Component.h"
#include "ui/List.h"
#include "ui/Ref.h"
#include "ui/Text.h"
#include "ui/Widgets.h"

namespace Orvane {

// Cached access to UI objects by name, one level per lookup:
//   names["frame"]["title"].asTextField()
// A whole-number name picks a list's child by index when the list has no child of that
// name. Missing children are cached as nodes without an object, so their typed views
// yield nullptr and lookups below them yield the empty node again.
class SNameTree {
 public:
  explicit SNameTree(ui::Object* owner = nullptr) : _owner(owner) {}
  SNameTree(const SNameTree&) = delete;
  SNameTree& operator=(const SNameTree&) = delete;

  // The object this node stands for (nullptr when missing or disposed).
  ui::Object* owner() const { return _owner.get(); }
  // Another object drops the cached children; the same object keeps them.
  void SetOwner(ui::Object* owner);

  // The child node of that name. When this node's object is not a component, an error is
  // logged and the shared empty node comes back (never cached).
  SNameTree& operator[](std::string_view name);

  // [SECTION] Typed views: the object when it is of that kind (or derived), else nullptr.
  ui::Object* asObject() const { return owner(); }
  ui::Image* asImage() const { return As<ui::Image>(); }
  ui::Component* asCom() const { return As<ui::Component>(); }
  ui::Button* asButton() const { return As<ui::Button>(); }
  ui::Label* asLabel() const { return As<ui::Label>(); }
  ui::ProgressBar* asProgress() const { return As<ui::ProgressBar>(); }
  ui::Slider* asSlider() const { return As<ui::Slider>(); }
  ui::ComboBox* asComboBox() const { return As<ui::ComboBox>(); }
  ui::TextField* asTextField() const { return As<ui::TextField>(); }
  ui::RichTextField* asRichTextField() const { return As<ui::RichTextField>(); }
  ui::TextInput* asTextInput() const { return As<ui::TextInput>(); }
  ui::Loader* asLoader() const { return As<ui::Loader>(); }
  ui::Loader3D* asLoader3D() const { return As<ui::Loader3D>(); }
  ui::List* asList() const { return As<ui::List>(); }
  ui::Graph* asGraph() const { return As<ui::Graph>(); }
  ui::Group* asGroup() const { return As<ui::Group>(); }
  ui::MovieClip* asMovieClip() const { return As<ui::MovieClip>(); }
  ui::Tree* asTree() const { return As<ui::Tree>(); }

  // [SECTION] Forwarding: the object must exist (std::logic_error otherwise).
  ui::TreeNode* treeNode() const { return Require("treeNode").treeNode(); }
  std::string text() const { return Require("text").text(); }
  void SetText(std::string_view value) { Require("text").SetText(value); }
  bool visible() const { return Require("visible").visible(); }
  void SetVisible(bool value) { Require("visible").SetVisible(value); }
  bool touchable() const { return Require("touchable").touchable(); }
  void SetTouchable(bool value) { Require("touchable").SetTouchable(value); }
  bool grayed() const { return Require("grayed").grayed(); }
  void SetGrayed(bool value) { Require("grayed").SetGrayed(value); }
  std::string icon() const { return Require("icon").icon(); }
  void SetIcon(std::string_view value) { Require("icon").SetIcon(value); }

  // [SECTION] Tweens on the object; nothing (a null handle) when the node has none.
  tween::Tween RunTween(const tw::Action& action);
  tween::Tween RunTweenX(const tw::Action& action);
  void StopAllTween();

 private:
  template <class T>
  T* As() const {
    ui::Object* o = owner();
    return o != nullptr ? dynamic_cast<T*>(o) : nullptr;
  }
  ui::Object& Require(const char* what) const;
  static SNameTree& Empty();

  ui::Ref<ui::Object> _owner;
  std::unique_ptr<std::map<std::string, std::unique_ptr<SNameTree>, std::less<>>> _children;
  std::string _name;  // the name this node was looked up by, for messages
};

}  // namespace Orvane
