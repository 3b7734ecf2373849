#pragma once

// The screens of the sign-in and the daily tasks: the seven-day sign-in, the task list, and
// the reward dialog of one task, which pays it plainly or multiplied after a rewarded video.

#include <optional>
#include <vector>

#include "economy/AwardPresenter.h"
#include "framework/SDialogManager.h"
#include "ui/Ref.h"

namespace Configure::Ad {
class SdkIdentify;
}
namespace ui {
class List;
class TextField;
}  // namespace ui

namespace Award {

enum class RewardType : int { DailyTask = 0 };

class SignDialog : public Orvane::SDialogX<SignDialog> {
 public:
  // A click on day `day` (0-based): takes today's step when that day is today's.
  void OnDayClick(int day);
  ui::Object* DayButton(int day) const;

 protected:
  bool useContentAnimation() const override { return true; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  void RefreshDays();
  void RefreshTips();

  ui::Ref<ui::Object> _finger;
  ui::Ref<ui::Object> _tipsLabel;
  ui::Ref<ui::Object> _days[AwardPresenter::signTotalDay];
};

class DailyTaskDialog : public Orvane::SDialogX<DailyTaskDialog> {
 public:
  static constexpr const char* kItemUrl = "ui://Award/任务item";

  const std::vector<DailyTaskEntry>& entries() const { return _entries; }
  ui::List* list() const { return _list.get(); }
  // A click on the claim button of row `n`: the first one opens the task's reward dialog.
  void OnTaskClick(int n);

 protected:
  bool useContentAnimation() const override { return true; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;

 private:
  void Refresh();

  ui::Ref<ui::List> _list;
  std::vector<DailyTaskEntry> _entries;
  std::vector<ui::Ref<ui::Component>> _items;
  std::vector<ui::Ref<ui::TextField>> _progressTitles;
  bool _clicked = false;
};

// Arguments: a RewardType and, for DailyTask, the DailyTaskEntry.
class RewardDialog : public Orvane::SDialogX<RewardDialog> {
 public:
  static const Configure::Ad::SdkIdentify& jiVideo();
  // How long a skin claim waits before it grants the chips.
  static constexpr float kSkinGrantDelay = 0.5f;

  const DailyTaskEntry& entry() const { return _entry; }
  ui::Object* skinGroup() const { return _skinGroup.get(); }
  bool claimStarted() const { return _claimStarted; }
  // "btnNoThanks": the plain claim, then the dialog closes.
  void OnNoThanks();
  // "btnAD": asks for the rewarded video; its reward makes the video claim.
  void OnVideo();

 protected:
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;
  void OnShowAnimationFinish() override;

 private:
  void OnVideoReward();
  void ShowSkinGroup();
  void PlaceSkinGroup();
  // Grants the group's chips times `mul` after the skin delay, then marks the task claimed.
  // `thenClose`: the dialog closes then (the video claim keeps it open until the grant).
  void GrantSkinLater(int mul, bool bDouble, bool thenClose);

  RewardType _type = RewardType::DailyTask;
  DailyTaskEntry _entry;
  ui::Ref<ui::Object> _skinGroup;
  // Once a claim path has started, both claim buttons and later video rewards claim nothing.
  bool _claimStarted = false;
};

}  // namespace Award
