#pragma once

// The adapter through which the redeem module asks the game what it cannot know itself:
// whether the guide may show, the progress toward the level task and the keys, how near the
// balances are to their collect targets, the reward coefficients and the icon of each collect
// kind. `XRedeemConfigAdapterBase` is the module's default; `XRedeemConfigAdapter` ties it to
// this game's wallet, coefficients and levels. Readers reach it only through
// `XRedeemHelper::configAdapter()`.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Session.h"
#include "game/RedeemGameType.h"
#include "redeem/RedeemConfig.h"
#include "sdk/AdSdkIdentify.h"

class XRedeemConfigAdapterBase {
 public:
  XRedeemConfigAdapterBase() = default;
  virtual ~XRedeemConfigAdapterBase() = default;
  XRedeemConfigAdapterBase(const XRedeemConfigAdapterBase&) = delete;
  XRedeemConfigAdapterBase& operator=(const XRedeemConfigAdapterBase&) = delete;

  virtual bool AllowShowXRedeemGuide() { return true; }
  virtual std::int64_t TaskTargetCurrentValue() { return -1; }
  virtual int TaskTarget();
  virtual std::string taskProgressStr();
  virtual std::int64_t KeyTargetCurrentValue();
  virtual int KeyTarget();
  virtual float taskIconScale() { return 1.5f; }
  // Progress toward the collect targets, in basis points.
  virtual double goldProgress();
  virtual double diamondProgress();
  virtual double diamondRewardCoef() { return 0.000001; }
  virtual double goldRewardCoef() { return 0.000001; }
  virtual void CheckGameGuide() {}
  virtual std::string GetRewardTypeIcon(GameOutType outType);
};

// This game's adapter: the wallet's collect ratios, the reward coefficients and the level count.
class XRedeemConfigAdapter : public XRedeemConfigAdapterBase {
 public:
  std::int64_t TaskTargetCurrentValue() override;
  double goldProgress() override;
  double diamondProgress() override;
  double diamondRewardCoef() override;
  double goldRewardCoef() override;
  std::string GetRewardTypeIcon(GameOutType outType) override;

  // The skin-chip reward dialogs' slots: a rewarded video, and an interstitial behind a count,
  // a first-chances and a time filter. Held per session (their filters count in the session's
  // preferences).
  static const Configure::Ad::SdkIdentify& skinChipVideoId();
  static const Configure::Ad::SdkIdentify& skinChipFullId();
  static void Track_ClickRedeem();    // ("c_index", 4)
  static void Track_ClickSkinChip();  // ("c_index", 5)
};

namespace ui {
class Object;
}

using XRedeemConfigAdapterFactory = std::function<std::unique_ptr<XRedeemConfigAdapterBase>()>;

// The redeem module's facade: the module's package names, the adapter registry (here), and
// the entry (XRedeemHelper.cpp): the one start of the module with the top bar's buttons, the
// redeem homes and skin pages by layout, the currency icons, the skin-chip reward widgets and
// the double-payout checks.
class XRedeemHelper {
 public:
  static constexpr const char* Version = "XRdeem_2.0.0";
  static constexpr const char* commonPkg = "XCommon";
  static constexpr const char* skinPkg = "XSkinChipV1";
  static constexpr const char* redeemPkgV1 = "XRedeemV1";
  static constexpr const char* redeemPkgV2 = "XRedeemV2";
  static constexpr const char* redeemPkgV3 = "XRedeemV3";
  static constexpr const char* redeemPkgV5 = "XRedeemV5";
  static constexpr const char* redeemPkgV6 = "XRedeemV6";

  // Starts the module once a session (later calls do nothing): the UI preload, the redeem
  // button and the skin-chip button. The short form uses each button as its own end node.
  static void Init(ui::Object* redeemBtn, ui::Object* skinBtn);
  static void Init(ui::Object* redeemBtn, ui::Object* redeemEndNode, ui::Object* skinBtn, ui::Object* skinEndNode);
  static bool hasInit() { return _hasInit; }
  // The packages of the layout in use: XCommon, then the layout's own.
  static void PreloadUi();

  // Only while money mode is on: the home, or the skin-chip page, of the current layout.
  static void OpenRedeemDialog();
  static void OpenSkinDialog();

  static std::string GetGameCoinIcon(RedeemGameType game);
  static std::string GetGameCoinIconBig(RedeemGameType game);
  // The skin-chip reward widgets, started with the appear effect; nullptr while there is no
  // skin-chip module.
  static ui::Object* GetSkinRewardGroup(int mul);
  static ui::Object* GetSkinRewardSingle(int mul);
  static bool isSkinChipOff();

  // The configuration's redeemList holds a Double item.
  static bool CheckHaveDouble();
  // The diamonds cover the target of some Double item.
  static bool CheckDoubleState();
  // Opens the double-payout guide when nothing else is open and it is due.
  static void CheckShowDoubleGuide();

  // The adapter, chosen on the first read of a session: each registered factory is tried in
  // turn and the last adapter made is kept (a factory that throws is logged and skipped); with
  // none made, the module's base, with a warning. It stays for the rest of the session.
  static XRedeemConfigAdapterBase& configAdapter();

  // The game's adapters; `adapterTable` replaces the list for the session when set (tests).
  static const std::vector<XRedeemConfigAdapterFactory>& AdapterRegistry();
  static inline Orvane::SessionValue<const std::vector<XRedeemConfigAdapterFactory>*> adapterTable{nullptr};

  static constexpr const char* kNoAdapterWarning = "没有找到XRedeemConfigAdapter的子类，使用默认";

 private:
  static inline Orvane::SessionValue<bool> _hasInit{false};
};
