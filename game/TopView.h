#pragma once

// The main scene's top bar: level number and question text, the gold and diamond balances
// (each also a way into the redeem home), the redeem entry, the hint, settings and skip buttons, and the nudge toward the hint button when a level
// takes long. Its subscriptions
// are keyed by the bar (the language one by the question text, the video one by the skip
// slot) and removed when the bar is disposed.

#include <cstdint>

#include "economy/RewardItemType.h"
#include "framework/Session.h"
#include "ui/Component.h"
#include "ui/Ref.h"
#include "ui/Text.h"
#include "ui/Widgets.h"

namespace Configure::Ad {
class SdkIdentify;
}

class TopView : public ui::Component {
 public:
  static constexpr const char* kUrl = "ui://Main/TopView";
  // The global timer that drives the hint nudge.
  static constexpr const char* kTipAnimTimer = "CheckBtnTipAnim";
  // Seconds on a level before the nudge starts, and seconds between nudges.
  static constexpr int kTipAnimDelay = 20;
  static constexpr int kTipAnimInterval = 3;

  // Click codes tracked under "c_index".
  static constexpr int kClickSetting = 1;
  static constexpr int kClickGold = 2;
  static constexpr int kClickDiamond = 3;
  static constexpr int kClickTip = 16;
  static constexpr int kClickSkip = 17;

  // The rewarded slot whose reward skips the level.
  static const Configure::Ad::SdkIdentify& jiVideo();

  ui::Ref<ui::TextField> text_Level;
  ui::Ref<ui::TextField> text_Question;
  ui::Ref<ui::Button> btn_Tip;
  ui::Ref<ui::Button> btn_Setting;
  ui::Ref<ui::Button> btn_Skip;
  ui::Ref<ui::Component> levelCom;
  ui::Ref<ui::Button> btn_Gold;
  ui::Ref<ui::Button> btn_Diamond;
  // The redeem module's entry and the skin-chip button (absent while the bar has none); the
  // redeem module wires both (XRedeemHelper::Init).
  ui::Ref<ui::Button> btn_Redeem;
  ui::Ref<ui::Button> btn_Skin;
  // The balances' icons (where flying coins land) and their counters; the counter animation
  // (RewardRefreshConfig) is the one writer of the counters.
  ui::Ref<ui::Object> ico_Gold;
  ui::Ref<ui::Object> ico_Diamond;
  ui::Ref<ui::TextField> text_Gold;
  ui::Ref<ui::TextField> text_Diamond;
  // The badge collection's button, and where its completion notices appear (the child
  // "BadgeTipPoint", kept when the bar is built).
  ui::Ref<ui::Button> btn_Badge;
  // The blind box's progress control (absent while the bar has none); the blind box wires it.
  ui::Ref<ui::Component> blindCom;
  static inline Orvane::SessionValue<ui::Vec2> badgeViewPos;
  float levelHoldTime = 0.f;
  float tipAnimTime = 0.f;

  void Init();
  void UpdateLevel();
  void UpdateBtnTip();
  void UpdateVersion();
  void CheckBtnTipAnim();
  // Skips with a free skip when one is left, else offers the skip video.
  void OnSkipClick();
  // Shows the badge button while badges are open (also after every A/B update).
  void UpdateBadge();
  // Removes the subscriptions this bar holds.
  void RemoveListeners();

 protected:
  void DisposeContent() override;

 private:
  void UpdateSkipState();
  void UpdateOpenMoney();
  // The named controller of a child component (or of the bar for an empty name); a missing
  // one is an asset fault that only leaves that state unshown.
  void SetPage(ui::Component* com, const char* controller, const char* page);
};
