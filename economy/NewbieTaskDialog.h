#pragma once

// The newbie tasks' dialog (one tab a day, the task rows of the shown day, the progress bar
// and the prize claim), its tab and row classes, and the bind-an-account-first prompt that
// the newbie tasks and the lucky box open when the main game has no account name.

#include <functional>

#include "economy/NewbieTaskPresenter.h"
#include "framework/SDialogManager.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

namespace ui {
class List;
class ProgressBar;
class TextField;
}  // namespace ui

class NewbieDayLabel : public ui::Label {
 public:
  static constexpr const char* kUrl = "ui://Newbie/DayTab";
  void Init(int day);
  int day() const { return _day; }
  // A click calls `callback(day - 1)`.
  void SetClick(std::function<void(int)> callback);

 private:
  int _day = 1;
};

class NewbieTaskItem : public ui::Label {
 public:
  static constexpr const char* kUrl = "ui://Newbie/新手任务item";
  void Init(const NTaskEntry& entry);
  int taskIndex() const { return _index; }
  // A click on "btnClaim" claims the task when it is done, then calls `callback`.
  void SetClaim(std::function<void()> callback);

 protected:
  void DisposeContent() override;

 private:
  int _index = 0;
};

class NewbieTaskDialog : public Orvane::SDialogX<NewbieTaskDialog> {
 public:
  // Binds the tab and row classes to their addresses (before the package's content is made).
  static void BindClasses();

  int shownTab() const { return _tab; }
  void ChangePage(int index);
  void OnClaimPrize();
  ui::List* list() const { return _list.get(); }

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;

 private:
  void RefreshProgress(bool tween);
  void RebuildList();

  ui::Ref<ui::List> _list;
  ui::Ref<ui::ProgressBar> _progress;
  ui::Ref<NewbieDayLabel> _tabs[3];
  int _tab = 0;
  bool _shaking = false;
};

class BindingDialog : public Orvane::SDialogX<BindingDialog> {
 protected:
  void OnInit() override { SetContentWith("Main", "弹窗_绑定", FixMode::Center); }
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override;
};
