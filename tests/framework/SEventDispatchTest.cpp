/*
 * Tests the event hub that keeps callbacks by event kind and owner and calls them on an emit.
 * While an emit walks the table it is locked, and subscriptions and removals made by callbacks are
 * held back until the outermost walk ends. RemoveGone differs from Remove in that the owner gets
 * no further call even in the walk under way. The tests record the calls and compare their order,
 * often over two emits, since deferred changes show in the second.
 */
#include "framework/SEventDispatch.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

enum class Ev { A = 0, B = 1, C = 2, D = 3 };

using Hub = Orvane::SEventDispatch<Ev>;

struct Recorder {
  std::vector<std::string> calls;
};

TEST(SEventDispatch, ArgumentCountDecidesWhichCallbacksRun) {
  Hub hub;
  Recorder rec;
  int owner = 0;
  hub.Add(&owner, Ev::A, Hub::Callback([&] { rec.calls.push_back("plain"); }));
  // Runs just for an emit with exactly one argument. With none, with two or with an empty list,
  // the plain callback runs alone.
  hub.AddArg<int>(&owner, Ev::A, [&](int v) { rec.calls.push_back("arg" + std::to_string(v)); });

  hub.EmitEvent(Ev::A);
  hub.EmitEvent(Ev::A, std::any(7));
  hub.EmitEvent(Ev::A, Orvane::Args{1, 2});
  hub.EmitEvent(Ev::A, Orvane::Args{});
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"plain", "plain", "arg7", "plain", "plain"}));
}

TEST(SEventDispatch, ChangesDuringEmitWaitForItsEnd) {
  Hub hub;
  Recorder rec;
  int a = 0, b = 0, late = 0;
  hub.Add(&a, Ev::B, Hub::Callback([&] {
    rec.calls.push_back("a");
    // The removal waits, so b is still called in this emit and is gone in the next one.
    hub.Remove(&b);  // b still runs in this emit
    hub.Add(&late, Ev::B, Hub::Callback([&] { rec.calls.push_back("late"); }));
  }));
  hub.Add(&b, Ev::B, Hub::Callback([&] { rec.calls.push_back("b"); }));

  hub.EmitEvent(Ev::B);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"a", "b"}));
  rec.calls.clear();
  hub.EmitEvent(Ev::B);
  // The "late" called here was added by the first emit. This emit has queued another, which would
  // be called from the third on.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"a", "late"}));  // b is gone, the second "late" joins after
}

TEST(SEventDispatch, AnOwnerRemovedAsGoneGetsNoFurtherCallOfTheEmitUnderWay) {
  Hub hub;
  std::vector<std::string> calls;
  int closer = 0, gone = 0, other = 0;
  hub.Add(&closer, Ev::A, Hub::Callback([&] {
    calls.push_back("closer");
    hub.EmitEvent(Ev::B);  // a nested walk: the mark must hold for the outer one too
  }));
  hub.Add(&gone, Ev::A, Hub::Callback([&] { calls.push_back("gone"); }));
  hub.AddArg<int>(&gone, Ev::A, [&](int) { calls.push_back("gone-arg"); });
  hub.Add(&other, Ev::A, Hub::Callback([&] { calls.push_back("other"); }));
  hub.Add(&closer, Ev::B, Hub::Callback([&] {
    calls.push_back("inner");
    // Called two walks deep. Both "gone" callbacks come later in the outer walk, and neither may
    // run there.
    hub.RemoveGone(&gone);
    hub.Add(&gone, Ev::A, Hub::Callback([&] { calls.push_back("resubscribed"); }));
  }));

  // One argument is passed so that the "gone-arg" callback would be due as well. Without it, its
  // absence would prove nothing.
  hub.EmitEvent(Ev::A, std::any(1));
  EXPECT_EQ(calls, (std::vector<std::string>{"closer", "inner", "other"}));
  EXPECT_FALSE(hub.items.HasOwner(&gone)) << "a subscription made while going away ends with the removal";

  // The mark ends with the walk: the same address subscribing afterwards is a new owner.
  hub.Remove(&closer);
  calls.clear();
  hub.Add(&gone, Ev::A, Hub::Callback([&] { calls.push_back("new"); }));
  hub.EmitEvent(Ev::A);
  EXPECT_EQ(calls, (std::vector<std::string>{"other", "new"}));
}

TEST(SEventDispatch, RemoveAndResubscribeDuringEmitEndsWithNone) {
  Hub hub;
  int calls = 0;
  int owner = 0;
  hub.Add(&owner, Ev::A, Hub::Callback([&] {
    ++calls;
    hub.Remove(&owner);
    // The queued removal takes this new subscription along although it was made afterwards, so the
    // second emit finds nobody and the count stays 1.
    hub.Add(&owner, Ev::A, Hub::Callback([&] { ++calls; }));
  }));
  hub.EmitEvent(Ev::A);
  hub.EmitEvent(Ev::A);
  EXPECT_EQ(calls, 1);
}

TEST(SEventDispatch, NestedEmitKeepsOuterWalkLocked) {
  Hub hub;
  std::vector<std::string> calls;
  int outer = 0, victim = 0;
  hub.Add(&outer, Ev::A, Hub::Callback([&] {
    calls.push_back("outer");
    hub.EmitEvent(Ev::B);
    // The outer walk is still running: this removal must not cut it short.
    hub.Remove(&victim);
    // The inner emit has ended, but the table must stay locked for the outer walk. A plain flag
    // cleared by the inner one would let the removal above change the list being walked.
    EXPECT_TRUE(hub.items.IsLocked());
  }));
  hub.Add(&victim, Ev::A, Hub::Callback([&] { calls.push_back("victim"); }));
  hub.Add(&outer, Ev::B, Hub::Callback([&] { calls.push_back("inner"); }));

  hub.EmitEvent(Ev::A);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "victim"}));
  EXPECT_FALSE(hub.items.IsLocked());
  calls.clear();
  hub.EmitEvent(Ev::A);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST(SEventDispatch, ThrowingCallbackUnlocksAndAppliesDeferredChanges) {
  Hub hub;
  int owner = 0, added = 0;
  int addedCalls = 0;
  hub.Add(&owner, Ev::C, Hub::Callback([&] {
    hub.Add(&added, Ev::C, Hub::Callback([&] { ++addedCalls; }));
    // The exception passes through the emit to its caller. The lock has to be released on that
    // path too, or later changes would be held back for good.
    throw std::runtime_error("boom");
  }));
  EXPECT_THROW(hub.EmitEvent(Ev::C), std::runtime_error);
  EXPECT_FALSE(hub.items.IsLocked());
  EXPECT_TRUE(hub.items.HasOwner(&added));

  hub.Remove(&owner);  // takes effect at once: the table is unlocked
  EXPECT_FALSE(hub.items.HasOwner(&owner));
  // The throwing owner is gone, so this emit completes and calls the one added during the failed
  // emit for the first time.
  hub.EmitEvent(Ev::C);
  EXPECT_EQ(addedCalls, 1);
}

TEST(SEventDispatch, UnknownKindsAndOwnersChangeNothing) {
  Hub hub;
  int owner = 0, stranger = 0;
  hub.Add(&owner, Ev::A, Hub::Callback([] {}));
  hub.Add(&owner, Ev::B, Hub::Callback([] {}));
  // Lists exist for A and B so far. Emitting a kind without a list does nothing and leaves no lock
  // behind.
  hub.EmitEvent(Ev::D);  // beyond the list count
  EXPECT_FALSE(hub.items.IsLocked());
  hub.Remove(&stranger);
  hub.Remove(&stranger);

  hub.Add(&owner, Ev::D, Hub::Callback([] {}));
  // Adding to D, value 3, grows the table from two lists to four. The list for C is created on the
  // way and stays empty.
  EXPECT_EQ(hub.items.ListCount(), 4u);
  EXPECT_EQ(hub.items.CountOf(Ev::C), 0u);
  EXPECT_EQ(hub.items.CountOf(Ev::D), 1u);

  // The same callback added twice is called twice.
  int calls = 0;
  Hub::Callback twice = [&] { ++calls; };
  hub.Add(&stranger, Ev::C, twice);
  hub.Add(&stranger, Ev::C, twice);
  hub.EmitEvent(Ev::C);
  EXPECT_EQ(calls, 2);
  hub.Remove(&owner);
  // Removing an owner that is already gone changes nothing.
  hub.Remove(&owner);
  EXPECT_EQ(hub.items.CountOf(Ev::A), 0u);
}

TEST(SEventDispatch, BadSubscriptionsThrowNamingTheCause) {
  Hub hub;
  int owner = 0;
  try {
    hub.Add(nullptr, Ev::A, Hub::Callback([] {}));
    // Reached when the null owner is accepted. It ends the test as failed.
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("null owner"), std::string::npos);
  }
  // The kind serves as a list index, so a negative one is refused.
  EXPECT_THROW(hub.Add(&owner, static_cast<Ev>(-1), Hub::Callback([] {})), std::logic_error);
}

}  // namespace
