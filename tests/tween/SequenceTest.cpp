/*
 * Checks how a sequence lays tweens, intervals, callbacks and other sequences on one timeline and
 * plays them. The fixture holds a Manager, a float that linear tweens drive and a list of event
 * names. Tests build a sequence, step the manager by hand and compare the value and the list,
 * whose order is the order in which the timeline reached each part. Later groups kill sequences or
 * their parts midway and check the errors for building them wrongly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "tween/Manager.h"

namespace {

using tween::Ease;
using tween::LoopType;
using tween::Manager;
using tween::Sequence;
using tween::Tween;
using tween::UpdateType;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Seq : ::testing::Test {
  Manager m;
  float value = 0.f;
  float clock = 0.f;  // total time handed to the manager so far
  std::vector<std::string> events;
  engine::LogCapture log;

  Tween FloatTo(float end, float duration) {
    // Tweens made here all read and write the same value, so one placed after another in a
    // sequence starts from where the earlier one left it.
    return m.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
  tween::Callback Note(const std::string& name) {
    return [this, name] { events.push_back(name); };
  }
  tween::Callback NoteTime(const std::string& name) {
    // Five characters keep three decimals for times below 10, so 0.75 is noted as 0.750.
    return [this, name] { events.push_back(name + "@" + std::to_string(clock).substr(0, 5)); };
  }
  // Works for tweens and sequences alike and returns the same handle type, so a recorded sequence
  // can still be appended to. A copied handle refers to the same tween, so passing by value loses
  // nothing.
  template <class H>
  H Record(H h, const std::string& name) {
    h.OnStart(Note(name + " start"))
        .OnComplete(Note(name + " complete"))
        .OnKill(Note(name + " kill"));
    return h;
  }
  void Step(float dt, int times = 1) {
    for (int i = 0; i < times; ++i) {
      // The clock moves before the update, so a callback notes the time at the end of the step it
      // runs in.
      clock += dt;
      m.Update(dt);
    }
  }
};

TEST_F(Seq, TwoPartsSteppedAcrossTheirBoundaryEndExactlyOnTime) {
  float a = 0.f;
  float b = 0.f;
  Tween ta = Record(m.To<float>([&] { return a; }, [&](float v) { a = v; }, 3.f, 0.3f), "A")
                 .SetEase(Ease::Linear);
  Tween tb = Record(m.To<float>([&] { return b; }, [&](float v) { b = v; }, 3.f, 0.3f), "B")
                 .SetEase(Ease::Linear);
  Sequence s = Record(m.NewSequence(), "S").Append(ta).Append(tb);
  EXPECT_FLOAT_EQ(s.Duration(), 0.6f);

  Step(0.25f);
  EXPECT_FLOAT_EQ(a, 2.5f);
  // The step crosses the boundary at 0.3: A takes the 0.05 it still needs and B gets the remaining
  // 0.2, so b is 3 * 0.2 / 0.3 = 2.
  Step(0.25f);
  EXPECT_FLOAT_EQ(a, 3.f);
  EXPECT_NEAR(b, 2.f, 1e-5f);
  EXPECT_THAT(events, ElementsAre("S start", "A start", "A complete", "B start"));
  // Without this the sequence would be killed on completing, and its final state could not be read
  // below.
  s.SetAutoKill(false);
  Step(0.25f);
  EXPECT_FLOAT_EQ(b, 3.f);
  EXPECT_TRUE(s.IsComplete());
  // The steps add up to 0.75, but the elapsed time stops at the duration, hence the exact
  // comparison.
  EXPECT_EQ(s.Elapsed(), 0.6f);
  s.Kill();
  // The sequence reports its kill before its parts do, and they follow in the order they were
  // added.
  EXPECT_THAT(events, ElementsAre("S start", "A start", "A complete", "B start", "B complete",
                                  "S complete", "S kill", "A kill", "B kill"));
  EXPECT_FALSE(ta.IsActive());
}

// a: 0-1, b: 0-0.5 (joined), c: 0.25-0.5 (inserted), callbacks at 0.75 and 1.5 (after an
// interval of 0.5).
Sequence BuildTimeline(Seq& f) {
  Manager& m = f.m;
  Sequence s = m.NewSequence();
  // Join starts b together with a, the part appended last, so only a and the interval set the
  // length: 1 + 0.5 = 1.5.
  s.Append(f.Record(m.Empty(1.f), "a"))
      .Join(f.Record(m.Empty(0.5f), "b"))
      .AppendInterval(0.5f)
      .AppendCallback(f.NoteTime("end callback"))
      .Insert(0.25f, f.Record(m.Empty(0.25f), "c"))
      .InsertCallback(0.75f, f.NoteTime("inserted callback"));
  return s;
}

TEST_F(Seq, OneLargeStepStillRunsEverythingInTimeOrder) {
  Sequence s = BuildTimeline(*this);
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  s.OnComplete(Note("S complete"));
  // This test calls the manager directly, so the clock stays at 0 and both timed notes read 0.000
  // although they lie at 0.75 and 1.5 on the timeline.
  clock = 0.f;
  m.Update(5.f);
  EXPECT_THAT(events, ElementsAre("a start", "b start", "c start", "b complete", "c complete",
                                  "inserted callback@0.000", "a complete",
                                  "end callback@0.000", "S complete", "a kill", "b kill",
                                  "c kill"));
}

TEST_F(Seq, EntriesKeepAbsoluteStartTimes) {
  BuildTimeline(*this);
  // Steps of 0.125 are exact in binary, so the sums land right on each boundary and the noted
  // times match without a tolerance. Sixteen of them reach 2, past the end at 1.5.
  Step(0.125f, 16);
  EXPECT_THAT(events, ElementsAre("a start", "b start", "c start", "b complete", "c complete",
                                  "inserted callback@0.750", "a complete",
                                  "end callback@1.500", "a kill", "b kill", "c kill"));
}

TEST_F(Seq, NestedSequencesKeepTheirCallbacks) {
  Sequence inner = m.NewSequence();
  inner.Append(Record(m.Empty(0.2f), "x"))
      .AppendCallback(Note("inner callback"))
      .Append(Record(m.Empty(0.2f), "y"))
      .OnComplete(Note("inner complete"));
  Tween innerAsTween = inner;  // kept like any tween, nested like a sequence
  Sequence outer = m.NewSequence();
  // The inner sequence fills 0.1 to 0.5 of the outer one, with its own callback at 0.3, and the
  // outer callback follows at 0.5.
  outer.AppendInterval(0.1f).Append(innerAsTween).AppendCallback(Note("outer callback"));
  outer.OnComplete(Note("outer complete"));
  Step(0.15f, 4);
  EXPECT_THAT(events, ElementsAre("x start", "x complete", "inner callback", "y start",
                                  "y complete", "inner complete", "outer callback",
                                  "outer complete", "x kill", "y kill"));
}

TEST_F(Seq, RestartLoopsRewindAndReplay) {
  Sequence s = m.NewSequence();
  // Relative parts read their start when reached: 0 -> 10 -> 20, and each loop starts over.
  s.Append(FloatTo(10.f, 1.f).SetRelative())
      .Append(FloatTo(10.f, 1.f).SetRelative())
      .AppendCallback(Note("callback"))
      .SetLoops(2);
  s.OnStepComplete(Note("loop"));
  // A loop lasts 2, so 2.5 is half a second into the second one: the value went back to 0 and has
  // climbed to 5.
  Step(2.5f);
  EXPECT_FLOAT_EQ(value, 5.f);
  EXPECT_THAT(events, ElementsAre("callback", "loop"));
  // Without the rewind the relative parts would go on from 20 and end at 40.
  Step(2.f);
  EXPECT_FLOAT_EQ(value, 20.f);
  EXPECT_THAT(events, ElementsAre("callback", "loop", "callback", "loop"));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Seq, YoyoLoopsPlayBackwardsAndCrossCallbacksBothWays) {
  Sequence s = m.NewSequence();
  s.Append(FloatTo(10.f, 1.f)).InsertCallback(0.5f, NoteTime("half")).SetLoops(2, LoopType::Yoyo);
  // 1.25 is a quarter of the way back, so the value is 10 - 2.5 = 7.5.
  Step(0.25f, 5);
  EXPECT_FLOAT_EQ(value, 7.5f);
  // On the way back the callback at 0.5 is crossed at 2 - 0.5 = 1.5, and the second loop ends at
  // the start value.
  Step(0.25f, 3);
  EXPECT_FLOAT_EQ(value, 0.f);
  EXPECT_THAT(events, ElementsAre("half@0.500", "half@1.500"));
}

TEST_F(Seq, EmptyTimeOfCallbacksRunsThemOnceInOneStep) {
  Sequence s = m.NewSequence();
  // Both callbacks sit at time 0 of a sequence without length. The first step runs them and
  // completes it, and the later steps must not repeat them.
  s.AppendCallback(Note("one")).AppendCallback(Note("two")).OnComplete(Note("done"));
  Step(0.016f, 3);
  EXPECT_THAT(events, ElementsAre("one", "two", "done"));
}

TEST_F(Seq, ManualSequenceLoopingForeverRunsUntilStopped) {
  Sequence s = m.NewSequence();
  s.Append(FloatTo(10.f, 1.f)).SetLoops(-1).SetUpdate(UpdateType::Manual);
  // The manager's normal update must leave a manual sequence where it is.
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 0.f);
  // Ten advances of 0.35 make 3.5: three whole loops and half of the fourth.
  for (int i = 0; i < 10; ++i) s.ManualAdvance(0.35f);
  EXPECT_NEAR(value, 5.f, 1e-4f);
  EXPECT_EQ(s.CompletedLoops(), 3);
  EXPECT_TRUE(s.IsActive());
}

TEST_F(Seq, NestedDelaysTakeTheirPlaceOnTheTimeline) {
  Sequence s = m.NewSequence();
  s.Append(m.Empty(0.5f))
      .Append(FloatTo(10.f, 1.f).SetDelay(0.5f).OnStart(NoteTime("moving")))
      .AppendCallback(NoteTime("end"));
  // The nested tween's delay counts towards the length: 0.5 + 0.5 + 1 = 2. Its start is reported
  // at 1, when the delay is over, not at 0.5.
  EXPECT_FLOAT_EQ(s.Duration(), 2.f);
  Step(0.25f, 6);
  EXPECT_FLOAT_EQ(value, 5.f);
  Step(0.25f, 2);
  EXPECT_THAT(events, ElementsAre("moving@1.000", "end@2.000"));
}

// [SECTION] Killing mid-sequence

TEST_F(Seq, KillCompletingRunsWhatWasLeftInOrder) {
  Sequence s = m.NewSequence();
  s.Append(FloatTo(10.f, 1.f))
      .AppendCallback(Note("callback"))
      .Append(Record(m.Empty(1.f), "last"))
      .OnComplete(Note("S complete"));
  Step(0.5f);
  // Killing with completion first plays the rest of the timeline, so the part not yet reached
  // still starts and completes before the kills are reported.
  s.Kill(true);
  EXPECT_FLOAT_EQ(value, 10.f);
  EXPECT_THAT(events, ElementsAre("callback", "last start", "last complete", "S complete",
                                  "last kill"));
}

TEST_F(Seq, KillByTargetMidSequenceDropsItsPendingCallbacks) {
  Tween first = FloatTo(10.f, 1.f);
  Tween second = Record(FloatTo(0.f, 1.f), "second");
  Sequence s = Record(m.NewSequence(), "S");
  s.Append(first).AppendCallback(Note("pending")).Append(second).SetTarget(5);
  Step(0.5f);
  // The count is 1 because the sequence alone carries the target; its parts die with it and are
  // not counted.
  EXPECT_EQ(m.KillTarget(5), 1);
  Step(2.f);
  EXPECT_FLOAT_EQ(value, 5.f);
  // The second tween reports its kill although it was never reached, while the pending callback is
  // dropped.
  EXPECT_THAT(events, ElementsAre("S start", "S kill", "second kill"));
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  EXPECT_FALSE(m.HasTarget(5));
}

TEST_F(Seq, KillingANestedTweensTargetSkipsItAndTheSequenceGoesOn) {
  float other = 0.f;
  bool otherAlive = true;
  Sequence s = m.NewSequence();
  s.Append(FloatTo(10.f, 1.f).SetTarget(9))
      .Join(m.To<float>([&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f)
                .SetEase(Ease::Linear)
                .SetTarget(10, [&] { return otherAlive; }))
      .AppendCallback(Note("after"))
      .OnComplete(Note("S complete"));
  Step(0.5f);
  // One part goes by an explicit kill, the other by its target check turning false. Both values
  // freeze at half way, yet the sequence keeps its timeline and still reaches the callback at 1.
  EXPECT_EQ(m.KillTarget(9), 1);
  otherAlive = false;
  Step(1.f);
  EXPECT_FLOAT_EQ(value, 5.f);
  EXPECT_FLOAT_EQ(other, 0.5f);
  EXPECT_THAT(events, ElementsAre("after", "S complete"));
}

TEST_F(Seq, ACallbackMayKillItsOwnSequence) {
  Sequence s = m.NewSequence();
  // The kill comes in the middle of the sequence's own step, so the step must stop there: the
  // later tween never starts and reports only its kill.
  s.AppendCallback([&] { s.Kill(); }).Append(Record(FloatTo(10.f, 1.f), "later"));
  Step(0.5f);
  Step(0.5f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FLOAT_EQ(value, 0.f);
  EXPECT_THAT(events, ElementsAre("later kill"));
}

// [SECTION] Misuse

void ExpectLogicError(const std::function<void()>& fn, const std::string& fragment) {
  // Only a std::logic_error with the fragment in its text passes; an exception of another type
  // leaves this helper and fails the test.
  try {
    fn();
    ADD_FAILURE() << "expected std::logic_error mentioning " << fragment;
  } catch (const std::logic_error& e) {
    EXPECT_THAT(e.what(), HasSubstr(fragment));
  }
}

TEST_F(Seq, MisuseThrowsNamingTheCause) {
  Sequence s = m.NewSequence();
  Tween nested = FloatTo(1.f, 1.f);
  s.Append(nested);
  ExpectLogicError([&] { nested.SetLoops(2); }, "already inside a sequence");
  ExpectLogicError([&] { m.NewSequence().Append(nested); }, "already inside a sequence");
  ExpectLogicError([&] { s.Append(s); }, "cannot contain itself");
  Sequence holder = m.NewSequence();
  // Once inside another sequence, s can take no more parts itself.
  holder.Append(s);
  ExpectLogicError([&] { s.AppendCallback([] {}); }, "already nested");

  Tween running = FloatTo(1.f, 1.f);
  // This step starts the holder and s within it, so the same kind of call on s now fails as
  // already started instead of already nested.
  Step(0.1f);
  ExpectLogicError([&] { m.NewSequence().Append(running); }, "already started");
  ExpectLogicError([&] { s.AppendInterval(1.f); }, "already started");
}

TEST_F(Seq, AddingADeadTweenIsLoggedAndIgnored) {
  Tween dead = FloatTo(1.f, 1.f);
  dead.Kill();
  Sequence s = m.NewSequence();
  s.Append(dead);
  // The ignored tween takes no time on the timeline.
  EXPECT_FLOAT_EQ(s.Duration(), 0.f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "dead tween"));
}

}  // namespace
