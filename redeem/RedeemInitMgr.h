#pragma once

// The redeem button of the top bar and the guide check that leads a new player through the
// game choice, the account name, the new-player gift and the guides. The button and its end
// node are kept for the guides that point at them; the check runs on a repeating timer until
// every guide is finished, and again whenever a dialog of the walk-through closes.
//
// The decision of one check is a pure function (DecideGuide) so that its table can be tested
// without screens; CheckXRedeemGuide reads the state, decides and carries the answer out.

#include <string>

#include "framework/Session.h"
#include "game/RedeemGameType.h"
#include "redeem/XRedeemGuideId.h"
#include "ui/Ref.h"

namespace ui {
class Object;
}
namespace Orvane {
class SDialog;
}

// What one guide check does.
enum class GuideAction {
  Stop,            // nothing now (money mode off, a dialog open, or the step is not this check's)
  Forbidden,       // the adapter forbids the guide: lift the touch block
  Finished,        // every guide done: remove the timer and lift the touch block
  RaiseV5Counter,  // layout 5 past its scripted steps: count one more
  OpenGuideV5,     // layout 5: the scripted guide at the stored step
  OpenSelectGame,  // no game chosen: the layout's game choice
  OpenGuide,       // the redeem guide at step 1001
  OpenGiftDialog,  // layouts 1, 2 and 4: the new-player gift
};

struct GuideState {
  int layout = 6;
  int guideId = 0;
  bool giftReceived = false;
  bool hasGame = false;
  bool anyDialog = false;
  bool money = true;
  bool allowGuide = true;  // the adapter's AllowShowXRedeemGuide
  bool guideV5Open = false;
};

struct GuideDecision {
  GuideAction action = GuideAction::Stop;
  int guideId = 0;          // the step to open (OpenGuide, OpenGuideV5)
  bool blockTouch = false;  // block touches for 0.3 s first (a first step taken from 0)
  bool operator==(const GuideDecision&) const = default;
};

// The screens each layout opens; layout 4 and any unknown number take layout 1's.
struct RedeemLayoutScreens {
  void (*openHome)() = nullptr;
  int skinLayout = 1;  // the layout whose skin-chip page opens
  Orvane::SDialog* (*openSelectGame)() = nullptr;
  const char* selectGameDialog = "";
};

class RedeemInitMgr {
 public:
  static constexpr const char* redeemPkgV1 = "XRedeemV1";
  static constexpr const char* gameIconLabelUrl = "ui://XCommon/gameIcon";
  static constexpr const char* kGuideTimer = "CheckXRedeemGuide";
  static constexpr const char* kOwnerKey = "RedeemInitMgr";
  static constexpr float kGuideInterval = 0.5f;

  // The top bar's redeem button and the node redeem rewards fly to.
  static inline Orvane::SessionValue<ui::Ref<ui::Object>> BtnRedeem;
  static inline Orvane::SessionValue<ui::Ref<ui::Object>> EndNode;

  // Wires the button (click, visibility, red dot), starts the guide timer and runs one check.
  static void InitRedeem(ui::Object* btn, ui::Object* endNode);

  static bool isFinishAllGuide();
  static bool isFinishRedeemGuide();
  static bool isFinishRedeemGuide(int layout, int guideId, bool giftReceived);
  static GuideDecision DecideGuide(const GuideState& s);
  static void CheckXRedeemGuide();

  static RedeemLayoutScreens ScreensFor(int layout);
  // The game choice of the current layout (layout 6 is given the main game when one is
  // chosen); the opened dialog.
  static Orvane::SDialog* OpenSelectGameDialog();

  static void RefreshButton();
  static void RefreshRedDot();
  static void StartGuideTimer();

  static std::string GetGameIcon(RedeemGameType game);
  static std::string GetGameIconV6(RedeemGameType game);
  static std::string GetChooseGameIconV6(RedeemGameType game);
  static std::string GetGameTopIcon(RedeemGameType game);
  static std::string GetSkinBannerIcon(RedeemGameType game);
  // Points a loader at the icon label and the label at the game's icon.
  static void ShowGameIcon(ui::Object* loader, RedeemGameType game);
};
