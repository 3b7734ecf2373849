#pragma once

// The lottery's screens (package "Lottery"):
//   LotteryDialog            the machine: yesterday's number, today's six slots, coupons, the
//                            countdown, and on the first opening of a day the draw show, in
//                            which the drawn ball tumbles in the machine until it reaches the
//                            drop point
//   LotterySelectNumDialog   the number chooser of one slot
//   LotteryRuleDialog        the rules page
//
// The machine is a new instance of the main scene's machine template at every opening,
// shown in the graph "holder" through ui::GoWrapper; closing cancels its balls' timers and
// moves and destroys it.

#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/SDialogManager.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

class LotteryBall;

class LotteryDialog : public Orvane::SDialogX<LotteryDialog> {
 public:
  static constexpr const char* kPackage = "Lottery";
  static constexpr int kSlots = 6;
  // UI units a machine unit.
  static constexpr float kMachineScale = 100.f;
  // The machine runs far from the level's objects, so their physics never meet.
  static constexpr float kMachineWorldX = 1000.f;
  // The draw show's way out when the drawn ball never reaches the drop point: the reveal
  // (and the close button with it) comes at the latest this long after the show starts.
  static constexpr float kExitFallback = 8.f;
  static constexpr float kRevealDelay = 0.7f;

  static LotteryDialog* OpenDialog() { return SDialogX<LotteryDialog>::OpenDialog(); }

  engine::GameObject* machine() const { return _machine.get(); }
  LotteryBall* ball(int n) const;
  bool drawShowRunning() const { return _drawShow && !_exitRan; }
  // How often the reveal after the drop ran (at most once an opening).
  int exitStepRuns() const { return _exitRuns; }

 protected:
  bool useContentAnimation() const override { return false; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void OnClose() override;
  void InitTouchListener() override;

 private:
  void InitMachine();
  void InitSlots();
  void UpdateSlotStates();
  void UpdateCouponText();
  void UpdateTime();
  void UpdateFinger();
  void UpdateResultTexts();
  void UpdatePrize();
  void StartDrawShow();
  // The drawn ball reached the exit (or the fallback came): shows the number and the rest.
  void OnWinBallExit();
  void FlyDropBall();
  void OnSlotClick(int index);
  void DestroyMachine();
  std::string TimerKey(const char* what);

  ui::Ref<ui::Component> _node, _bottom, _machineView, _dropBall, _winLabel, _finger;
  ui::Ref<ui::Graph> _holder;
  std::vector<ui::Ref<ui::Button>> _slots;
  engine::Ref<engine::GameObject> _machine;
  int _winNum = 1;
  bool _drawShow = false;
  bool _exitRan = false;
  int _exitRuns = 0;
};

class LotterySelectNumDialog : public Orvane::SDialogX<LotterySelectNumDialog> {
 public:
  static LotterySelectNumDialog* OpenDialog() { return SDialogX<LotterySelectNumDialog>::OpenDialog(); }
  int choice() const { return _choice; }
  void Choose(int n);

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  std::map<int, ui::Ref<ui::Button>> _items;
  int _choice = -1;
};

class LotteryRuleDialog : public Orvane::SDialogX<LotteryRuleDialog> {
 public:
  static LotteryRuleDialog* OpenDialog() { return SDialogX<LotteryRuleDialog>::OpenDialog(); }

 protected:
  void OnInit() override;
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override;
};
