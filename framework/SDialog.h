#pragma once

// The base of every screen that opens over the game.
//
// Index
// [SECTION] Opening and closing
// [SECTION] Content and buttons
// [SECTION] Overridable steps
// [SECTION] State

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/SEventDispatch.h"
#include "framework/SNameTree.h"
#include "framework/Util.h"
#include "ui/Component.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

namespace Configure::Ad {
class SdkIdentify;
}

namespace Orvane {

// A dialog builds its content from one package component, shows itself over a darkened
// modal layer, and lives from SDialogManager::OpenDialog<T> until its hide animation ends.
// While it is registered the game does not run. Each instance opens once.
//
// Subclasses: OnInit calls SetContentWith; OnEnter fills the children (through names());
// InitTouchListener binds buttons with AddButtonClick; OnExit releases what OnEnter took.
// Subscriptions made with the dialog as owner are dropped when it closes, at once: an emit
// under way calls none of them after the close.
class SDialog : public ui::Component {
 public:
  enum class FixMode { Center = 0, Full = 1 };

  SDialog() = default;
  ~SDialog() override = default;

  // [SECTION] Opening and closing
  // Called by SDialogManager::OpenDialog<T> only. When a step fails (content that does
  // not build, arguments of the wrong type) the dialog is unregistered and disposed, and
  // the error goes on to the caller.
  void Open(const Args& args);
  void Close();
  bool isOpen() const { return _isOpen; }

  // [SECTION] Content and buttons
  ui::Component* contentPane() const { return _contentPane.get(); }
  // Callbacks run when the dialog closes, after OnClose.
  ui::EventListener& onClose() { return On(kOnCloseEvent); }
  SNameTree& names();

  // Binds a click callback to the child at `path` ("a.b") in the content, or to `obj`.
  // With clickInterval > 0, clicks closer together than that many seconds of scaled time
  // are ignored (the first: closer than that to the engine's start). Returns the object,
  // or nullptr (after an error line) when it is missing.
  ui::Object* AddButtonClick(std::string_view path, std::function<void()> callback, float clickInterval = 0.f);
  ui::Object* AddButtonClick(ui::Object* obj, std::function<void()> callback, float clickInterval = 0.f);

  // [SECTION] Overridable steps
  virtual float closeScaleDur() const { return 0.2f; }
  virtual float closeFadeDur() const { return 0.2f; }

  static constexpr const char* kOnCloseEvent = "onClose";
  static constexpr const char* kModalLayerName = "DialogModalLayer";

 protected:
  virtual bool useContentAnimation() const { return false; }
  virtual float modalLayerAlpha() const { return 0.7f; }
  virtual void InitData(const Args& args) { (void)args; }
  virtual void DoShowAnimation();
  // Makes the dialog touchable and focusable.
  virtual void OnShowAnimationFinish();
  virtual void DoHideAnimation();
  virtual void OnClose() {}
  virtual void OnInit() = 0;
  virtual void OnEnter() = 0;
  virtual void OnExit() = 0;
  virtual void InitTouchListener() = 0;
  virtual void ShowModelLayer();
  virtual void OnTouchModalLayer() {}
  virtual void RemoveModalLayer();
  // Disposes the dialog unless that happened already.
  virtual void OnCloseAnimationFinish();

  // Loads the package from "ui/<pkgName>" when needed and makes `resName` the content. A
  // package or component that does not exist throws.
  void SetContentWith(const std::string& pkgName, const std::string& resName, FixMode mode);

  template <class T>
  static T TryGetArgs(const Args& args, int index, T defaultValue) {
    return Util::TryGetArgs<T>(args, index, std::move(defaultValue));
  }
  // Asks the ad presenter to pre-show the slot, once per slot name for this dialog.
  void PreShow(const Configure::Ad::SdkIdentify& adkey);
  // `obj` and, through every component below it, all of its children become untouchable.
  static void DisabledAllTouch(ui::Object* obj);

  ui::Graph* modalLayer() const { return _modalLayer.get(); }

 private:
  void RemovePlayerListener();
  void OnLeaveStage();
  void AbandonOpen();
  void BindCloseButton(ui::Object* button);

  // [SECTION] State
  bool _isRemovePlayerListener = false;
  ui::Ref<ui::Component> _contentPane;
  ui::Ref<ui::Graph> _modalLayer;
  bool _isOpen = false;
  std::unique_ptr<SNameTree> _names;
  std::map<uint64_t, float> _lastButtonClickTimes;  // by handle key of the button
  std::map<std::string, bool> _preShowed;           // ad slot names pre-shown
  int _leaveStageHandler = 0;
  bool _announced = false;  // the manager has been told that it opened
};

}  // namespace Orvane
