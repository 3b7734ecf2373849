/*
 * Tests the life of a single dialog: the order of its opening and closing steps, its modal layer,
 * its touch handling, and what it cleans up when it is closed, disposed or fails to open. The
 * dialogs from the test kit record their steps in a shared list that TakeCalls hands over and
 * empties, so a test calls it before the part it wants to look at. Hooks set before opening change
 * the content, the fix mode or the code run on entering. Showing takes 0.4 s and hiding 0.2 s, and
 * the waits are chosen around these two lengths.
 */
#include "framework/SDialog.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "framework/DialogTestKit.h"
#include "framework/LanguageMgr.h"
#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "support/DialogStage.h"

namespace {

using dialogkit::DialogA;
using dialogkit::DialogB;
using dialogkit::TakeCalls;
using Orvane::SDialogManager;
using Orvane::SPlayer;
using Strings = std::vector<std::string>;

// A point on the okButton of the Panel content. When the dialog cannot take the touch, the same
// point hits whatever lies beneath it.
constexpr float kOkX = 540.f, kOkY = 1090.f;

struct DialogTest : ::testing::Test {
  DialogTest() {
    dialogkit::LoadPackage();
    // The record is shared between tests, so it is emptied here to keep steps of an earlier test
    // out of this one.
    TakeCalls();
  }
  // A button filling the screen under everything, to see touches that get through.
  ui::Button* Behind() {
    auto* b = ui::Create<ui::Button>();
    b->SetSize(1080, 1920);
    b->onClick().Add(ui::EventListener::Callback([this] { ++behindClicks; }));
    // Children added later lie on top, so this has to be called before a dialog opens for the
    // button to end up beneath it.
    s.root->AddChild(b);
    return b;
  }
  testsupport::DialogStage s;
  int behindClicks = 0;
};

TEST_F(DialogTest, OpenAndCloseRunTheirStepsInOrder) {
  // Passing arguments is what makes InitData run, and it runs before the modal layer is shown and
  // before OnInit builds on it.
  DialogA* a = DialogA::OpenDialogWith(7, std::string("x"));
  EXPECT_EQ(TakeCalls(), (Strings{"DialogA.InitData", "DialogA.ShowModelLayer", "DialogA.OnInit",
                                  "DialogA.DoShowAnimation", "DialogA.OnEnter", "DialogA.InitTouchListener"}));
  EXPECT_EQ(a->args.size(), 2u);
  EXPECT_EQ(a->name(), "DialogA");
  EXPECT_EQ(a->contentPane()->name(), "DialogA");
  EXPECT_FALSE(SPlayer::isRunning());
  EXPECT_TRUE(DialogA::isShowing());
  // The modal layer lies directly under the dialog.
  ui::Graph* layer = a->layer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->name(), "DialogModalLayer");
  EXPECT_EQ(s.root->GetChildIndex(layer) + 1, s.root->GetChildIndex(a));

  // Without arguments InitData is skipped.
  DialogB::OpenDialog();
  EXPECT_EQ(TakeCalls().front(), "DialogB.ShowModelLayer");

  // Listeners on the dialog run after its own OnClose and before the hide animation starts, as the
  // expected list below shows.
  a->onClose().Add(ui::EventListener::Callback([] { dialogkit::Calls().push_back("onClose listener"); }));
  a->Close();
  auto calls = TakeCalls();
  EXPECT_EQ(calls,
            (Strings{"DialogA.OnClose", "onClose listener", "DialogA.DoHideAnimation", "DialogA.RemoveModalLayer"}));
  EXPECT_FALSE(DialogA::isShowing());
  EXPECT_FALSE(SPlayer::isRunning());  // DialogB is still up
  DialogB::OpenDialog();               // already open: the same dialog, nothing runs
  EXPECT_TRUE(TakeCalls().empty());
  SDialogManager::instance().CloseDialog<DialogB>();
  // The game runs again when the last open dialog is closed. It does not wait for the fade-out, so
  // closed dialogs may still be visible while it runs.
  EXPECT_TRUE(SPlayer::isRunning());  // at once, while the hide animations play
  TakeCalls();

  // OnExit only when the dialog leaves the tree after its hide animation.
  ui::Ref<ui::Object> ra(a), rl(layer);
  // Three frames make 0.15 s, short of the 0.2 s hide animation. Two more make 0.25 s, and the
  // dialog and its layer are gone.
  s.Frames(3, 0.05f);
  EXPECT_TRUE(ra.alive());
  s.Frames(2, 0.05f);
  EXPECT_FALSE(ra.alive());
  EXPECT_FALSE(rl.alive());
  calls = TakeCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "DialogA.OnCloseAnimationFinish"), calls.end());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DialogA.OnExit"), 1);
  // DialogB was closed after DialogA, so its exit is the last step recorded.
  EXPECT_EQ(calls.back(), "DialogB.OnExit");
}

TEST_F(DialogTest, OpeningTwiceInOneFrameYieldsOneDialogAndKeepsTheFirstArguments) {
  DialogA* first = DialogA::OpenDialogWith(1);
  // The second call returns the dialog that is already open and ignores its own argument, so the
  // stored value stays 1 and does not become 2.
  DialogA* second = DialogA::OpenDialogWith(2);
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::any_cast<int>(first->args.at(0)), 1);
  EXPECT_EQ(SDialogManager::instance().dialogCount(), 1);
}

TEST_F(DialogTest, ModalLayerBlocksTouchesAndTheDialogWaitsForItsShowAnimation) {
  Behind();
  DialogA* a = DialogA::OpenDialog();
  s.stage->Tap(kOkX, kOkY);  // during the show animation
  s.stage->Tap(50, 50);      // on the modal layer
  EXPECT_EQ(a->okClicks, 0);
  EXPECT_EQ(behindClicks, 0);
  auto calls = TakeCalls();
  // Both taps count: while the show animation plays the dialog takes no touches, so the tap on the
  // button's place falls through to the modal layer as well.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DialogA.OnTouchModalLayer"), 2);

  s.Run(0.45f);
  EXPECT_EQ(TakeCalls(), Strings{"DialogA.OnShowAnimationFinish"});
  EXPECT_FLOAT_EQ(a->scaleX(), 1.f);
  s.stage->Tap(kOkX, kOkY);
  EXPECT_EQ(a->okClicks, 1);

  a->Close();
  // Closing makes the dialog untouchable at once, so a quick second tap cannot press a button of a
  // dialog that is going away.
  s.stage->Tap(kOkX, kOkY);
  EXPECT_EQ(a->okClicks, 1);
  EXPECT_FALSE(a->touchable());
  EXPECT_FALSE(a->contentPane()->GetChild("okButton")->touchable());
  EXPECT_EQ(behindClicks, 0);  // the fading layer still blocks
  // After 0.3 s the 0.2 s fade-out is over and the layer has left the tree, so the next tap
  // reaches the button behind.
  s.Run(0.3f);
  s.stage->Tap(kOkX, kOkY);
  EXPECT_EQ(behindClicks, 1);
}

TEST_F(DialogTest, CloseDuringTheShowAnimationLeavesTheDialogUntouchable) {
  DialogA* a = DialogA::OpenDialog();
  ui::Ref<ui::Object> ref(a);
  s.Run(0.3f);  // the show animation would end at 0.4, within the 0.2 s fade-out
  a->Close();
  // This is 0.45 s after opening, past the 0.4 s at which the show animation would have made the
  // dialog touchable. The dialog still exists, so a show animation left running by the close would
  // be caught here.
  s.Run(0.15f);
  ASSERT_TRUE(ref.alive());
  EXPECT_FALSE(a->touchable());
  // Now 0.25 s after the close, so the fade-out has ended and destroyed the dialog.
  s.Run(0.1f);
  EXPECT_FALSE(ref.alive());
  auto calls = TakeCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DialogA.OnShowAnimationFinish"), 0);
}

TEST_F(DialogTest, ThrottledButtonCountsScaledTimeFromTheEngineStart) {
  DialogA::hooks->clickInterval = 1.f;
  DialogA* a = DialogA::OpenDialog();
  s.Run(0.5f);  // scaled 0.5, show animation done at 0.4
  s.stage->Tap(kOkX, kOkY);
  // The interval is 1 s and the scaled clock stands at 0.5, so a last click at time 0 is still too
  // recent.
  EXPECT_EQ(a->okClicks, 0) << "never clicked counts as clicked at time 0";
  s.Run(0.5f);  // 1.0
  s.stage->Tap(kOkX, kOkY);
  EXPECT_EQ(a->okClicks, 1);
  s.engine->GetTime().SetTimeScale(0.5f);
  // 1.6 s at half speed add 0.8 scaled seconds, which is under the interval although more than a
  // real second has passed.
  s.Run(1.6f);  // scaled 0.8 more
  s.stage->Tap(kOkX, kOkY);
  EXPECT_EQ(a->okClicks, 1);
  // Another 0.3 brings it to 1.1. The refused tap at 0.8 did not restart the interval, or this one
  // would be refused too.
  s.Run(0.6f);  // scaled 1.1 since the accepted click
  s.stage->Tap(kOkX, kOkY);
  // Comes right after an accepted click with no time in between, so it is refused and the count
  // stops at 2.
  s.stage->Tap(kOkX, kOkY);
  EXPECT_EQ(a->okClicks, 2);
}

TEST_F(DialogTest, MissingButtonLogsAndBindsNothing) {
  engine::LogCapture log;
  DialogA* a = DialogA::OpenDialog();
  // A missing button is not fatal: the caller gets null and the log names the dialog and the
  // content it was looked up in.
  EXPECT_EQ(a->AddButtonClick("frame.nothing", [] {}), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Dialog:AddButtonClick could not found button:DialogA, in:ui://DialogTest/Panel"));
}

TEST_F(DialogTest, CloseButtonsOfTheContentAndItsFrameCloseTheDialog) {
  struct Row {
    const char* res;
    float x, y;
  };
  for (Row row : {Row{"Panel", 740.f, 790.f}, Row{"Closable", 340.f, 790.f}}) {
    DialogA::hooks->res = row.res;
    DialogA* a = DialogA::OpenDialog();
    s.Run(0.45f);
    s.stage->Tap(row.x, row.y);
    EXPECT_FALSE(a->isOpen()) << row.res;
    // Lets the closed dialog finish fading before the next row opens the same class with other
    // content.
    s.Run(0.3f);
  }
}

TEST_F(DialogTest, FullModeFollowsTheRoot) {
  DialogA::hooks->mode = Orvane::SDialog::FixMode::Full;
  DialogA* a = DialogA::OpenDialog();
  EXPECT_EQ(a->size(), (ui::Vec2{1080, 1920}));
  EXPECT_EQ(a->contentPane()->size(), (ui::Vec2{1080, 1920}));
  s.stage->SetScreenSize(1080, 2340);
  // Compared with the root's own size, not with the screen numbers, since the dialog follows the
  // root.
  EXPECT_EQ(a->size(), s.root->size());
}

// A presenter-like hub whose subscriptions a closing dialog drops.
struct Hub : Orvane::SEventDispatch<int> {};

TEST_F(DialogTest, SubscriptionsAreDroppedOnCloseOrWhenTheDialogIsDisposedWhileOpen) {
  int updates = 0, languageCalls = 0;
  auto subscribe = [&](Orvane::SDialog& d) {
    // The dialog's address is the owner key, which is how the closing finds and drops these
    // subscriptions without knowing about them one by one.
    SPlayer::listener().OnUpdate(&d, [&] { ++updates; });
    Orvane::LanguageMgr::Instance().listener.OnLanguageChange(&d, [&] { ++languageCalls; });
  };
  DialogA::hooks->onEnter = subscribe;
  DialogA* a = DialogA::OpenDialog();
  s.Frames(1, 0.05f);
  EXPECT_EQ(updates, 1);
  a->Close();
  s.Frames(1, 0.05f);
  Orvane::LanguageMgr::Instance().listener.EmitEvent(Orvane::LanguageMgr::EventType::OnLanguageChange);
  // Still 1 although a frame ran after the close. The dialog is only fading out then, so its
  // subscriptions must go at the close and not with the object.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(languageCalls, 0);

  // Disposed while open: unregistered too, so the game runs again.
  DialogB::hooks->onEnter = subscribe;
  DialogB* b = DialogB::OpenDialog();
  EXPECT_FALSE(SPlayer::isRunning());
  // Skips Close altogether, so the clean-up that closing normally does has to happen on the way
  // out of the tree.
  b->Dispose();
  EXPECT_FALSE(DialogB::isShowing());
  EXPECT_TRUE(SPlayer::isRunning());
  s.Frames(1, 0.05f);
  Orvane::LanguageMgr::Instance().listener.EmitEvent(Orvane::LanguageMgr::EventType::OnLanguageChange);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(languageCalls, 0);
  auto calls = TakeCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DialogB.OnExit"), 1);
}

TEST_F(DialogTest, ADialogClosedFromInsideAnEmitGetsNoFurtherCallOfIt) {
  // What OnEnter took and the closing releases; a callback that still ran after the close
  // would read freed memory.
  int* state = nullptr;
  int lateCalls = 0, otherCalls = 0;
  int other = 0;
  auto& hub = SPlayer::listener();
  DialogA::hooks->onEnter = [&](Orvane::SDialog& d) {
    state = new int(0);
    d.onClose().Add(ui::EventListener::Callback([&] {
      delete state;
      state = nullptr;
    }));
    // The first callback closes the dialog, which frees state through onClose. The second is still
    // ahead in the same emit and would write through that pointer.
    hub.OnSecondTick(&d, [&d] { d.Close(); });
    hub.OnSecondTick(&d, [&] {
      ++*state;
      ++lateCalls;
    });
  };
  DialogA::OpenDialog();
  // Subscribed after the dialog, so its turn comes after the close and shows that the walk itself
  // goes on.
  hub.OnSecondTick(&other, [&] { ++otherCalls; });

  hub.EmitEvent(SPlayer::EventType::OnSecondTick);
  EXPECT_FALSE(DialogA::isShowing());
  EXPECT_EQ(lateCalls, 0) << "the closed dialog's second callback ran after its close";
  EXPECT_EQ(otherCalls, 1) << "other owners of the same emit still run";
  // The hub outlives the test while the callback refers to its locals, so it has to be removed
  // here.
  hub.Remove(&other);
}

TEST_F(DialogTest, ContentThatFailsToBuildUnregistersAndDisposesTheDialog) {
  int updates = 0;
  DialogA::hooks->res = "NoSuchComponent";
  DialogA::hooks->onEnter = [&](Orvane::SDialog& d) { SPlayer::listener().OnUpdate(&d, [&] { ++updates; }); };
  Behind();
  // The error reaches the caller, but by then the dialog is unregistered and its layer removed.
  // Otherwise the game would stay stopped behind an invisible blocker.
  EXPECT_THROW(DialogA::OpenDialog(), std::logic_error);
  EXPECT_FALSE(DialogA::isShowing());
  EXPECT_TRUE(SPlayer::isRunning());
  EXPECT_EQ(s.root->GetChild("DialogModalLayer"), nullptr);
  EXPECT_EQ(s.root->GetChild("DialogA"), nullptr);
  s.stage->Tap(kOkX, kOkY);
  EXPECT_EQ(behindClicks, 1) << "nothing of the failed dialog blocks touches";

  // Arguments of the wrong type fail the same way, after InitData subscribed.
  DialogB::hooks->onEnter = [&](Orvane::SDialog& d) {
    SPlayer::listener().OnUpdate(&d, [&] { ++updates; });
    (void)Orvane::Util::TryGetArgs<int>(static_cast<DialogB&>(d).args, 0, 0);
  };
  EXPECT_THROW(DialogB::OpenDialogWith(std::string("not an int")), std::logic_error);
  EXPECT_FALSE(DialogB::isShowing());
  s.Frames(1, 0.05f);
  // Frames run after both failures and the count is still 0, so neither failed dialog left a
  // subscription behind.
  EXPECT_EQ(updates, 0);

  // Failing before it was announced: unregistered without a close event.
  std::vector<std::string> events;
  int owner = 0;
  SDialogManager::listener().OnDialogOpen(&owner, [&](std::type_index) { events.push_back("open"); });
  SDialogManager::listener().OnDialogClose(&owner, [&](std::type_index) { events.push_back("close"); });
  // InitData is the first step of opening, so throwing there fails before the open event goes out.
  // Sending a close event would then leave listeners with a close that has no open.
  dialogkit::DialogC::hooks->onInitData = [](const Orvane::Args& a) { (void)Orvane::Util::TryGetArgs<int>(a, 0, 0); };
  EXPECT_THROW(dialogkit::DialogC::OpenDialogWith(1.5), std::logic_error);
  EXPECT_FALSE(dialogkit::DialogC::isShowing());
  EXPECT_TRUE(SPlayer::isRunning());
  EXPECT_TRUE(events.empty());
  SDialogManager::listener().Remove(&owner);

  // The wait list goes on.
  DialogA::hooks->res = "Panel";
  DialogA::hooks->onEnter = nullptr;
  engine::LogCapture log;
  SDialogManager::instance().AddDialogToWaitList([] {
    DialogB::hooks->onEnter = nullptr;
    DialogB::hooks->res = "NoSuchComponent";
    DialogB::OpenDialog();
  });
  SDialogManager::instance().AddDialogToWaitList([] { DialogA::OpenDialog(); });
  // The first opener runs after one free second and throws. Its failed dialog does not restart the
  // wait, so DialogA opens within the remaining 0.1 s.
  s.Run(1.1f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "NoSuchComponent"));
  EXPECT_TRUE(DialogA::isShowing());
}

}  // namespace
