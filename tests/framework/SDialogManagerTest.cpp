/*
 * Tests how the dialog manager tracks open dialogs, runs queued openers and tells listeners what
 * opened and closed. Tests that need a stage build it first, then load the dialog package, and
 * move time on in frames, since the wait list and the animations advance with it. A dialog stops
 * counting as open when it is closed, while its object lives on until the hide animation ends.
 * Several tests depend on that gap between closed and destroyed.
 */
#include "framework/SDialogManager.h"

#include <gtest/gtest.h>

#include "framework/DialogTestKit.h"
#include "support/DialogStage.h"

namespace game_ns {
struct Outer {
  struct NestedDialog {};
};
template <class T>
struct Holder {};
}  // namespace game_ns

namespace {

using dialogkit::DialogA;
using dialogkit::DialogB;
using dialogkit::DialogC;
using dialogkit::TakeCalls;
using Orvane::SDialogManager;
using Orvane::SPlayer;

template <int Type>
class V6Dialog : public dialogkit::Recording<V6Dialog<Type>, Orvane::SDialogXRedeemV6<V6Dialog<Type>>> {
 protected:
  // The template argument picks the animation: 2 gives the version-six one tested below, and 1
  // falls back to the common one.
  int useContentAnimationType() const override { return Type; }
};

struct ManagerTest : ::testing::Test {
  // The body runs after the members below are constructed, so the package is loaded with the stage
  // already in place.
  ManagerTest() { dialogkit::LoadPackage(); }
  SDialogManager& m = SDialogManager::instance();
  testsupport::DialogStage s;
};

TEST(DialogTypeName, SimpleNameOfTheClass) {
  EXPECT_EQ(Orvane::DialogTypeName(typeid(DialogA)), "DialogA");
  EXPECT_EQ(Orvane::DialogTypeName(typeid(game_ns::Outer::NestedDialog)), "NestedDialog");
  // The template argument holds a "::" of its own, so cutting at the last "::" in the whole name
  // would leave just "Outer>". Qualifiers inside the angle brackets have to stay.
  EXPECT_EQ(Orvane::DialogTypeName(typeid(game_ns::Holder<game_ns::Outer>)), "Holder<game_ns::Outer>");
}

TEST_F(ManagerTest, WaitListOpensOneDialogPerFreeSecondAndChains) {
  std::vector<std::string> opened;
  DialogA* a = DialogA::OpenDialog();
  m.AddDialogToWaitList([&] {
    opened.push_back("B");
    DialogB::OpenDialog();
  });
  m.AddDialogToWaitList([&] { opened.push_back("nothing"); });  // decides not to open
  m.AddDialogToWaitList([&] {
    opened.push_back("C");
    DialogC::OpenDialog();
  });
  s.Run(2.f);
  EXPECT_TRUE(opened.empty()) << "nothing runs while a dialog is up";

  // The free second starts at the close, not at the end of the fade-out: 0.95 s is too short, and
  // 1.05 s is enough for B.
  a->Close();
  s.Run(0.95f);
  EXPECT_TRUE(opened.empty());
  s.Run(0.1f);
  EXPECT_EQ(opened, std::vector<std::string>{"B"});
  // B opening sets the free time back to zero, so the two remaining openers need another full
  // second after B closes.
  EXPECT_EQ(m.emptyDialogDuration(), 0.f);

  SDialogManager::instance().CloseDialog<DialogB>();
  s.Run(1.f);  // 1 s free: the opener that opens nothing runs ...
  EXPECT_EQ(opened, (std::vector<std::string>{"B", "nothing"}));
  s.Frames(1, 0.05f);  // ... and the next one on the following frame
  EXPECT_EQ(opened, (std::vector<std::string>{"B", "nothing", "C"}));
  EXPECT_TRUE(DialogC::isShowing());
  EXPECT_EQ(m.waitListCount(), 0u);
}

TEST_F(ManagerTest, QueuingRestartsTheWaitAndTimeScaleZeroHoldsIt) {
  int runs = 0;
  const float dt = 0.25f;  // exact in binary, so the one-second edge falls on a known frame
  s.Run(3.f, dt);          // free for a while already
  m.AddDialogToWaitList([&] { ++runs; });
  s.Run(0.75f, dt);
  EXPECT_EQ(runs, 0);
  // Adding 10 where the other opener adds 1 makes the order visible: 10 then 11 means this one ran
  // first, while the reverse would show 1 first.
  m.InsertDialogToWaitList([&] { runs += 10; }, 0);  // restarts the second, and runs first
  s.Run(0.5f, dt);
  EXPECT_EQ(runs, 0);
  // At scale zero the 0.5 s already gathered is kept but does not grow, so two more frames of 0.25
  // s complete the second afterwards.
  s.engine->GetTime().SetTimeScale(0.f);
  s.Run(5.f, dt);
  EXPECT_EQ(runs, 0);
  s.engine->GetTime().SetTimeScale(1.f);
  s.Frames(1, dt);  // 0.75 s
  EXPECT_EQ(runs, 0);
  s.Frames(1, dt);  // 1.0 s
  EXPECT_EQ(runs, 10);
  s.Frames(1, dt);
  EXPECT_EQ(runs, 11);

  // Both openers have run and the list is empty, so index 1 lies past its end and -1 before its
  // start. Either one throws.
  EXPECT_THROW(m.InsertDialogToWaitList([] {}, 1), std::logic_error);
  EXPECT_THROW(m.InsertDialogToWaitList([] {}, -1), std::logic_error);
}

TEST_F(ManagerTest, CloseAllClosesEachDialogOnceAndEventsCarryTheClass) {
  m.CloseAllDialog();  // none: nothing happens
  std::vector<std::string> events;
  int owner = 0;
  // The address of owner is the key under which these callbacks are later removed. They capture
  // locals by reference, so they must be gone before the test returns.
  SDialogManager::listener().OnDialogOpen(
      &owner, [&](std::type_index t) { events.push_back("open " + Orvane::DialogTypeName(t)); });
  SDialogManager::listener().OnDialogClose(
      &owner, [&](std::type_index t) { events.push_back("close " + Orvane::DialogTypeName(t)); });
  int runningChanges = 0;
  SPlayer::listener().OnRunningChange(&owner, [&] { ++runningChanges; });

  DialogA::OpenDialog();
  DialogB::OpenDialog();
  EXPECT_EQ(m.dialogCount(), 2);
  EXPECT_NE(m.GetDialog<DialogB>(), nullptr);
  EXPECT_EQ(m.GetDialog<DialogC>(), nullptr);
  // Drops the calls recorded while opening, so the counts below cover the closing alone.
  TakeCalls();
  m.CloseAllDialog();
  auto calls = TakeCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DialogA.OnClose"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DialogB.OnClose"), 1);
  EXPECT_FALSE(m.hasAnyDialog());
  EXPECT_EQ(events, (std::vector<std::string>{"open DialogA", "open DialogB", "close DialogA", "close DialogB"}));
  // The second dialog to open and the first to close do not change the running state, so two
  // dialogs still give two changes.
  EXPECT_EQ(runningChanges, 2);  // stopped once, running again once

  SDialogManager::listener().Remove(&owner);
  SPlayer::listener().Remove(&owner);
}

TEST_F(ManagerTest, ClosingDialogFadingOutLetsTheClassOpenAgain) {
  DialogA* first = DialogA::OpenDialog();
  first->Close();
  DialogA* second = DialogA::OpenDialog();
  EXPECT_NE(first, second);
  // The first dialog is still fading out here, so its pointer is valid. The reference then tells
  // when it is destroyed without touching freed memory.
  ui::Ref<ui::Object> r1(first);
  s.Run(0.5f);
  EXPECT_FALSE(r1.alive());
  EXPECT_EQ(m.GetDialog<DialogA>(), second) << "the old one's end does not unregister the new one";
}

TEST_F(ManagerTest, VersionSixAnimationGrowsFromSixTenthsAndShrinksToThreeTenths) {
  auto* d = V6Dialog<2>::OpenDialog();
  EXPECT_FLOAT_EQ(d->scaleX(), 0.6f);
  EXPECT_FLOAT_EQ(d->alpha(), 0.f);
  EXPECT_EQ(d->pivotX(), 0.5f);
  s.Run(0.2f);
  // Alpha takes 0.2 s and scale 0.4 s. The dialog stays untouchable until the longer of the two
  // has finished.
  EXPECT_FLOAT_EQ(d->alpha(), 1.f);
  EXPECT_LT(d->scaleX(), 1.f);
  EXPECT_FALSE(d->touchable());
  s.Run(0.2f);
  EXPECT_FLOAT_EQ(d->scaleX(), 1.f);
  EXPECT_TRUE(d->touchable());

  d->Close();
  ui::Ref<ui::Object> ref(d);
  s.Run(0.2f);
  EXPECT_FLOAT_EQ(d->alpha(), 0.f);
  EXPECT_TRUE(ref.alive()) << "the end waits for the 0.4 s scale";
  s.Run(0.2f);
  EXPECT_FALSE(ref.alive());

  // Any other type uses the common animation.
  auto* common = V6Dialog<1>::OpenDialog();
  EXPECT_FLOAT_EQ(common->scaleX(), 0.7f);
  s.Run(0.4f);
  EXPECT_FLOAT_EQ(common->scaleX(), 1.f);
  common->Close();
  ui::Ref<ui::Object> cref(common);
  // The common hide animation is over within 0.2 s, where version six still had its scale running.
  s.Run(0.2f);
  EXPECT_FALSE(cref.alive());
}

}  // namespace
