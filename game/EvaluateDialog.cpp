/*
 * Asks the player for a star rating and leads on to the store or to feedback. OnEnter finds the
 * star node and InitStars wires its buttons; the first tapped star goes through OnStarClick, which
 * lights the stars, switches the page and tracks the rating. Only the first tap counts. Each
 * tracked event carries the enter type given at opening, which tells apart the occasions that led
 * to the prompt.
 */
#include "game/EvaluateDialog.h"

#include <string>

#include "economy/EvaluatePresenter.h"
#include "framework/Util.h"
#include "framework/tw.h"
#include "sdk/Sdk.h"
#include "sdk/Track.h"
#include "ui/Component.h"
#include "ui/Controller.h"

namespace Dialogs {

using Orvane::tw;

void EvaluateDialog::InitData(const Orvane::Args& args) {
  // Without an argument the enter type is 0, and the tracking then reports that.
  m_enterType = TryGetArgs<int>(args, 0, 0);
  m_ratingType = kNotRated;
  m_starCount = 0;
  hasTouch = false;
}

void EvaluateDialog::OnInit() { SetContentWith("Evaluate", "评分引导页面", FixMode::Full); }

void EvaluateDialog::OnEnter() {
  sdk::SdkTrack::Track512Commit("rate_show", m_enterType);
  ui::Component* content = contentPane();
  if (content == nullptr) return;
  m_star_node = names()["star_node"].asCom();
  if (ui::Component* node = m_star_node.get()) {
    m_btnMak = node->GetChild("m_btnMak");
    m_head = node->GetChild("m_head");
  }
  // Has to follow the lookup of m_star_node, since without the node it makes no stars.
  InitStars();
  if (ui::Controller* c = content->GetController("gp_ios")) c->SetSelectedPage(Orvane::Util::IsIOS() ? "ios" : "gp");
}

void EvaluateDialog::InitTouchListener() {
  AddButtonClick("m_btnFeedback", [this] {
    sdk::SdkTrack::Track512Commit("rate_feedback", m_enterType);
    sdk::Sdk::Jump2Email("");
    Close();
  });
  AddButtonClick("m_btnGp", [this] {
    sdk::SdkTrack::Track512Commit("rate_evaluation", m_enterType);
    sdk::Sdk::Jump2GpMark();
    Close();
  });
  AddButtonClick("node.btnClose", [this] {
    // The rating type tells a closing after a rating from one without: it stays kNotRated until a
    // star is tapped.
    sdk::SdkTrack::Track512Commit("rate_close", m_enterType, m_ratingType);
    Close();
  });
}

void EvaluateDialog::InitStars() {
  m_starList.clear();
  ui::Component* node = m_star_node.get();
  if (node == nullptr) return;
  // The children are numbered from 1 but the list from 0, so star i sits at index i - 1. An item
  // is pushed even when a child is missing, or the stars after it would shift.
  for (int i = 1; i <= kStars; ++i) {
    StarItem item;
    item.btnStar = dynamic_cast<ui::Button*>(node->GetChild("star_gray" + std::to_string(i)));
    item.starIcon = node->GetChild("star_" + std::to_string(i));
    if (ui::Object* icon = item.starIcon.get()) icon->SetAlpha(0.f);
    if (ui::Button* btn = item.btnStar.get()) AddButtonClick(btn, [this, i] { OnStarClick(i); });
    m_starList.push_back(item);
  }
}

void EvaluateDialog::OnStarClick(int i) {
  // The first tap is final: a later one neither changes the rating nor tracks it again.
  if (hasTouch) return;
  hasTouch = true;
  m_starCount = i;
  ShowStarEffect(i);
  SwitchRating(i);
  sdk::SdkTrack::Track512Commit("rate_rate", m_enterType, i);
}

// For a count of 3, indexes 0, 1 and 2 light up with delays of 0, 0.1 and 0.2 seconds, and the
// rest stay transparent. The delay grows only with stars really lit, so a missing icon leaves no
// pause.
void EvaluateDialog::ShowStarEffect(int count) {
  int lit = 0;
  for (int j = 0; j < static_cast<int>(m_starList.size()); ++j) {
    Orvane::Util::LogDebugValues("点击了", j, count);
    ui::Object* icon = m_starList[static_cast<size_t>(j)].starIcon.get();
    if (icon == nullptr) continue;
    if (j >= count) {
      icon->SetAlpha(0.f);
      continue;
    }
    icon->SetScale(0.f, 0.f);
    icon->SetVisible(true);
    // Running tweens are stopped before the new ones start, so that two do not drive the same
    // icon.
    tw::StopAllTween(icon);
    const float delay = 0.1f * static_cast<float>(lit++);
    tw::RunTween(icon, tw::AlphaTo(0.3f, 1.f)->SetDelay(delay));
    tw::RunTween(icon, tw::ScaleTo(0.3f, 1.f, tw::Ease::OutBack)->SetDelay(delay));
  }
}

void EvaluateDialog::SwitchRating(int count) {
  // Marked for any rating, whether it is one star or the full count.
  EvaluatePresenter::Instance().SetEvaluateGuide(1);
  if (ui::Component* content = contentPane()) {
    // Only the full count opens the "evaluate" page; one star less already leads to "feedback".
    if (ui::Controller* c = content->GetController("state"))
      c->SetSelectedPage(count == kStars ? "evaluate" : "feedback");
  }
  m_ratingType = kRated;
  if (ui::Object* b = m_btnMak.get()) b->SetVisible(true);
  if (ui::Object* h = m_head.get()) h->SetVisible(false);
}

}  // namespace Dialogs
