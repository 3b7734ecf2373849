#pragma once

// The rating prompt: five stars; five lead to the store page, fewer to the contact page of
// the native SDK. Opened from the dialog wait list by the level-reward dialog with 1 (after
// the first prize level) or 2 (after the third).

#include <vector>

#include "framework/SDialogManager.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

namespace Dialogs {

class EvaluateDialog : public Orvane::SDialogX<EvaluateDialog> {
 public:
  static constexpr int kStars = 5;
  // m_ratingType before and after a star was tapped.
  static constexpr int kNotRated = 2;
  static constexpr int kRated = 1;

  struct StarItem {
    ui::Ref<ui::Object> starIcon;
    ui::Ref<ui::Button> btnStar;
  };

  int enterType() const { return m_enterType; }
  int starCount() const { return m_starCount; }
  int ratingType() const { return m_ratingType; }
  const std::vector<StarItem>& stars() const { return m_starList; }
  // A tap on star i (1..5); only the first of the dialog counts.
  void OnStarClick(int i);

 protected:
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;

 private:
  void InitStars();
  void ShowStarEffect(int count);
  void SwitchRating(int count);

  std::vector<StarItem> m_starList;
  ui::Ref<ui::Component> m_star_node;
  int m_starCount = 0;
  ui::Ref<ui::Object> m_btnMak;
  ui::Ref<ui::Object> m_head;
  int m_enterType = 0;
  int m_ratingType = kNotRated;
  bool hasTouch = false;
};

}  // namespace Dialogs
