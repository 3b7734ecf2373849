#pragma once

// How drawn skin chips reach the player: the reward widgets other dialogs embed (a row of
// cards in the level reward, a group of cards in the task reward) and the stand-alone chip
// reward dialogs (the video claim of a skin page, the layout-5 universal chips). Each shows
// one card per drawn reward, appearing one after another, and on claim grants the chips
// through SkinChipPresenter and flies the cards to the main screen's skin-chip button.
//
// Index
//   [SECTION] Cards        filling and showing the "card_" children of a widget or dialog
//   [SECTION] Widgets      SkinRewardGroup, SkinRewardSingle, SkinRewardGroupV5
//   [SECTION] Dialogs      SkinChipRewardDialog, SkinChipRewardDialogV5
//   [SECTION] Start        the seams these fill, every session
//
// A batch may hold more entries than a component authors cards: the extra entries are
// granted but have no card, and nothing reads a missing child.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/SDialogManager.h"
#include "framework/tw.h"
#include "redeem/SkinRewardChips.h"
#include "redeem_side/SkinChipPresenter.h"
#include "ui/Component.h"
#include "ui/Ref.h"

namespace Configure::Ad {
class SdkIdentify;
}

// [SECTION] Cards

struct SkinRewardCards {
  static constexpr const char* kPackage = "XCommon";
  static constexpr const char* kDrawSound = "ui://XCommon/抽卡";
  static constexpr float kAppearStep = 0.3f;  // seconds between two cards appearing
  static constexpr float kFlyScale = 0.2f;

  // "reward_" + the number of entries; clamped to 1..3 for the widgets, as given for the
  // dialog (a batch of four asks the dialog for the page for four).
  static std::string PageFor(std::size_t entries, bool clamp);
  // Fills "card_1".. of `owner` with the entries, in order: the chip count (`countOverride`
  // when positive, else the entry's), the skin's picture and its level frame. An entry
  // without its card is skipped. Returns the cards filled, in the entries' order.
  static std::vector<ui::Component*> Fill(ui::Component* owner, const std::vector<SkinChipRewardEntry>& entries,
                                          std::int64_t countOverride);
  // Hides the card and shows it `delay` seconds later with its "come" transitions and the
  // draw sound.
  static void Appear(ui::Component* card, float delay);
  // Flies the card to `target` (the button's fly-to node when none); `onArrive` runs when it
  // lands. Without any target the card stays where it is and `onArrive` never runs.
  static void FlyAway(ui::Component* card, ui::Object* target, std::function<void()> onArrive);
};

// [SECTION] Widgets

// A row or group of cards drawn once in Init and granted once in RewardChip. While the
// newbie chip reward is not done the batch is the newbie list, and claiming it marks that
// reward done.
class SkinRewardWidget : public ui::Component, public SkinRewardChips {
 public:
  // Once per widget: draws the batch times `mul` and shows its cards.
  void Init(bool showAppearEffect, int mul);
  // Once per widget: grants every entry's count times `mul` and flies the cards away; the
  // widget removes itself when the first card lands.
  void RewardChip(int mul) override;
  int SkinCount() const override { return skinCount; }

  // Shows a batch drawn elsewhere in place of the draw (the first Init or Show wins).
  void Show(std::vector<SkinChipRewardEntry> rewards, bool showAppearEffect);

  int skinCount = 0;
  const std::vector<SkinChipRewardEntry>& rewards() const { return _rewards; }
  std::vector<ui::Component*> cards() const;
  bool isNewGuide() const { return _isNewGuide; }
  bool isRewarded() const { return _isRewarded; }

 protected:
  std::vector<SkinChipRewardEntry> _rewards;
  std::vector<ui::Ref<ui::Component>> _carItems;
  bool _isInit = false;
  bool _isRewarded = false;
  bool _isNewGuide = false;
};

class SkinRewardGroup : public SkinRewardWidget {
 public:
  static constexpr const char* kUrl = "ui://XCommon/皮肤碎片-奖励组";
};

// The compact row the level reward embeds.
class SkinRewardSingle : public SkinRewardWidget {
 public:
  static constexpr const char* kUrl = "ui://XCommon/皮肤碎片-单个";
};

// Layout 5: one card of whole universal chips.
class SkinRewardGroupV5 : public ui::Component {
 public:
  static constexpr const char* kUrl = "ui://XRedeemV5/皮肤碎片-奖励组";
  void Init(bool showAppearEffect);
  void RewardChip();
  std::int64_t rewardVal() const { return _rewardVal; }

 private:
  std::int64_t _rewardVal = 0;
  ui::Ref<ui::Component> _cardItem;
  bool _isInit = false;
  bool _isRewarded = false;
};

// [SECTION] Dialogs

// What a chip reward dialog is opened with.
struct SkinChipRewardInfo {
  RedeemGameType gameType = RedeemGameType::Error;
  SkinFromId fromId = SkinFromId::game_fullAd;
  int rewardCount = 0;  // positive: every card's count, units
  bool isNewGuide = false;
  SkinChipShowEntry showEntry;    // the claimed skin of a video claim
  ui::Object* endNode = nullptr;  // where the cards fly; none: the button's fly-to node
};

// The chip reward dialogs show themselves at once (no scale or fade) and take touches half a
// second later.
template <class T>
class SkinUIDialog : public Orvane::SDialogX<T> {
 protected:
  void DoShowAnimation() override {
    this->SetAlpha(1.f);
    this->SetScale(1.f, 1.f);
    if (ui::Component* content = this->contentPane()) {
      Orvane::tw::RunTween(content, Orvane::tw::Callback(0.5f, [this] { this->OnShowAnimationFinish(); }));
    } else {
      this->OnShowAnimationFinish();
    }
  }
  void OnInit() override {}
  void OnEnter() override {}
  void OnExit() override {}
  void InitTouchListener() override {}
};

// Opened with [SkinChipRewardInfo, 1]: the video claim of a skin page (one card of the
// claimed skin), or any other source's batch.
class SkinChipRewardDialog : public SkinUIDialog<SkinChipRewardDialog> {
 public:
  static constexpr float kButtonPop = 0.25f;
  static constexpr float kNoThanksWait = 2.f;

  // Whether the claim needs no video: every source but a skin page's video claim, and
  // that one while the video slot has free uses left today.
  bool allowFree() const;
  // Grants the batch once and flies the cards away; the dialog closes 0.2 s later.
  void Claim();
  // Shows a batch drawn elsewhere in place of the one drawn on entering.
  void ShowRewards(std::vector<SkinChipRewardEntry> rewards);

  const std::vector<SkinChipRewardEntry>& rewards() const { return _randomChipList; }
  std::size_t cardCount() const { return _chipItemList.size(); }
  bool isRewarded() const { return _isRewarded; }
  bool isNewGuide() const { return _isNewGuide; }

  static const Configure::Ad::SdkIdentify& videoId();
  static const Configure::Ad::SdkIdentify& fullId();

 protected:
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;

 private:
  std::int64_t CountOf(const SkinChipRewardEntry& entry) const;
  void ShowButtons();

  SkinChipShowEntry _showEntry;
  std::vector<SkinChipRewardEntry> _randomChipList;
  std::vector<ui::Ref<ui::Component>> _chipItemList;
  ui::Ref<ui::Object> _btnFree, _btnVideo, _noThanks;
  ui::Ref<ui::Object> _endNode;
  RedeemGameType _oneGameType = RedeemGameType::Error;
  std::int64_t _oneRewardCount = -1;
  SkinFromId _fromId = SkinFromId::game_fullAd;
  bool _isNewGuide = false;
  bool _isRewarded = false;
};

// Layout 5: opened with no argument (the configured universal chips), or with a count of
// whole universal chips.
class SkinChipRewardDialogV5 : public SkinUIDialog<SkinChipRewardDialogV5> {
 public:
  void Claim();
  std::int64_t count() const;
  bool isRewarded() const { return _isRewarded; }

 protected:
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;

 private:
  ui::Ref<ui::Component> _cardItem;
  ui::Ref<ui::Object> _btnFree;
  ui::Ref<ui::Object> _endNode;
  std::int64_t _oneRewardCount = -1;
  bool _isRewarded = false;
};

// [SECTION] Start

struct SkinRewardWidgets {
  // Fills the widget factories of the redeem facade and the redeem test panel's skin rows;
  // called from the skin-chip presenter's start, so every session has them.
  static void InstallSeams();
  // The factories: the widget made from its package address, started with its appear
  // effect; nullptr (logged) when the package cannot make it.
  static SkinRewardGroup* MakeGroup(int mul);
  static SkinRewardSingle* MakeSingle(int mul);
  static SkinRewardGroupV5* MakeGroupV5();
};
