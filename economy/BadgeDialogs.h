#pragma once

// The screens of the badge collection: the collection dialog with its badge items, the
// notice that slides out of the top bar when a badge completes, and the account dialogs that
// end the collection. Entering an account name only ends the collection: nothing is paid or
// queued, and the name is neither kept nor sent. Both account dialogs say so in texts of
// their own, in place of the redeem lines of the shared components.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "economy/BadgePresenter.h"
#include "framework/SDialogManager.h"
#include "framework/Session.h"
#include "game/RedeemGameType.h"
#include "redeem/XRedeemSubmitDialogs.h"
#include "ui/Component.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

namespace BadgeUi {

inline constexpr const char* kPackage = "Badge";
inline constexpr const char* kItemUrl = "ui://Badge/徽章";
inline constexpr const char* kTipUrl = "ui://Badge/徽章获取提示";

// Loads the package and binds the item and notice classes (the main scene calls it).
void Bind();

// The game the badge screens show: the first of the redeem module's game list, Error when
// the list is empty.
RedeemGameType ShownGame();
// The prize of the collection in the shown game's currency: badgePrice scaled by that game's
// entry of the redeem configuration's `scales`; none when `scales` has no entry for it.
std::optional<long long> PrizeAmount(RedeemGameType game);

// What the skin chips track when an account dialog succeeds; the chips are built apart and
// fill it in. Empty: nothing is tracked.
inline Orvane::SessionValue<std::function<void(RedeemGameType)>> TrackSuccess;

}  // namespace BadgeUi

// One badge of the collection dialog's list.
class BadgeView : public ui::Button {
 public:
  void Init(std::shared_ptr<BadgeEntry> entry);
  const BadgeEntry* entry() const { return _entry.get(); }
  // The toast a click shows for the badge's state.
  std::string ClickText() const;

 protected:
  void DisposeContent() override;

 private:
  void ApplyState();
  std::shared_ptr<BadgeEntry> _entry;
};

// The notice of a completed badge: slides out of the top bar, then flies to its badge button.
class BadgeTipView : public ui::Component {
 public:
  static constexpr float kSlide = 300.f;
  static constexpr float kFlyDelay = 1.5f;
  void Init(BadgeType type);

 protected:
  void DisposeContent() override;

 private:
  void FlyOut();
  bool _flying = false;
};

class BadgeDialog : public Orvane::SDialogX<BadgeDialog> {
 public:
  // The pages shown: "Collect", "Complete" or "Over".
  std::string Page() const;
  ui::List* list() const { return _list.get(); }

 protected:
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;

 private:
  void Refresh();
  void FillPrize();
  ui::Ref<ui::List> _list;
  ui::Ref<ui::ProgressBar> _progress;
};

class BadgeInputDialog : public Orvane::SDialogXRedeemV6<BadgeInputDialog>, public Redeem::XRedeemSubmitBase {
 public:
  ui::TextInput* input() const { return _box.input(); }
  void Submit() override;

 protected:
  int useContentAnimationType() const override { return 2; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;

 private:
  void SetTexts();
  Redeem::AccountBoxState _box;
};

class BadgeSuccessDialog : public Orvane::SDialogXRedeemV6<BadgeSuccessDialog> {
 protected:
  int useContentAnimationType() const override { return 2; }
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override;
  void InitTouchListener() override;

 private:
  void SetTexts();
};
