#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tween/Tween.h"
#include "ui/Component.h"
#include "ui/Ref.h"

// Makes a UI object draggable within its parent; on release it snaps to the nearer side
// edge and, with a save key, remembers where it was left:
//   ScreenDragTools::GetBuilder().SaveKey("gift").Drag(button, nullptr, [] { ... });
// The object's touch handlers keep the tool alive for as long as the object lives.
class ScreenDragTools : public std::enable_shared_from_this<ScreenDragTools> {
 public:
  static constexpr float kSideOffset = 10.f;

  class Builder {
   public:
    Builder& SaveKey(std::string key) {
      key_ = std::move(key);
      return *this;
    }
    // A null root is the UI root.
    std::shared_ptr<ScreenDragTools> Drag(ui::Object* obj, ui::Component* root = nullptr,
                                          std::function<void()> onUpdateParent = {});

   private:
    std::string key_;
  };

  static Builder GetBuilder() { return Builder(); }

  // Moves the object back to the place it had when the tool was made.
  void ResetPosition();

 private:
  void Attach();
  void OnTouchBegin(ui::EventContext& ctx);
  void OnTouchMove(ui::EventContext& ctx);
  void OnTouchEnd(ui::EventContext& ctx);
  void MoveInside(float x, float y);
  bool HasKey() const;
  void SavePosition();

  ui::Ref<ui::Object> _obj;
  ui::Ref<ui::Component> _root;
  std::string _key;
  std::function<void()> _onUpdateParent;
  int _touchId = -1;
  ui::Vec2 _touchStart;
  ui::Vec2 _objStart;
  tween::Tween _snap;
  int _addedListener = 0;
};
