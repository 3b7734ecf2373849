#pragma once

// The main scene's bottom bar: a row of feature buttons (sign-in, daily tasks, scratch cards,
// mystery items, lucky box, newbie tasks, lottery), their state marks and the finger that
// points at the first lottery coupon. The buttons are also where those features' fly-in
// effects land.
//
// The bar knows the order, the money-mode and layout rules and the click codes; each feature
// brings the rest through a `BottomFeature` entry (its own switches, its dialog, its mark and
// the events that change them). A feature that has given no entry is not built: its button
// never enters the list, so no button on screen leads nowhere.
//
// How a feature puts its button in: from its presenter's OnInit (before the main scene
// starts), call `BottomView::ProvideFeature(ButtonType::X, entry)`. Only `isOpen` and `open`
// are required. Example for the lottery:
//
//   BottomFeature f;
//   f.isOpen = [] { return LotteryPresenter::OpenLottery(); };
//   f.open = [] { LotteryDialog::OpenDialog(); };
//   f.markCount = [] { return LotteryPresenter::Instance().couponCount(); };
//   f.wantsFinger = [] { return !LotteryPresenter::Instance().finishFirstGuide(); };
//   f.onMarkChange = [](const void* owner, std::function<void()> cb) {
//     LotteryPresenter::Instance().listener().OnCouponCountChanged(owner, std::move(cb)); };
//   f.removeListeners = [](const void* owner) { LotteryPresenter::Instance().listener().RemoveGone(owner); };
//   BottomView::ProvideFeature(ButtonType::Lottery, std::move(f));

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/Session.h"
#include "ui/Component.h"
#include "ui/List.h"
#include "ui/Ref.h"
#include "ui/Text.h"
#include "ui/Widgets.h"

// The bottom bar's buttons. The value name is also the page of each button's "Type"
// controller.
enum class ButtonType : int { Sign = 0, Task = 1, Scrope = 2, Myster = 3, Luckybox = 4, Newbie = 5, Lottery = 6 };
inline constexpr int kButtonTypeCount = 7;
const char* ButtonTypeName(ButtonType type);

// What a feature gives the bottom bar for its button.
struct BottomFeature {
  // Required. The feature's own switches (configuration, A/B list, first showing). Money mode
  // and the redeem layout are the bar's to check.
  std::function<bool()> isOpen;
  // Required. What a click does once the bar has tracked it: the feature's dialog.
  std::function<void()> open;
  // The lucky box and newbie tasks: a place the player holds in the queue (-1 for none); a
  // click with a place shows the queue dialog at it instead of `open`.
  std::function<int()> queuePlace;
  // The button's mark: "Have" while the count is above 0. The scratch button also shows it.
  std::function<int()> markCount;
  // The lottery: its first-coupon guide is still due (the finger shows while a coupon is held).
  std::function<bool()> wantsFinger;
  // Subscribe `callback` under `owner` to what changes `isOpen` (the list is rebuilt) or
  // `markCount` (the mark is refreshed); `removeListeners` drops every subscription of `owner`.
  std::function<void(const void* owner, std::function<void()> callback)> onListChange;
  std::function<void(const void* owner, std::function<void()> callback)> onMarkChange;
  std::function<void(const void* owner)> removeListeners;
};

// One feature button, made from "ui://Main/按钮_底部".
namespace ui {
class Controller;
}

class FunctionButton : public ui::Button {
 public:
  static constexpr const char* kUrl = "ui://Main/按钮_底部";
  // Prefix of the chosen game's currency icon in the bubble; the game's name follows.
  static constexpr const char* kCurrencyIconPrefix = "ui://Common/货币";

  ButtonType type = ButtonType::Sign;
  ui::Controller* controller = nullptr;  // "State": None / Have (the button's own)
  ui::Ref<ui::TextField> numText;

  void Init(ButtonType buttonType);
  // The bubble shows the currency icon of the player's main chosen game (none while no game
  // is chosen).
  void UpdateIcon();
  // The button joined the list: it shows.
  void OnAddList();
  void SetMark(int count, bool showCount);

 protected:
  void DisposeContent() override;
};

class BottomView : public ui::Component {
 public:
  static constexpr const char* kUrl = "ui://Main/BottomView";
  static constexpr const char* kFingerUrl = "ui://Main/手指";

  // Click codes tracked under "c_index". The scratch and mystery buttons track nothing here:
  // their feature's own wiring does.
  static constexpr int kClickSign = 14;
  static constexpr int kClickTask = 15;
  static constexpr int kClickNewbie = 18;
  static constexpr int kClickLuckybox = 19;
  static constexpr int kClickLottery = 20;
  // The click code of a button, 0 for none.
  static int ClickCode(ButtonType type);

  // Gives the bar the entry of a built feature (see the top of this file). Throws
  // std::logic_error for an entry without `isOpen` or `open`, or once the bar of this
  // session has been built (its subscriptions are made then).
  static void ProvideFeature(ButtonType type, BottomFeature feature);
  static const BottomFeature* Feature(ButtonType type);

  // The buttons of the list in order, from money mode, the redeem layout version and
  // whether each feature is built and open (indexed by ButtonType).
  static std::vector<ButtonType> ListFor(bool openMoney, int layoutVersion,
                                         const std::array<bool, kButtonTypeCount>& featureOpen);

  ui::Ref<FunctionButton> btn_Sign;
  ui::Ref<FunctionButton> btn_Task;
  ui::Ref<FunctionButton> btn_Scrope;
  ui::Ref<FunctionButton> btn_Myster;
  ui::Ref<FunctionButton> btn_Luckybox;
  ui::Ref<FunctionButton> btn_Newbie;
  ui::Ref<FunctionButton> btn_Lottery;
  ui::Ref<ui::Object> guideFinger;
  ui::Ref<ui::List> list;

  FunctionButton* Button(ButtonType type) const;

  // Called once by the main scene.
  void Init();
  void BuildList();
  void UpdateScrope();
  void UpdateTask();
  void UpdateLottery();
  void CheckFingerGuide();
  void RemoveFinger();
  // Scrolls the list back to its first button (before flights that land on a button).
  void BackList();
  void OnClick(ButtonType type);
  // Removes the subscriptions the bar and its buttons hold.
  void RemoveListeners();

 protected:
  void DisposeContent() override;

 private:
  void UpdateMark(ButtonType type);
  std::array<ui::Ref<FunctionButton>*, kButtonTypeCount> Slots();
  bool _inited = false;
  // Buttons made by this bar, kept while the list holds only some of them.
  std::vector<ui::Ref<FunctionButton>> _owned;
};
