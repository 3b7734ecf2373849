// The main scene's bottom bar: which feature buttons its list holds by money mode, the
// features' switches and the redeem layout; the click codes and what a click opens; the state
// marks, the chosen game's currency bubble and the first-coupon finger.
#include "game/BottomView.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/AwardPresenter.h"
#include "economy/NewbieTaskPresenter.h"
#include "engine/Log.h"
#include "framework/SDialogManager.h"
#include "game/CoreDataPresenter.h"
#include "game/MainScene.h"
#include "game/QueueDialog.h"
#include "game/RedeemGameType.h"
#include "redeem_side/ScrapePresenter.h"
#include "sdk/DefaultProxy.h"
#include "sdk/Mgr.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"

namespace {

using testsupport::RoadStage;
using T = ButtonType;

// Builds the log fragment of one tracked bar click: code 15 gives
// "eventName:c_index--espands:eb_key1,15#". The closing # ends the number, so a search for code 1
// does not match the line of code 14.
std::string ClickTrack(int code) { return "eventName:c_index--espands:eb_key1," + std::to_string(code) + "#"; }

// Joins the names with single spaces and keeps the order, so a comparison checks the places in the
// row as well as the members. An empty list gives an empty string.
std::string Names(const std::vector<ButtonType>& types) {
  std::string out;
  for (ButtonType t : types) out += std::string(out.empty() ? "" : " ") + ButtonTypeName(t);
  return out;
}

// Starts with every switch off and turns on the named ones. The enum value is the array index, so
// each type must lie below kButtonTypeCount.
std::array<bool, kButtonTypeCount> OpenOnly(std::initializer_list<ButtonType> types) {
  std::array<bool, kButtonTypeCount> open{};
  for (ButtonType t : types) open[static_cast<size_t>(t)] = true;
  return open;
}

TEST(BottomViewList, FollowsMoneyModeSwitchesAndLayout) {
  const auto all = OpenOnly({T::Sign, T::Task, T::Scrope, T::Myster, T::Luckybox, T::Newbie, T::Lottery});
  struct Case {
    bool money;
    int layout;
    std::array<bool, kButtonTypeCount> open;
    const char* list;
  };
  // With everything open in layout 3, Luckybox, Newbie, Lottery and Task take four places and Sign
  // is left out. With Newbie closed only three are taken, and Sign comes in as the fourth.
  const Case cases[] = {
      // Without money mode only sign-in and daily tasks remain, in every layout.
      {false, 3, all, "Task Sign"},
      {false, 6, all, "Task Sign"},
      {false, 0, all, "Task Sign"},
      // Layouts other than 6: sign-in only while the row has a free place.
      {true, 3, all, "Luckybox Newbie Lottery Task"},
      {true, 3, OpenOnly({T::Sign, T::Task, T::Luckybox, T::Lottery}), "Luckybox Lottery Task Sign"},
      {true, 1, OpenOnly({T::Sign, T::Newbie}), "Newbie Sign"},
      // Scratch cards and mystery items belong to layout 6.
      {true, 3, OpenOnly({T::Scrope, T::Myster, T::Task, T::Sign}), "Task Sign"},
      {true, 6, all, "Myster Luckybox Newbie Lottery Scrope Task Sign"},
      {true, 6, OpenOnly({T::Scrope, T::Sign}), "Scrope Sign"},
      // A feature that is not built (or whose switch is off) never gets a button.
      {true, 6, OpenOnly({}), ""},
      {true, 0, OpenOnly({T::Task}), "Task"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.money ? "money" : "no money") + ", layout " + std::to_string(c.layout));
    EXPECT_EQ(Names(BottomView::ListFor(c.money, c.layout, c.open)), c.list);
  }
}

// A stand-in feature for every button, with switches and counts the test sets.
struct FakeFeatures {
  // The features' lambdas read these arrays at call time, so a test can change a switch after Open
  // and see it at the next Relist.
  std::array<bool, kButtonTypeCount> open{};
  std::array<int, kButtonTypeCount> opened{};
  std::array<int, kButtonTypeCount> marks{};
  // -1 means that no queue place is held. All seven values are written out because a shorter
  // initialiser would fill the rest with 0, which is not -1.
  std::array<int, kButtonTypeCount> queue{-1, -1, -1, -1, -1, -1, -1};
  bool fingerDue = true;
  // The bar's callbacks by button type, empty until the bar registers one and emptied again by
  // removeListeners.
  std::array<std::function<void()>, kButtonTypeCount> markChanged;

  // Gives the bar one feature for each button type. The lambdas capture this, so the object must
  // outlive whatever still calls them. It has to run before the main scene opens, because a
  // feature given later is refused with a logic_error.
  void Provide() {
    for (int i = 0; i < kButtonTypeCount; ++i) {
      const auto t = static_cast<ButtonType>(i);
      BottomFeature f;
      f.isOpen = [this, i] { return open[static_cast<size_t>(i)]; };
      f.open = [this, i] { ++opened[static_cast<size_t>(i)]; };
      f.markCount = [this, i] { return marks[static_cast<size_t>(i)]; };
      // Only these two types get a queue place and only the lottery gets a finger wish. The other
      // features leave those members unset, which the bar has to accept.
      if (t == T::Luckybox || t == T::Newbie) f.queuePlace = [this, i] { return queue[static_cast<size_t>(i)]; };
      if (t == T::Lottery) f.wantsFinger = [this] { return fingerDue; };
      // One callback is kept for each type, so a second registration replaces the first. The
      // listener's key is ignored.
      f.onMarkChange = [this, i](const void*, std::function<void()> cb) { markChanged[static_cast<size_t>(i)] = cb; };
      f.removeListeners = [this, i](const void*) { markChanged[static_cast<size_t>(i)] = nullptr; };
      BottomView::ProvideFeature(t, std::move(f));
    }
  }
  // Stores the count before calling back, since the bar reads it through markCount. With no
  // callback registered only the stored count changes, and the bar sees it when it next reads the
  // mark.
  void SetMark(ButtonType t, int count) {
    marks[static_cast<size_t>(t)] = count;
    if (auto& cb = markChanged[static_cast<size_t>(t)]) cb();
  }
};

struct BottomViewTest : ::testing::Test {
  // Provides the features first, then opens the main scene and lets it settle for three seconds.
  // The layout is set last, so the list a test reads comes from the rebuild in Relist and not from
  // the start-up layout.
  void Open(int layout) {
    features.Provide();
    game.OpenMain();
    game.Run(3.f);
    bar = MainScene::Instance->GetBottomView();
    ASSERT_NE(bar, nullptr);
    Relist(layout);
  }
  // Sets the layout before sending the event, because the bar rebuilds its list inside the event.
  // The tests read the new list straight after this call, without running a frame.
  void Relist(int layout) {
    MainScene::redeemLayoutVersion = layout;
    CoreDataPresenter::Instance().listener.EmitEvent(CoreDataPresenter::EventType::OnAbUpdate);
  }
  // Reads the row from the list's children, from first to last, so it reports what is really
  // attached and not what ListFor would answer. It works as long as every child is a
  // FunctionButton.
  std::string Listed() const {
    std::vector<ButtonType> types;
    for (int i = 0; i < bar->list->numChildren(); ++i) {
      types.push_back(dynamic_cast<FunctionButton*>(bar->list->GetChildAt(i))->type);
    }
    return Names(types);
  }
  static std::string Page(const ui::Component* com, const char* controller) {
    const ui::Controller* c = com->GetController(controller);
    const std::string* page = c != nullptr ? c->selectedPage() : nullptr;
    return page != nullptr ? *page : std::string("<none>");
  }
  // Taps through the screen input and not through the click handler. The button is scrolled into
  // view first, since the full row is wider than the screen part that shows it. The frame
  // afterwards lets the click take effect.
  void Tap(ButtonType t) {
    FunctionButton* btn = bar->Button(t);
    for (int i = 0; i < bar->list->numChildren(); ++i) {
      if (bar->list->GetChildAt(i) == btn) bar->list->ScrollToView(i);
    }
    testsupport::TapCentre(game.input(), btn);
    game.Frames(1);
  }

  testsupport::TestModeOn testMode;  // the tracking lines these tests read are debug lines
  // Declared before game, so it is built earlier and destroyed later. The features' lambdas point
  // into it and stay valid while the game shuts down.
  FakeFeatures features;
  RoadStage game;
  // Borrowed from the main scene and null until Open has run.
  BottomView* bar = nullptr;
};

TEST(BottomViewMain, WithNoFeatureBuiltTheBarStaysHiddenAndEmpty) {
  RoadStage game;
  // The features give their entries from their presenters: a game without those presenters.
  static const std::vector<Orvane::PresenterRegistration> table = [] {
    std::vector<Orvane::PresenterRegistration> t;
    for (const auto& entry : PresenterRegistry()) {
      if (entry.type != std::type_index(typeid(NewbieTaskPresenter)) &&
          entry.type != std::type_index(typeid(Award::AwardPresenter)) &&
          entry.type != std::type_index(typeid(ScrapePresenter))) {
        t.push_back(entry);
      }
    }
    return t;
  }();
  // Has to be in place before OpenMain, so that the start-up works from the shortened table.
  Orvane::SPlayer::presenterTable = &table;
  game.OpenMain();
  game.Run(1.f);
  // The lottery is built and gives its entry at start-up; with its A/B switch off it is as
  // good as not built for the bar.
  sdk::bridge::proxy::DefaultProxy::SetTestJson(
      nlohmann::ordered_json{{"lucky_gold_switch", 1}, {"game_gold_switch", 1}, {"function_switch", "1,2"}});
  // The new switches count only once this event is posted. SetTestJson alone just changes the
  // answer that is read then.
  sdk::bridge::Mgr::Instance().PostAbListener("eid", false);
  game.Run(0.5f);
  BottomView* bar = MainScene::Instance->GetBottomView();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->list->numChildren(), 0);
  EXPECT_FALSE(bar->visible());
  // The button objects exist even with an empty list, so each one is checked for being hidden.
  for (int i = 0; i < kButtonTypeCount; ++i) EXPECT_FALSE(bar->Button(static_cast<ButtonType>(i))->visible());
}

TEST_F(BottomViewTest, RebuildsOnAbUpdateReusingTheButtonsAndHidingThoseLeftOut) {
  features.open = OpenOnly({T::Sign, T::Task, T::Scrope, T::Luckybox});
  Open(6);
  EXPECT_TRUE(bar->visible());
  EXPECT_EQ(Listed(), "Luckybox Scrope Task Sign");
  // The plain pointer is kept to show further down that a rebuild brings back the same object and
  // does not create another.
  FunctionButton* scratch = bar->btn_Scrope.get();
  EXPECT_TRUE(scratch->visible());
  EXPECT_EQ(Page(bar->btn_Luckybox.get(), "Bubble"), "true");
  EXPECT_EQ(Page(bar->btn_Task.get(), "Bubble"), "false");
  EXPECT_EQ(Page(scratch, "Type"), "Scrope");

  // Scrope's switch is still on here. The layout alone takes it out of the list.
  Relist(3);
  EXPECT_EQ(Listed(), "Luckybox Task Sign");
  EXPECT_FALSE(scratch->visible());
  // A button left out is detached from the list as well as hidden, while btn_Scrope keeps it alive
  // for the next rebuild.
  EXPECT_EQ(scratch->parent(), nullptr);

  features.open = OpenOnly({T::Scrope});
  Relist(6);
  EXPECT_EQ(Listed(), "Scrope");
  EXPECT_EQ(bar->btn_Scrope.get(), scratch);
  EXPECT_TRUE(scratch->visible());
  EXPECT_FALSE(bar->btn_Sign->visible());

  features.open = OpenOnly({});
  Relist(6);
  EXPECT_FALSE(bar->visible());
}

TEST_F(BottomViewTest, ClicksTrackTheirCodeAndOpenTheirFeature) {
  features.open = OpenOnly({T::Sign, T::Task, T::Scrope, T::Myster, T::Luckybox, T::Newbie, T::Lottery});
  Open(6);
  ASSERT_EQ(Listed(), "Myster Luckybox Newbie Lottery Scrope Task Sign");
  struct Case {
    ButtonType type;
    int code;  // 0: the feature's own wiring tracks the click
  };
  const Case cases[] = {{T::Sign, 14},    {T::Task, 15},  {T::Luckybox, 19}, {T::Newbie, 18},
                        {T::Lottery, 20}, {T::Scrope, 0}, {T::Myster, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ButtonTypeName(c.type));
    EXPECT_EQ(BottomView::ClickCode(c.type), c.code);
    // A new capture for each round, so the lines of an earlier click cannot satisfy or spoil this
    // one.
    engine::LogCapture log;
    Tap(c.type);
    EXPECT_EQ(features.opened[static_cast<size_t>(c.type)], 1);
    if (c.code != 0) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Info, ClickTrack(c.code)));
    } else {
      // Searches for the event name without a code, so a click tracked under any number would fail
      // here.
      EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "eventName:c_index"));
    }
  }
  // Seven buttons are wider than the row: the last one is reached by scrolling, and BackList
  // returns to the first.
  bar->list->ScrollToView(6);
  EXPECT_GT(bar->list->scrollX(), 0.f);
  bar->BackList();
  EXPECT_EQ(bar->list->scrollX(), 0.f);
}

TEST_F(BottomViewTest, AHeldQueuePlaceOpensTheQueueDialogInsteadOfTheFeature) {
  features.open = OpenOnly({T::Luckybox, T::Newbie});
  // Only Newbie holds a place; Luckybox keeps its -1 and serves as the counterexample at the end.
  features.queue[static_cast<size_t>(T::Newbie)] = 321;
  Open(3);
  engine::LogCapture log;
  Tap(T::Newbie);
  // The click is tracked whichever of the two dialogs it opens.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, ClickTrack(BottomView::kClickNewbie)));
  EXPECT_EQ(features.opened[static_cast<size_t>(T::Newbie)], 0);
  auto* queue = Orvane::SDialogManager::instance().GetDialog<QueueDialog>();
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->queueIndex, 321);
  // The queue dialog is closed and given time to leave before the bar is tapped again.
  Orvane::SDialogManager::instance().CloseAllDialog();
  game.Run(0.5f);

  Tap(T::Luckybox);  // no place held: the feature's own dialog
  EXPECT_EQ(features.opened[static_cast<size_t>(T::Luckybox)], 1);
}

TEST_F(BottomViewTest, MarksFollowTheirFeatureAndOnlyTheScratchButtonShowsItsCount) {
  features.open = OpenOnly({T::Task, T::Scrope, T::Lottery});
  // Set before Open and without a callback, so it shows that the bar reads the marks when it
  // builds the list and not only on a change.
  features.marks[static_cast<size_t>(T::Scrope)] = 3;
  // With the finger still due, the lottery mark set below would bring up the guide.
  features.fingerDue = false;
  Open(6);
  EXPECT_EQ(Page(bar->btn_Scrope.get(), "State"), "Have");
  EXPECT_EQ(bar->btn_Scrope->numText->text(), "3");
  EXPECT_EQ(Page(bar->btn_Task.get(), "State"), "None");

  features.SetMark(T::Scrope, 0);
  features.SetMark(T::Task, 1);
  features.SetMark(T::Lottery, 2);
  EXPECT_EQ(Page(bar->btn_Scrope.get(), "State"), "None");
  // A count of 0 has to clear the text too, or the old "3" would remain on the button.
  EXPECT_EQ(bar->btn_Scrope->numText->text(), "");
  EXPECT_EQ(Page(bar->btn_Task.get(), "State"), "Have");
  // The task count is 1, yet the text stays empty: this button shows only the state.
  EXPECT_EQ(bar->btn_Task->numText->text(), "");
  EXPECT_EQ(Page(bar->btn_Lottery.get(), "State"), "Have");
  EXPECT_EQ(bar->guideFinger.get(), nullptr);  // the guide was already finished
}

TEST_F(BottomViewTest, TheFirstCouponBringsTheFingerAndTheLotteryClickTakesItAway) {
  features.open = OpenOnly({T::Lottery});
  Open(3);
  EXPECT_EQ(bar->guideFinger.get(), nullptr);  // no coupon yet

  features.SetMark(T::Lottery, 1);
  ui::Object* finger = bar->guideFinger.get();
  ASSERT_NE(finger, nullptr);
  FunctionButton* lottery = bar->btn_Lottery.get();
  EXPECT_EQ(finger->parent(), lottery);
  // The finger is a child of the button, so its position is measured from the button's corner: on
  // a button of 100 by 50 it stands at 50, 20.
  EXPECT_FLOAT_EQ(finger->x(), lottery->width() * 0.5f);
  EXPECT_FLOAT_EQ(finger->y(), lottery->height() * 0.4f);
  features.SetMark(T::Lottery, 2);
  EXPECT_EQ(bar->guideFinger.get(), finger);  // one finger only

  // The tap lands on the button's centre, close to the finger, and still has to reach the button.
  Tap(T::Lottery);
  EXPECT_EQ(features.opened[static_cast<size_t>(T::Lottery)], 1);
  EXPECT_EQ(bar->guideFinger.get(), nullptr);
}

TEST_F(BottomViewTest, TheBubbleShowsTheChosenGamesCurrency) {
  features.open = OpenOnly({T::Luckybox});
  // Set before Open, since the bubble takes its currency when the list is built.
  FirstSelectGameSource = [] { return RedeemGameType::LM; };
  Open(3);
  auto* loader = dynamic_cast<ui::Loader*>(bar->btn_Luckybox->GetChild("bubbleLoader"));
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->url(), "ui://Common/货币LM");
  // The address alone would also pass for a missing picture; a content item shows that it was
  // really found.
  EXPECT_TRUE(loader->contentItem() != nullptr);

  // The source is read again at the rebuild. Clearing it also keeps this choice out of later
  // tests.
  FirstSelectGameSource = nullptr;  // no game chosen: an empty bubble
  Relist(3);
  EXPECT_EQ(loader->url(), "");
}

TEST_F(BottomViewTest, AFeatureProvidedLateOrIncompleteIsAProgrammingError) {
  // Neither isOpen nor open is set, and that is enough for a refusal while the bar does not exist
  // yet.
  EXPECT_THROW(BottomView::ProvideFeature(T::Sign, BottomFeature{}), std::logic_error);
  Open(3);
  BottomFeature late;
  late.isOpen = [] { return true; };
  late.open = [] {};
  // This feature has both functions, so only its late arrival can be the reason for the exception.
  EXPECT_THROW(BottomView::ProvideFeature(T::Sign, std::move(late)), std::logic_error);
}

}  // namespace
