/*
 * Steps STimer by hand through Update, so elapsed time is exactly what each test passes in.
 * SetTimer takes an interval, a callback, an optional key and a run count, where 0 repeats without
 * end and leaving it out gives one run. While a step is running the list is locked: new timers
 * wait and join when the outermost Update ends. Many tests therefore change the timer from inside
 * its own callbacks.
 */
#include "framework/STimer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Orvane::STimer;

namespace {

TEST(STimer, OneShotFiresOnceAndIsGone) {
  STimer timer;
  int fired = 0;
  timer.SetTimer(1.f, [&] { ++fired; }, "once");
  timer.Update(0.5f);
  EXPECT_EQ(fired, 0);
  // The two halves add up to exactly 1 s, and reaching the interval is enough to fire.
  timer.Update(0.5f);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer.HasTimer("once"));
  EXPECT_EQ(timer.Count(), 0);
  timer.Update(5.f);
  EXPECT_EQ(fired, 1);
}

TEST(STimer, RepeatingTimerCarriesTheSurplus) {
  // Steps of 0.75 s fire at steps 2, 3 and 4, not 5.
  STimer timer;
  std::vector<int> firedAt;
  int step = 0;
  timer.SetTimer(1.f, [&] { firedAt.push_back(step); }, "rep", 0);
  // Elapsed time goes 0.75, then 1.5 fires and leaves 0.5, then 1.25 leaves 0.25, then 1.0 leaves
  // 0, and step 5 is back at 0.75. The callback reads the loop variable by reference to record its
  // step.
  for (step = 1; step <= 5; ++step) timer.Update(0.75f);
  EXPECT_EQ(firedAt, (std::vector<int>{2, 3, 4}));

  // One long step fires once and keeps the rest for the following steps.
  STimer burst;
  int fired = 0;
  burst.SetTimer(1.f, [&] { ++fired; }, "b", 0);
  burst.Update(3.5f);
  EXPECT_EQ(fired, 1);
  EXPECT_FLOAT_EQ(burst.GetPassTime("b"), 2.5f);
  // The 2.5 s left over pays out one run per step even when no time passes: 1.5 s remain, then 0.5
  // s, which is too little for a fourth run.
  burst.Update(0.f);
  burst.Update(0.f);
  EXPECT_EQ(fired, 3);
  burst.Update(0.f);
  EXPECT_EQ(fired, 3);
}

// Three steps give two runs; without the skipped step a zero interval would fire as soon as it was
// stepped.
TEST(STimer, ZeroIntervalSkipsItsFirstStep) {
  STimer timer;
  int fired = 0;
  timer.SetTimer(0.f, [&] { ++fired; }, std::nullopt, 0);
  timer.Update(0.1f);
  EXPECT_EQ(fired, 0);
  timer.Update(0.1f);
  timer.Update(0.1f);
  EXPECT_EQ(fired, 2);
}

TEST(STimer, ResettingAPausedKeyKeepsItPaused) {
  STimer timer;
  int first = 0, second = 0;
  timer.SetTimer(1.f, [&] { ++first; }, "k", 0);
  timer.Update(0.9f);
  timer.PauseTimerByKey("k");
  // Setting the key again replaces callback and interval and discards the 0.9 s already elapsed,
  // so the full 2 s remain. The pause belongs to the key and survives.
  timer.SetTimer(2.f, [&] { ++second; }, "k", 0);
  EXPECT_EQ(timer.Count(), 1);
  EXPECT_FLOAT_EQ(timer.GetLeftTime("k"), 2.f);
  timer.Update(5.f);
  EXPECT_EQ(first + second, 0);
  timer.ResumeTimerByKey("k");
  timer.Update(2.f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(STimer, CallbackResettingItsOwnKey) {
  STimer timer;
  std::vector<std::string> log;
  // Repeating: reset in place, keeps its slot and fires on its new schedule.
  timer.SetTimer(1.f, [&] {
    log.push_back("rep");
    timer.SetTimer(3.f, [&] { log.push_back("rep2"); }, "rep", 0);
  }, "rep", 0);
  // One-shot at its last run: already removed, so a new timer joins after the step.
  timer.SetTimer(1.f, [&] {
    log.push_back("once");
    timer.SetTimer(1.f, [&] { log.push_back("again"); }, "once");
  }, "once");
  // Both timers are due in this step. The repeating one starts over at 3 s and so fires after the
  // further steps of 1 s and 2 s; the new "once" fires after the first of them.
  timer.Update(1.f);
  EXPECT_EQ(log, (std::vector<std::string>{"rep", "once"}));
  EXPECT_EQ(timer.Count(), 2);
  EXPECT_TRUE(timer.HasTimer("once"));
  timer.Update(1.f);
  EXPECT_EQ(log.back(), "again");
  timer.Update(2.f);
  EXPECT_EQ(log.back(), "rep2");
}

TEST(STimer, RemovingTheNextTimerSkipsIt) {
  STimer timer;
  int second = 0;
  // Both timers are due in the same step and run in the order they were set, so the first can
  // still cancel the second.
  timer.SetTimer(1.f, [&] { timer.RemoveTimer("second"); }, "first");
  timer.SetTimer(1.f, [&] { ++second; }, "second");
  timer.Update(1.f);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(timer.Count(), 0);
}

TEST(STimer, TimersCreatedInAStepStartNextStep) {
  STimer timer;
  int created = 0;
  // The new interval of 0.5 s is shorter than the step that creates it, so counting that step's
  // time would fire it too early.
  timer.SetTimer(1.f, [&] { timer.SetTimer(0.5f, [&] { ++created; }); });
  timer.Update(1.f);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(timer.Count(), 1);
  timer.Update(0.5f);
  EXPECT_EQ(created, 1);
}

TEST(STimer, ClearDuringStepDropsEverything) {
  STimer timer;
  int fired = 0;
  // The amounts 1, 100 and 1000 show which callback ran. Clear must also drop the two timers still
  // waiting to join, while the one set after it survives and gives the 100.
  timer.SetTimer(1.f, [&] {
    timer.SetTimer(0.1f, [&] { ++fired; }, "early");
    timer.SetTimer(0.1f, [&] { ++fired; });
    timer.Clear();
    timer.SetTimer(0.1f, [&] { fired += 100; }, "after");
  });
  timer.SetTimer(1.f, [&] { fired += 1000; });  // cleared before its turn
  timer.Update(1.f);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(timer.Count(), 1);
  EXPECT_FALSE(timer.HasTimer("early"));
  timer.Update(1.f);
  EXPECT_EQ(fired, 100);
  EXPECT_EQ(timer.Count(), 0);
}

TEST(STimer, ThrowingCallbackLeavesTheListUsable) {
  STimer timer;
  int later = 0;
  timer.SetTimer(1.f, [&] {
    timer.SetTimer(1.f, [&] { ++later; });
    throw std::runtime_error("boom");
  });
  // The exception reaches the caller of Update, yet the end-of-step work must still happen.
  // Otherwise the list would stay locked and later timers would never join.
  EXPECT_THROW(timer.Update(1.f), std::runtime_error);
  EXPECT_EQ(timer.Count(), 1);  // the timer made before the throw has joined
  timer.SetTimer(1.f, [&] { ++later; }, "direct");
  EXPECT_EQ(timer.Count(), 2);  // not deferred: the list is unlocked
  timer.Update(1.f);
  EXPECT_EQ(later, 2);
}

TEST(STimer, NestedUpdateJoinsOnlyAtTheOuterEnd) {
  STimer timer;
  int inner = 0;
  bool nested = false;
  timer.SetTimer(1.f, [&] {
    // The inner Update can reach this callback again; the flag keeps it from nesting without end.
    if (nested) return;
    nested = true;
    timer.SetTimer(0.f, [&] { ++inner; }, std::nullopt, 0);
    timer.Update(0.f);
    // Still one: the inner Update has ended, but the outer one is walking the list, so the new
    // timer goes on waiting.
    EXPECT_EQ(timer.Count(), 1);
  }, "outer", 0);
  timer.Update(1.f);
  EXPECT_EQ(timer.Count(), 2);
  EXPECT_EQ(inner, 0);
}

TEST(STimer, KeyOperationsIgnoreUnknownKeys) {
  STimer timer;
  timer.RemoveTimer("none");
  timer.PauseTimerByKey("none");
  timer.CallTimer("none");
  EXPECT_EQ(timer.GetRunIndex("none"), 0);
  EXPECT_FLOAT_EQ(timer.GetLeftTime("none"), 0.f);
  int fired = 0;
  timer.SetTimer(10.f, [&] { ++fired; }, "k", 0);
  // Brings on a run of the ten-second timer although no time passes, and that run counts in the
  // run index.
  timer.CallTimer("k");
  timer.Update(0.f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(timer.GetRunIndex("k"), 1);
}

}  // namespace
