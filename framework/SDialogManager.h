#pragma once

// The registry of open dialogs, their wait list, and the generic dialog bases.
//
// Index
// [SECTION] SDialogManager
// [SECTION] SDialogX, SDialogXRedeemV6

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/SDialog.h"
#include "framework/SEventDispatch.h"
#include "framework/SLockList.h"
#include "framework/SPlayer.h"
#include "ui/Stage.h"

namespace Orvane {

// The class name without namespaces ("RewardDialog" for game::RewardDialog).
std::string DialogTypeName(const char* mangledName);
inline std::string DialogTypeName(const std::type_info& type) { return DialogTypeName(type.name()); }
inline std::string DialogTypeName(std::type_index type) { return DialogTypeName(type.name()); }

// [SECTION] SDialogManager
// At most one dialog per class, keyed by the class's simple name. The game runs only while
// none is registered. Deferred openers on the wait list run one at a time, each once the
// screen has been free of dialogs for one second of scaled time.
class SDialogManager {
 public:
  enum class EventType { OnDialogOpen = 0, OnDialogClose = 1 };
  using DialogCallback = std::function<void(std::type_index)>;

  // Open and close events with the dialog's class.
  class Listener : public ISRemoveAbleContainer {
   public:
    void OnDialogOpen(const void* owner, DialogCallback callback) {
      _items.Add(owner, EventType::OnDialogOpen, std::move(callback));
    }
    void OnDialogClose(const void* owner, DialogCallback callback) {
      _items.Add(owner, EventType::OnDialogClose, std::move(callback));
    }
    void EmitEvent(EventType type, std::type_index dialogClass) {
      _items.ForEach(type, [&](DialogCallback& cb) { cb(dialogClass); });
    }
    void Remove(const void* owner) override { _items.Remove(owner); }
    void RemoveGone(const void* owner) override { _items.RemoveGone(owner); }

   private:
    SLockList<EventType, DialogCallback> _items;
  };

  static SDialogManager& instance();
  static Listener& listener() { return instance()._listener; }

  // Opens the dialog of class T, or hands back the registered one (whose Open ignores the
  // arguments, since it is open already).
  template <class T>
  T* OpenDialog(const Args& args = {}) {
    static_assert(std::is_base_of_v<SDialog, T>, "OpenDialog<T>: T derives from SDialog");
    const std::string key = DialogTypeName(typeid(T));
    SDialog* dialog = Find(key);
    if (dialog == nullptr) {
      T* made = ui::Create<T>();
      made->SetName(key);
      made->SetDisplayName(key);
      _dialogs.emplace_back(key, ui::Ref<SDialog>(made));
      dialog = made;
    }
    T* typed = dynamic_cast<T*>(dialog);
    if (typed == nullptr) {
      throw std::logic_error("SDialogManager::OpenDialog: '" + key +
                             "' is registered by another class of the same name (two dialog classes in different "
                             "namespaces?)");
    }
    typed->Open(args);
    return typed;
  }
  template <class T>
  T* GetDialog() const {
    return dynamic_cast<T*>(Find(DialogTypeName(typeid(T))));
  }
  template <class T>
  bool HasDialog() const {
    return Find(DialogTypeName(typeid(T))) != nullptr;
  }
  template <class T>
  void CloseDialog() {
    SDialog* dialog = Find(DialogTypeName(typeid(T)));
    if (dialog != nullptr && dialog->isOpen()) dialog->Close();
  }
  void CloseAllDialog();

  bool hasAnyDialog() const { return !_dialogs.empty(); }
  int dialogCount() const { return static_cast<int>(_dialogs.size()); }

  // Openers run first in first out; adding or inserting restarts the one-second wait.
  void AddDialogToWaitList(std::function<void()> callback);
  // `index` from 0 to the list's length; outside that throws std::logic_error.
  void InsertDialogToWaitList(std::function<void()> callback, int index);
  size_t waitListCount() const { return _waitCreateDialogList.size(); }
  // Runs the first opener when no dialog is registered. An opener that throws has left
  // the list already.
  void CheckDialogWaitList();
  // Forgets every dialog and opener without closing anything.
  void Clear();

  // Called by SDialog::Open and SDialog::Close.
  void OnDialogOpen(SDialog* dialog);
  void OnDialogClose(SDialog* dialog);
  // Unregisters a dialog whose opening failed before it was announced (no close event).
  void ForgetDialog(SDialog* dialog);

  // Per frame, through SPlayer::AddUpdate.
  void Update();
  float emptyDialogDuration() const { return _emptyDialogDuration; }

 private:
  SDialogManager();
  SDialog* Find(const std::string& key) const;

  // In the order they were registered (closing all walks them in that order).
  std::vector<std::pair<std::string, ui::Ref<SDialog>>> _dialogs;
  using Entry = std::vector<std::pair<std::string, ui::Ref<SDialog>>>::iterator;
  Entry FindEntry(const std::string& key);
  std::vector<std::function<void()>> _waitCreateDialogList;
  float _emptyDialogDuration = 0.f;
  Listener _listener;
  SPlayer::UpdateCallback _update;
};

// [SECTION] SDialogX, SDialogXRedeemV6
// Bases of concrete dialogs (T is the dialog class itself) with one-call openers:
//   RewardDialog::OpenDialog(std::any(reward));
template <class T>
class SDialogX : public SDialog {
 public:
  static T* OpenDialog(const Args& args = {}) { return SDialogManager::instance().OpenDialog<T>(args); }
  template <class... V>
  static T* OpenDialogWith(V&&... values) {
    return OpenDialog(Args{std::any(std::forward<V>(values))...});
  }
  static bool isShowing() { return SDialogManager::instance().HasDialog<T>(); }
};

// The screens of the version-6 layout: with useContentAnimationType 2 they grow from 0.6
// and shrink to 0.3 instead of the common bounce.
template <class T>
class SDialogXRedeemV6 : public SDialog {
 public:
  static T* OpenDialog(const Args& args = {}) { return SDialogManager::instance().OpenDialog<T>(args); }
  template <class... V>
  static T* OpenDialogWith(V&&... values) {
    return OpenDialog(Args{std::any(std::forward<V>(values))...});
  }
  static bool isShowing() { return SDialogManager::instance().HasDialog<T>(); }

 protected:
  virtual int useContentAnimationType() const { return 1; }

  void DoShowAnimation() override {
    if (useContentAnimationType() != 2) {
      SDialog::DoShowAnimation();
      return;
    }
    SetAlpha(0.f);
    SetPivot(0.5f, 0.5f);
    SetScale(0.6f, 0.6f);
    TweenFade(1.f, 0.2f);
    TweenScale(1.f, 1.f, 0.4f).SetEase(tween::Ease::OutQuint).OnComplete([this] { OnShowAnimationFinish(); });
  }
  void DoHideAnimation() override {
    if (useContentAnimationType() != 2) {
      SDialog::DoHideAnimation();
      return;
    }
    SetAlpha(1.f);
    TweenFade(0.f, 0.2f);
    TweenScale(0.3f, 0.3f, 0.4f).SetEase(tween::Ease::OutCubic).OnComplete([this] { OnCloseAnimationFinish(); });
  }
};

}  // namespace Orvane
