/*
 * Draws skin-chip rewards from the presenter, shows them as cards, and grants them when the player
 * claims. Widgets and dialogs take the same path: a draw fills the authored cards, the cards
 * appear one after another, and a claim adds the chips and flies the cards to a target. The drawn
 * entries are kept between showing and claiming, so a claim grants that draw and makes no new one;
 * the layout-5 classes handle a single universal count instead. Init and claim flags make repeated
 * calls harmless. InstallSeams connects the widget makers and test operations to hooks that other
 * code calls.
 */
#include "redeem_side/SkinRewardWidgets.h"

#include <algorithm>
#include <any>
#include <exception>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "framework/SAudioManager.h"
#include "framework/SPlayer.h"
#include "framework/TweenTool.h"
#include "framework/tw.h"
#include "redeem/TestPanel.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemHelper.h"
#include "redeem_side/SkinChipEventTrack.h"
#include "redeem_side/SkinChipInitMgr.h"
#include "redeem_side/SkinUtil.h"
#include "sdk/AdSdkIdentify.h"
#include "sdk/AdSdkPresenter.h"
#include "sdk/Track.h"
#include "ui/Controller.h"
#include "ui/Package.h"
#include "ui/Transition.h"
#include "ui/Widgets.h"

namespace {

using GameSdk::AdSdkPresenter;
using Orvane::tw;

SkinChipPresenter& Chips() { return SkinChipPresenter::Instance(); }

void PlayCome(ui::Component* component) {
  if (component == nullptr) return;
  if (ui::Transition* come = component->GetTransition("come")) come->Play();
}

// Runs `fn` after `seconds` while `owner` lives.
void After(ui::Object* owner, float seconds, std::function<void()> fn) {
  // With no owner, `fn` is dropped and never runs, so nothing essential may depend on it.
  if (owner == nullptr) return;
  tw::RunTween(owner, tw::Callback(seconds, std::move(fn)));
}

// Hides the button at once through alpha and scale, then pops it in after `delay`: it overshoots
// to 1.04 x 1.11 during kButtonPop and settles at 1 x 1 in a further 0.1 s. The callback goes
// through a Ref, so a button destroyed meanwhile is skipped.
void FadeIn(ui::Object* button, float delay) {
  if (button == nullptr) return;
  button->SetAlpha(0.f);
  button->SetScale(0.f, 0.f);
  After(button, delay, [ref = ui::Ref<ui::Object>(button)] {
    ui::Object* b = ref.get();
    if (b == nullptr) return;
    b->TweenFade(1.f, SkinChipRewardDialog::kButtonPop);
    tw::RunTween(
        b, tw::Sequence({tw::ScaleTo(SkinChipRewardDialog::kButtonPop, 1.04f, 1.11f), tw::ScaleTo(0.1f, 1.f, 1.f)}));
  });
}

// The main screen's skin-chip button lights up while the cards fly to it. A button already
// shown stays shown: only one that was not at full alpha goes back to hidden a second later.
void FlashButton() {
  ui::Object* btn = SkinChipInitMgr::BtnSkinChip();
  if (btn == nullptr || btn->alpha() >= 1.f) return;
  btn->SetAlpha(1.f);
  After(btn, 1.f, [ref = ui::Ref<ui::Object>(btn)] {
    if (ui::Object* b = ref.get()) b->SetAlpha(0.f);
  });
}

}  // namespace

// [SECTION] Cards

std::string SkinRewardCards::PageFor(std::size_t entries, bool clamp) {
  // Clamped, 0 entries give "reward_1" and 5 give "reward_3"; unclamped, they give "reward_0" and
  // "reward_5", which the controller may not have.
  std::size_t n = entries;
  if (clamp) n = std::clamp<std::size_t>(entries, 1, 3);
  return "reward_" + std::to_string(n);
}

// Puts entry i on the child "card_{i+1}" and returns the cards it filled, which can be fewer than
// the entries. A positive `countOverride` replaces the count shown on each card; with 0 or less,
// each entry shows its own. It changes what is displayed and never the entries, so a caller that
// overrides must apply the same count when granting.
std::vector<ui::Component*> SkinRewardCards::Fill(ui::Component* owner, const std::vector<SkinChipRewardEntry>& entries,
                                                  std::int64_t countOverride) {
  std::vector<ui::Component*> cards;
  if (owner == nullptr) return cards;
  // Counts the consecutive cards from card_1 up to the first missing name; the hiding loop below
  // relies on this, since it uses those children without a null check.
  int authored = 0;
  while (dynamic_cast<ui::Component*>(owner->GetChild("card_" + std::to_string(authored + 1))) != nullptr) ++authored;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto* card = dynamic_cast<ui::Component*>(owner->GetChild("card_" + std::to_string(i + 1)));
    if (card == nullptr) {
      engine::Log::Warning("SkinChip: " + std::to_string(entries.size()) + " rewards drawn and " +
                           std::to_string(authored) + " cards authored; reward " + std::to_string(i + 1) +
                           " is granted without a card");
      // The entry stays in the caller's list, and claims walk that list rather than the cards, so
      // its chips are still granted.
      continue;
    }
    const SkinChipRewardEntry& entry = entries[i];
    const std::int64_t count = countOverride > 0 ? countOverride : entry.rewardChipCount;
    if (ui::Object* label = card->GetChild("chipCount")) label->SetText(SkinUtil::ToValueString(count));
    if (auto* loader = dynamic_cast<ui::Loader*>(card->GetChildByPath("gameSkin.gameSkin"))) {
      // The picture's name comes from the configuration: only an item the package holds is
      // shown.
      const std::string url = std::string("ui://") + kPackage + "/" + entry.showEntry.cardUrl;
      if (!entry.showEntry.cardUrl.empty() && ui::Package::GetItemByURL(url) != nullptr) {
        loader->SetURL(url);
      } else {
        engine::Log::Warning(
            "SkinChip: skin " + SkinChipPresenter::SkinKey(entry.gameType, entry.showEntry.skinChipId) +
            " names the picture \"" + entry.showEntry.cardUrl + "\", which " + kPackage + " does not hold");
        // Clears whatever picture the loader held, so a card never shows another skin's picture
        // next to this skin's count.
        loader->SetURL("");
      }
    }
    if (ui::Controller* level = card->GetController("level"); level != nullptr && !entry.showEntry.level.empty()) {
      level->SetSelectedPage(entry.showEntry.level);
    }
    cards.push_back(card);
  }
  // Unused cards stay hidden; the used ones are centred as a row on their authored line.
  for (int i = static_cast<int>(cards.size()); i < authored; ++i) {
    owner->GetChild("card_" + std::to_string(i + 1))->SetVisible(false);
  }
  if (!cards.empty()) {
    const float gap = 24.f;
    // Starting at minus one gap makes n cards count n - 1 gaps. Three cards of width 100 give -24
    // + 3 x 124 = 348; in an owner 720 wide the row starts at (720 - 348) / 2 = 186, and the next
    // cards start at 310 and 434.
    float total = -gap;
    for (ui::Component* card : cards) total += card->width() + gap;
    float x = (owner->width() - total) / 2.f;
    for (ui::Component* card : cards) {
      card->SetVisible(true);
      // When the pivot is the anchor, x places the pivot and not the left edge, so the pivot's
      // share of the width is added: a card 100 wide with pivot 0.5 and its left edge at 186 is
      // set to 236.
      card->SetX(x + card->width() * (card->pivotAsAnchor() ? card->pivotX() : 0.f));
      x += card->width() + gap;
    }
  }
  return cards;
}

// Call this after Fill: Fill makes the used cards visible, and this hides the card again until its
// delay has passed. The card's own "come" transition, the one inside its "card" loader and the
// sound then start together.
void SkinRewardCards::Appear(ui::Component* card, float delay) {
  if (card == nullptr) return;
  card->SetVisible(false);
  After(card, delay, [ref = ui::Ref<ui::Component>(card)] {
    ui::Component* c = ref.get();
    if (c == nullptr) return;
    c->SetVisible(true);
    PlayCome(c);
    if (auto* shine = dynamic_cast<ui::Loader*>(c->GetChild("card"))) PlayCome(shine->component());
    SAudioManager::PlayUiKitSound(kDrawSound);
  });
}

// A null target falls back to the init manager's end node. With a null card nothing flies and
// `onArrive` is not called, so callers must not put the grant itself in it.
void SkinRewardCards::FlyAway(ui::Component* card, ui::Object* target, std::function<void()> onArrive) {
  if (card == nullptr) return;
  if (target == nullptr) target = SkinChipInitMgr::EndNode();
  // A claim can come before the card's appear delay is over, while it is still hidden.
  card->SetVisible(true);
  Orvane::TweenTool::ShowIconFlyToEffect(card, target, kFlyScale, std::move(onArrive));
}

// [SECTION] Widgets

void SkinRewardWidget::Init(bool showAppearEffect, int mul) {
  // Checked before the draw, so a repeated call neither draws again nor changes the newbie flag
  // that RewardChip reads. The flag itself is set in Show, because Show would return early if Init
  // had already set it.
  if (_isInit) return;
  SkinChipPresenter& chips = Chips();
  _isNewGuide = !chips.finishNewGuideReward();
  std::vector<SkinChipRewardEntry> rewards = _isNewGuide ? chips.GetNewbieRewardList() : chips.GetRandomChipList(-1);
  // This multiplier goes into the stored entries, so the cards show it; RewardChip multiplies
  // again by its own. A draw of 20000 units with 2 here shows 40000, and RewardChip(3) then grants
  // 120000.
  for (SkinChipRewardEntry& entry : rewards) entry.rewardChipCount *= mul;
  Show(std::move(rewards), showAppearEffect);
}

void SkinRewardWidget::Show(std::vector<SkinChipRewardEntry> rewards, bool showAppearEffect) {
  if (_isInit) return;
  _isInit = true;
  _rewards = std::move(rewards);
  skinCount = static_cast<int>(_rewards.size());
  if (ui::Controller* c = GetController("reward_count"))
    c->SetSelectedPage(SkinRewardCards::PageFor(_rewards.size(), true));
  _carItems.clear();
  const std::vector<ui::Component*> filled = SkinRewardCards::Fill(this, _rewards, 0);
  for (std::size_t i = 0; i < filled.size(); ++i) {
    _carItems.emplace_back(filled[i]);
    // The first card starts at 0 and each later one a step after the one before it.
    if (showAppearEffect) SkinRewardCards::Appear(filled[i], static_cast<float>(i) * SkinRewardCards::kAppearStep);
  }
}

std::vector<ui::Component*> SkinRewardWidget::cards() const {
  std::vector<ui::Component*> out;
  for (const auto& ref : _carItems) {
    if (ui::Component* c = ref.get()) out.push_back(c);
  }
  return out;
}

// Grants the stored entries once, however often it is called. The chips are added before any card
// flies, so the grant does not depend on the animation finishing or on the widget surviving it.
void SkinRewardWidget::RewardChip(int mul) {
  if (_isRewarded) return;
  _isRewarded = true;
  SkinChipPresenter& chips = Chips();
  if (_isNewGuide) chips.set_finishNewGuideReward(true);
  for (const SkinChipRewardEntry& entry : _rewards) {
    chips.AddRewardChipCount(entry.gameType, entry.showEntry.skinChipId, entry.rewardChipCount * mul,
                             SkinFromId::game_fullAd);
  }
  for (ui::Component* card : cards()) {
    // Each arriving card asks for the widget's removal; the Ref turns later arrivals into no-ops
    // once the widget is gone.
    SkinRewardCards::FlyAway(card, SkinChipInitMgr::BtnSkinChip(), [self = ui::Ref<ui::Component>(this)] {
      if (ui::Component* widget = self.get()) tw::RunTween(widget, tw::RemoveSelf(0.f));
    });
  }
}

void SkinRewardGroupV5::Init(bool showAppearEffect) {
  if (_isInit) return;
  _isInit = true;
  auto* card = dynamic_cast<ui::Component*>(GetChild("card"));
  _cardItem = card;
  // Whole chips, not units: the label below multiplies by kUnitsPerChip, so 3 chips are passed on
  // as 30000. The value is taken before the card check, so RewardChip has it even when the card is
  // absent.
  _rewardVal = Chips().RewardChipCountV5();
  if (card == nullptr) return;
  if (ui::Object* label = card->GetChild("chipCount")) {
    label->SetText(SkinUtil::ToValueString(_rewardVal * SkinChipPresenter::kUnitsPerChip));
  }
  if (showAppearEffect) SkinRewardCards::Appear(card, SkinRewardCards::kAppearStep);
}

void SkinRewardGroupV5::RewardChip() {
  if (_isRewarded) return;
  _isRewarded = true;
  Chips().AddRewardChipCountV5(_rewardVal);
  SkinRewardCards::FlyAway(_cardItem.get(), SkinChipInitMgr::BtnSkinChip(), [self = ui::Ref<ui::Component>(this)] {
    if (ui::Component* widget = self.get()) tw::RunTween(widget, tw::RemoveSelf(0.f));
  });
}

// [SECTION] Dialogs

const Configure::Ad::SdkIdentify& SkinChipRewardDialog::videoId() { return XRedeemConfigAdapter::skinChipVideoId(); }
const Configure::Ad::SdkIdentify& SkinChipRewardDialog::fullId() { return XRedeemConfigAdapter::skinChipFullId(); }

void SkinChipRewardDialog::InitData(const Orvane::Args& args) {
  const SkinChipRewardInfo info = TryGetArgs<SkinChipRewardInfo>(args, 0, SkinChipRewardInfo{});
  _fromId = info.fromId;
  _oneGameType = info.gameType;
  _oneRewardCount = info.rewardCount;
  _isNewGuide = info.isNewGuide;
  _showEntry = info.showEntry;
  _endNode = info.endNode;
}

void SkinChipRewardDialog::OnInit() { SetContentWith(SkinRewardCards::kPackage, "皮肤碎片-奖励页面", FixMode::Center); }

// Sources other than the shop video are always free. The shop video is free only while its ad slot
// has free uses left, so the answer can change once a use is counted; it is asked again at each
// call, not stored.
bool SkinChipRewardDialog::allowFree() const {
  if (_fromId != SkinFromId::skinShop_video) return true;
  return AdSdkPresenter::Instance().GetValidAdCountResult(videoId()).validFreeCount > 0;
}

// Follows the same rule as Fill's override, so the granted count matches the card. The override
// applies per entry: 50000 with three entries grants 50000 for each, not a share of it.
std::int64_t SkinChipRewardDialog::CountOf(const SkinChipRewardEntry& entry) const {
  return _oneRewardCount > 0 ? _oneRewardCount : entry.rewardChipCount;
}

void SkinChipRewardDialog::OnEnter() {
  ui::Component* content = contentPane();
  _btnFree = content->GetChild("m_btnFree");
  _btnVideo = content->GetChild("m_btnVideo");
  _noThanks = content->GetChild("noThanks");
  if (ui::Object* no = _noThanks.get()) no->SetVisible(false);
  SkinChipPresenter& chips = Chips();
  // Until the newbie reward is done, an entry from outside the shop is treated as the newbie one
  // even if the caller did not ask for it.
  if (_fromId != SkinFromId::skinShop_video && !chips.finishNewGuideReward()) _isNewGuide = true;

  std::vector<SkinChipRewardEntry> rewards;
  if (_fromId == SkinFromId::skinShop_video) {
    // When the draw gives nothing the list stays empty: the dialog opens without cards, and a
    // claim grants no chips but still closes it.
    if (std::optional<SkinChipRewardEntry> one =
            chips.GetSingleRewardChip(_showEntry.gameType, _showEntry.skinChipId)) {
      rewards.push_back(*one);
    }
  } else {
    rewards = _isNewGuide ? chips.GetNewbieRewardList() : chips.GetRandomChipList(-1);
  }
  ShowRewards(std::move(rewards));

  const bool free = allowFree();
  if (ui::Controller* c = content->GetController("free_state")) c->SetSelectedPage(free ? "free" : "ad");
  if (ui::Controller* c = content->GetController("tab_title")) {
    c->SetSelectedPage(_fromId == SkinFromId::skinShop_video ? "more" : "reward");
  }
  if (!free) PreShow(videoId());
  ShowButtons();

  // The listener also hears of ads from other slots, so the name is compared before claiming. The
  // callback captures this dialog, which is why OnExit must remove it.
  AdSdkPresenter::Instance().listener().OnVideoAdReward(this, [this](const Configure::Ad::SdkIdentify& adkey) {
    if (adkey.Name == videoId().Name) Claim();
  });
  sdk::SdkTrack::Track512Commit("stage_show");
}

void SkinChipRewardDialog::ShowRewards(std::vector<SkinChipRewardEntry> rewards) {
  ui::Component* content = contentPane();
  _randomChipList = std::move(rewards);
  _chipItemList.clear();
  if (content == nullptr) return;
  // Not clamped: a batch larger than the authored pages keeps the page it had, with the
  // controller's warning.
  if (ui::Controller* c = content->GetController("reward_count")) {
    c->SetSelectedPage(SkinRewardCards::PageFor(_randomChipList.size(), false));
  }
  const std::vector<ui::Component*> filled = SkinRewardCards::Fill(content, _randomChipList, _oneRewardCount);
  for (std::size_t i = 0; i < filled.size(); ++i) {
    _chipItemList.emplace_back(filled[i]);
    SkinRewardCards::Appear(filled[i], static_cast<float>(i) * SkinRewardCards::kAppearStep);
  }
  if (_fromId == SkinFromId::skinShop_video && _oneGameType != RedeemGameType::Error) {
    for (const SkinChipRewardEntry& entry : _randomChipList) {
      SkinChipEventTrack::ShowSkinReward(entry.gameType, entry.showEntry.skinChipId);
    }
  }
}

void SkinChipRewardDialog::ShowButtons() {
  // Buttons wait one step per drawn entry: with three entries the cards start at 0, 1 and 2 steps
  // and the buttons at 3.
  const float delay = static_cast<float>(_randomChipList.size()) * SkinRewardCards::kAppearStep;
  FadeIn(_btnFree.get(), delay);
  FadeIn(_btnVideo.get(), delay);
  ui::Object* no = _noThanks.get();
  if (no == nullptr) return;
  no->SetTouchable(false);
  // For a free claim the refusal button keeps the hidden state OnEnter gave it, leaving the free
  // button as the way on.
  if (allowFree()) return;
  // The wait covers the buttons' whole pop, kButtonPop plus the 0.1 s settle. The refusal button
  // then becomes visible at zero alpha and, after kNoThanksWait more, touchable as it fades in.
  After(no, delay + kButtonPop + 0.1f, [ref = ui::Ref<ui::Object>(no)] {
    ui::Object* n = ref.get();
    if (n == nullptr) return;
    n->SetVisible(true);
    n->SetAlpha(0.f);
    After(n, kNoThanksWait, [ref] {
      ui::Object* later = ref.get();
      if (later == nullptr) return;
      later->SetTouchable(true);
      later->TweenFade(1.f, 0.2f);
    });
  });
}

void SkinChipRewardDialog::InitTouchListener() {
  AddButtonClick("m_btnFree", [this] {
    // A free video claim uses one of the slot's free uses of the day, so the free uses run
    // out as the slot's configuration says.
    if (!_isRewarded && _fromId == SkinFromId::skinShop_video && allowFree()) {
      // Counted before Claim sets the rewarded flag, and skipped once that flag is set, so
      // repeated taps use up one free use at most.
      AdSdkPresenter::Instance().AddCount(videoId(), AdSdkPresenter::UsedType::FREE, 1);
    }
    Claim();
  });
  // Only asks for the ad; the claim follows from the reward listener set in OnEnter, so an ad that
  // reports no reward grants nothing.
  AddButtonClick("m_btnVideo", [] { AdSdkPresenter::Instance().CheckShowReward(videoId()); });
  AddButtonClick("noThanks", [this] { Close(); });
}

// Reached from both the free button and the ad reward; the flag lets only the first through. Chips
// are granted and the newbie reward marked before the visual steps, which end with the dialog
// closing 0.2 s later.
void SkinChipRewardDialog::Claim() {
  if (_isRewarded) return;
  _isRewarded = true;
  SkinChipPresenter& chips = Chips();
  // A video claim starts the skin's cooldown on the device clock.
  for (const SkinChipRewardEntry& entry : _randomChipList) {
    chips.AddRewardChipCount(entry.gameType, entry.showEntry.skinChipId, CountOf(entry), _fromId);
  }
  if (_isNewGuide) chips.set_finishNewGuideReward(true);
  if (ui::Graph* layer = modalLayer()) layer->SetAlpha(0.f);
  ui::Object* target = _endNode.get();
  for (const auto& ref : _chipItemList) SkinRewardCards::FlyAway(ref.get(), target, nullptr);
  for (ui::Object* button : {_btnFree.get(), _btnVideo.get(), _noThanks.get()}) {
    if (button != nullptr) button->TweenFade(0.f, 0.2f);
  }
  FlashButton();
  if (ui::Component* content = contentPane()) {
    if (ui::Object* glow = content->GetChild("n19")) glow->SetVisible(false);
  }
  After(this, 0.2f, [this] { Close(); });
}

void SkinChipRewardDialog::OnExit() {
  AdSdkPresenter::Instance().listener().Remove(this);
  sdk::SdkTrack::Track512Commit("stage_show_close");
}

void SkinChipRewardDialogV5::InitData(const Orvane::Args& args) {
  // A count of 0 or less means none was given, and count() then asks the presenter.
  _oneRewardCount = args.empty() ? -1 : TryGetArgs<std::int64_t>(args, 0, -1);
}

void SkinChipRewardDialogV5::OnInit() {
  SetContentWith(XRedeemHelper::redeemPkgV5, "皮肤碎片-奖励页面", FixMode::Full);
}

std::int64_t SkinChipRewardDialogV5::count() const {
  return _oneRewardCount > 0 ? _oneRewardCount : Chips().RewardChipCountV5();
}

void SkinChipRewardDialogV5::OnEnter() {
  ui::Component* content = contentPane();
  _btnFree = content->GetChild("m_btnFree");
  auto* card = dynamic_cast<ui::Component*>(content->GetChild("card"));
  _cardItem = card;
  if (card != nullptr) {
    if (ui::Object* label = card->GetChild("chipCount")) {
      label->SetText(SkinUtil::ToValueString(count() * SkinChipPresenter::kUnitsPerChip));
    }
    SkinRewardCards::Appear(card, SkinRewardCards::kAppearStep);
  }
  FadeIn(_btnFree.get(), SkinRewardCards::kAppearStep);
}

void SkinChipRewardDialogV5::InitTouchListener() {
  AddButtonClick("m_btnFree", [this] { Claim(); });
}

void SkinChipRewardDialogV5::Claim() {
  if (_isRewarded) return;
  _isRewarded = true;
  Chips().AddRewardChipCountV5(count());
  if (ui::Graph* layer = modalLayer()) layer->SetAlpha(0.f);
  SkinRewardCards::FlyAway(_cardItem.get(), _endNode.get(), nullptr);
  if (ui::Object* button = _btnFree.get()) button->TweenFade(0.f, 0.2f);
  After(this, 0.2f, [this] { Close(); });
}

void SkinChipRewardDialogV5::OnExit() {
  // Runs on each exit, whether or not the reward was claimed.
  AdSdkPresenter::Instance().CheckShowFull(SkinChipRewardDialog::fullId());
  // The guide asks that no dialog be open: it looks once this one is gone.
  Orvane::SPlayer::timer().SetTimer(
      0.f, [] { SkinChipInitMgr::CheckSkinChipGuide(); }, "SkinChipGuideCheck", 1);
}

// [SECTION] Start

namespace {

// Turns a failed creation into a logged nullptr, so the makers below skip Init and hand null to
// their caller, which must check for it.
template <class T>
T* Make(const char* url) {
  try {
    return ui::Package::CreateObjectFromURL<T>(url);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("SkinChip: the reward widget ") + url + " cannot be made: " + e.what());
    return nullptr;
  }
}

}  // namespace

// The reward is drawn here, with `mul` already applied, but not granted: that waits for RewardChip
// on the returned widget.
SkinRewardGroup* SkinRewardWidgets::MakeGroup(int mul) {
  SkinRewardGroup* group = Make<SkinRewardGroup>(SkinRewardGroup::kUrl);
  if (group != nullptr) group->Init(true, mul);
  return group;
}

SkinRewardSingle* SkinRewardWidgets::MakeSingle(int mul) {
  SkinRewardSingle* single = Make<SkinRewardSingle>(SkinRewardSingle::kUrl);
  if (single != nullptr) single->Init(true, mul);
  return single;
}

SkinRewardGroupV5* SkinRewardWidgets::MakeGroupV5() {
  SkinRewardGroupV5* group = Make<SkinRewardGroupV5>(SkinRewardGroupV5::kUrl);
  if (group != nullptr) group->Init(true);
  return group;
}

// Fills only hooks that are still empty, so calling it again changes nothing. Install a
// replacement before this runs, or assign over the hook afterwards.
void SkinRewardWidgets::InstallSeams() {
  // A stand-in a test put in place first stays.
  if (!XRedeemSkinSeams::GetSkinRewardGroup.get()) {
    XRedeemSkinSeams::GetSkinRewardGroup = std::function<ui::Object*(int)>([](int mul) { return MakeGroup(mul); });
  }
  if (!XRedeemSkinSeams::GetSkinRewardSingle.get()) {
    XRedeemSkinSeams::GetSkinRewardSingle = std::function<ui::Object*(int)>([](int mul) { return MakeSingle(mul); });
  }
  if (!SkinChipTestOps::OpenRewardDialogV5.get()) {
    SkinChipTestOps::OpenRewardDialogV5 = std::function<void()>([] { SkinChipRewardDialogV5::OpenDialog(); });
  }
  if (!SkinChipTestOps::SetRewardChipProgressAll.get()) {
    SkinChipTestOps::SetRewardChipProgressAll =
        std::function<void(double)>([](double p) { Chips().test_SetRewardChipProgressAll(p); });
  }
  if (!SkinChipTestOps::ClearData.get()) {
    SkinChipTestOps::ClearData = std::function<void()>([] { Chips().test_ClearData(); });
  }
  if (!SkinChipTestOps::AllCoolingTime.get()) {
    SkinChipTestOps::AllCoolingTime = std::function<void(int)>([](int s) { Chips().test_allCoolingTime(s); });
  }
}
