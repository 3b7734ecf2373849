/*
 * Shows the reward of a solved level, pays it on claim and decides what follows the closing.
 * InitData takes the arguments, OnEnter fills the labels and lines up the shown items, and Claim
 * pays, clears the pending reward and closes. OnExit then offers either the rating prompt or an
 * interstitial, starts the key's flight and runs the follow-up last. CountChest is reached from
 * both Claim and OnExit and guards itself, so a closing without a claim still counts the chest.
 */
#include "game/Dialog_LevelReward.h"

#include <algorithm>
#include <array>

#include "economy/EvaluatePresenter.h"
#include "economy/RewardPresenter.h"
#include "framework/SAudioManager.h"
#include "game/EvaluateDialog.h"
#include "game/GameConst.h"
#include "game/GamePresenter.h"
#include "game/LevelPresenter.h"
#include "game/PendingLevelReward.h"
#include "redeem/XRedeemHelper.h"
#include "redeem_side/ScrapeHelper.h"
#include "redeem_side/SkinRewardWidgets.h"
#include "sdk/AdSdkIdentify.h"
#include "sdk/AdSdkPresenter.h"
#include "sdk/Track.h"
#include "ui/Controller.h"

void Dialog_LevelReward::InitData(const Orvane::Args& args) {
  _info = TryGetArgs<LevelRewardInfo>(args, 0, LevelRewardInfo{});
  _followUp = args.size() > 1 ? TryGetArgs<FollowUp>(args, 1, FollowUp{}) : FollowUp{};
  // The level on screen is asked only when the third argument is absent. A caller whose level may
  // already have changed has to pass the flag itself.
  _isPrize = args.size() > 2 ? TryGetArgs<bool>(args, 2, false) : LevelPresenter::Instance().isPrizeLevel();
  _claimed = false;
  _ratingEnterType = 0;
}

void Dialog_LevelReward::OnInit() { SetContentWith("Main", "弹窗_结算奖励", FixMode::Center); }

int Dialog_LevelReward::shownKinds() const {
  return (_info.goldReward > 0 ? 1 : 0) + (_info.diamondReward > 0 ? 1 : 0) + (_info.hasKey ? 1 : 0) +
         (_info.hasSkin ? 1 : 0);
}

void Dialog_LevelReward::OnEnter() {
  auto& wallet = Reward::RewardPresenter::Instance();
  ui::Component* content = contentPane();
  if (content == nullptr) return;
  ui::Object* gold = content->GetChild("GoldLabel");
  ui::Object* diamond = content->GetChild("DiamondLabel");
  ui::Object* key = content->GetChild("KeyLabel");
  if (gold != nullptr) gold->SetText("+" + wallet.ToString(RewardItemType::Gold, _info.goldAmount()));
  if (diamond != nullptr) diamond->SetText("+" + wallet.ToString(RewardItemType::Diamond, _info.diamondAmount()));
  if (key != nullptr) key->SetText("+1");
  // The page index is the number of kinds less one: gold and a key make 2 kinds and page 1. The
  // max keeps an empty reward on page 0 instead of -1.
  if (ui::Controller* c = content->GetController("rewardType")) c->SetSelectedIndex(std::max(0, shownKinds() - 1));

  // Shown items take the slots in order: gold, diamonds, key.
  const std::array<const char*, 4> slots = {"One", "Two", "Three", "Four"};
  // Index of the next free slot. A hidden item uses none, so the row has no gaps: with gold and a
  // key but no diamonds, gold takes One, the key Two and a skin card Three.
  size_t next = 0;
  auto place = [&](ui::Object* item, bool shown) {
    if (item == nullptr) return;
    item->SetVisible(shown);
    if (!shown || next >= slots.size()) return;
    if (ui::Object* slot = content->GetChild(slots[next++])) item->SetXY(slot->x(), slot->y());
  };
  place(gold, _info.goldReward != 0);
  place(diamond, _info.diamondReward != 0);
  place(key, _info.hasKey);
  // The three items above use at most three slots, so one is always left for the card. It must
  // stay after them, since it reads the slot they left free.
  if (_info.hasSkin) PlaceSkinCard(content, next < slots.size() ? content->GetChild(slots[next]) : nullptr);

  sdk::SdkTrack::Track512Commit("stage_show");
  SAudioManager::PlayUISound(GameConst::SOUND_Prize);
  if (ui::Controller* c = content->GetController("IsPrize")) {
    c->SetSelectedPage(_isPrize ? "true" : "false");
  }
}

void Dialog_LevelReward::InitTouchListener() {
  AddButtonClick(
      "btnClaim", [this] { Claim(); }, 1.f);
}

void Dialog_LevelReward::Claim() {
  // A claim pays once, however often the button is reached before the dialog is gone.
  if (_claimed) return;
  // Set before anything is paid, so a second call stops at the test above. OnExit also reads it to
  // tell a claimed key from one that was only shown.
  _claimed = true;
  auto& wallet = Reward::RewardPresenter::Instance();
  if (_info.goldAmount() > 0) wallet.Add(RewardItemType::Gold, _info.goldAmount(), 1);
  if (_info.diamondAmount() > 0) wallet.Add(RewardItemType::Diamond, _info.diamondAmount(), 1);
  // The chips are paid through the card made on entering. Without a card the cast gives null and
  // the step is skipped.
  if (auto* card = dynamic_cast<SkinRewardWidget*>(_skinCard.get())) card->RewardChip(1);
  // Only grants the key. Its flight waits for OnExit.
  if (_info.hasKey) ScrapeHelper::GrantLevelKey();
  // Paid, the chest counted and no longer waiting, in one frame: a restart neither pays
  // twice nor loses any of it.
  CountChest();
  PendingLevelReward::Clear();
  Close();
}

// The card is centred by its pivot, so half a row is added to the slot's corner: the fallback
// corner 120, 660 puts the centre at 450, 710.
void Dialog_LevelReward::PlaceSkinCard(ui::Component* content, ui::Object* slot) {
  ui::Object* card = XRedeemHelper::GetSkinRewardSingle(1);
  _skinCard = card;
  if (card == nullptr) return;
  content->AddChild(card);
  // Centred on the row a reward line would take at the slot.
  card->SetPivot(0.5f, 0.5f, true);
  const float x = slot != nullptr ? slot->x() : 120.f;
  const float y = slot != nullptr ? slot->y() : 660.f;
  card->SetXY(x + kRowWidth / 2.f, y + kRowHeight / 2.f);
}

void Dialog_LevelReward::CountChest() {
  // Claim closes the dialog and OnExit calls this again, so the flag keeps one chest from counting
  // twice. Levels that are not prize levels leave the count and the rating prompt alone.
  if (!_isPrize || _chestCounted) return;
  _chestCounted = true;
  GamePresenter& game = GamePresenter::Instance();
  const int chests = game.ChestCnt() + 1;
  game.SetChestCnt(chests);
  // The rating prompt is offered after the first and the third chest only.
  if ((chests == 1 || chests == 3) && EvaluateMgr::AllowShowEvaluate()) _ratingEnterType = chests == 1 ? 1 : 2;
}

void Dialog_LevelReward::OnExit() {
  sdk::SdkTrack::Track512Commit("stage_show_close");
  // Must come before the test below, because a closing without a claim gets its _ratingEnterType
  // only here.
  CountChest();
  // A closing that offers the rating prompt shows no interstitial.
  if (_ratingEnterType != 0) {
    // The argument is copied because the waiting entry may run once this dialog is gone; the
    // lambda must not capture this.
    const int enterType = _ratingEnterType;
    Orvane::SDialogManager::instance().AddDialogToWaitList(
        [enterType] { Dialogs::EvaluateDialog::OpenDialogWith(enterType); });
  } else {
    GameSdk::AdSdkPresenter::Instance().CheckShowFull(Configure::Ad::SdkIdentify::fl_1);
  }
  // An unclaimed key was never granted, so nothing flies for it.
  if (_info.hasKey && _claimed) {
    ScrapeHelper::FlyLevelKey(contentPane() != nullptr ? contentPane()->GetChild("KeyLabel") : nullptr);
  }
  // Runs last because it may load the next level, while the steps above still work with this
  // dialog's content.
  if (_followUp) _followUp();
}
