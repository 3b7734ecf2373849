#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "sdk/ShareMgr.h"
#include "ui/Component.h"
#include "ui/Ref.h"
#include "ui/Text.h"

namespace Share {

// A ready-made share button for a screen: shown while the SDK's share switch is open, with
// the share balance as a cash amount on its label, an icon animation on request and a
// burst of icons flying into it when a share reward arrives.
class ShareManager : public engine::Behaviour {
 public:
  // `com` is the button (children "tvCoin", controller "anim" with pages "open" and
  // "close"); `showIconName` the package address of the icon the reward effect flies.
  void InitShare(ui::Component* com, std::string showIconName);
  void UpdateShareUi();
  void OnShareCallback(sdk::bridge::ShareType shareType, int32_t rewardType, double rewardVal, int32_t animType,
                       bool fissionSwitchOpen, bool crossSwitchOpen, double withdrawBalance);
  void ShowFissionRewardEffect(ui::Object* targetIcon);
  void OnDestroy() override;

  bool _fissionSwitchOpen = false;
  double _withdrawBalance = 0.0;
  ui::Ref<ui::Component> _shareButton;
  ui::Ref<ui::TextField> _shareLabel;
  std::string _showIconName;

 private:
  void SetAnimPage(const char* page);
  sdk::bridge::interf::ShareListener _listener;
};

}  // namespace Share
