#pragma once

// The level-reward dialog: shows the gold, diamonds, key and skin card of one solved level,
// pays them out on claim, and on closing runs the follow-up it was opened with (the main
// scene's: load the next level).

#include <functional>

#include "framework/SDialogManager.h"
#include "game/LevelRewardInfo.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

class Dialog_LevelReward : public Orvane::SDialogX<Dialog_LevelReward> {
 public:
  // Arguments: the reward info, then optionally the follow-up run last when the dialog closes,
  // then optionally whether the level was a prize level when it was solved (without it, the
  // level on screen decides).
  using FollowUp = std::function<void()>;

  const LevelRewardInfo& info() const { return _info; }
  bool isPrize() const { return _isPrize; }
  // What the player claims; the claim button runs it and closes the dialog.
  void Claim();
  // The number of reward kinds shown.
  int shownKinds() const;
  // The card of skin chips the reward carries (nullptr without one).
  ui::Object* skinCard() const { return _skinCard.get(); }

 protected:
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;

 private:
  // A prize level's chest counts once, in the frame of the claim (or at closing without one),
  // and decides whether the closing offers the rating prompt.
  void CountChest();
  // The skin chips' card, made and drawn on entering, in the next free slot.
  void PlaceSkinCard(ui::Component* content, ui::Object* slot);

  static constexpr float kRowWidth = 660.f;
  static constexpr float kRowHeight = 100.f;

  LevelRewardInfo _info;
  FollowUp _followUp;
  ui::Ref<ui::Object> _skinCard;
  bool _isPrize = false;
  bool _claimed = false;
  bool _chestCounted = false;
  // The rating prompt's argument when this closing offers it (1 after the first chest, 2
  // after the third), else 0.
  int _ratingEnterType = 0;
};
