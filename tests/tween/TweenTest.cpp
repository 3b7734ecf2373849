/*
 * Checks single tweens run by a Manager: reading the start value, interpolating, delays, loops,
 * kills, targets, callbacks that change the manager and jumps in time. Tests feed time in by hand,
 * then compare the driven value and the recorded events, which come as start, a step at each loop
 * end, complete and kill. A Tween is only a handle: it may outlive the tween it names, and calls
 * on it then have no effect.
 */
#include "tween/Manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

using tween::Axis;
using tween::Ease;
using tween::LoopType;
using tween::Manager;
using tween::Tween;
using tween::UpdateType;
using tween::Vec3;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A float the tweens drive, plus the events they report, in order.
struct Fixture : ::testing::Test {
  Manager m;
  float value = 0.f;
  std::vector<std::string> events;
  engine::LogCapture log;

  Tween FloatTo(float end, float duration) {
    // The setter writes the fixture's value, and tests also change it directly to see when the
    // tween reads its start.
    return m.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
  // A step marks the end of a loop, so a tween without extra loops still reports one step just
  // before it completes.
  Tween& Record(Tween& t, const std::string& name) {
    t.OnStart([this, name] { events.push_back(name + " start"); })
        .OnStepComplete([this, name] { events.push_back(name + " step"); })
        .OnComplete([this, name] { events.push_back(name + " complete"); })
        .OnKill([this, name] { events.push_back(name + " kill"); });
    return t;
  }
};

using TweenBasics = Fixture;

TEST_F(TweenBasics, ReadsStartAfterDelayRunsToEndAndIsKilled) {
  Tween t = FloatTo(10.f, 1.f).SetDelay(0.5f);
  Record(t, "t");
  value = 2.f;
  m.Update(0.25f);
  EXPECT_FLOAT_EQ(value, 2.f);  // still in the delay: nothing written
  EXPECT_TRUE(events.empty());
  value = 4.f;                  // the start value is read when the delay ends
  m.Update(0.75f);              // 0.25 of delay left, then 0.5 played
  // Half way from the 4 read at the end of the delay: 4 + 6 * 0.5 = 7. Had the start been read at
  // creation or on the first update, this would differ.
  EXPECT_FLOAT_EQ(value, 7.f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
  m.Update(0.75f);
  EXPECT_FLOAT_EQ(value, 10.f);
  EXPECT_THAT(events, ElementsAre("t start", "t step", "t complete", "t kill"));
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(m.ActiveCount(), 0u);
}

TEST_F(TweenBasics, WithoutAutoKillACompletedTweenStaysQueryable) {
  Tween t = FloatTo(1.f, 0.5f).SetAutoKill(false);
  m.Update(1.f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
  // At the end the time within the loop reads as the full length and does not wrap to 0.
  EXPECT_FLOAT_EQ(t.Elapsed(false), 0.5f);
}

TEST_F(TweenBasics, EveryValueType) {
  int64_t coins = 0;
  tween::Vec2 pos2;
  Vec3 pos3{1.f, 1.f, 1.f};
  tween::Color color{1.f, 1.f, 1.f, 1.f};
  m.To<int64_t>([&] { return coins; }, [&](int64_t v) { coins = v; }, int64_t{12345}, 1.f)
      .SetEase(Ease::Linear);
  m.To<tween::Vec2>([&] { return pos2; }, [&](tween::Vec2 v) { pos2 = v; }, {4.f, -4.f}, 1.f)
      .SetEase(Ease::Linear);
  m.To<Vec3>([&] { return pos3; }, [&](Vec3 v) { pos3 = v; }, {3.f, 5.f, 7.f}, 1.f)
      .SetEase(Ease::Linear);
  m.To<tween::Color>([&] { return color; }, [&](tween::Color c) { color = c; },
                     {0.f, 0.f, 0.f, 0.f}, 1.f)
      .SetEase(Ease::Linear);
  m.Update(0.5f);
  EXPECT_EQ(coins, 6173);  // 6172.5 rounds away from zero
  EXPECT_EQ(pos2, (tween::Vec2{2.f, -2.f}));
  // Each coordinate is interpolated on its own: 1 to 3, 1 to 5 and 1 to 7 give 2, 3 and 4.
  EXPECT_EQ(pos3, (Vec3{2.f, 3.f, 4.f}));
  EXPECT_EQ(color, (tween::Color{0.5f, 0.5f, 0.5f, 0.5f}));
  m.Update(0.5f);
  EXPECT_EQ(coins, 12345);
  EXPECT_EQ(pos3, (Vec3{3.f, 5.f, 7.f}));
  EXPECT_EQ(color, (tween::Color{0.f, 0.f, 0.f, 0.f}));
}

TEST_F(TweenBasics, DefaultEaseAppliesToUnsetEases) {
  m.SetDefaultEase(Ease::InQuad);
  // No ease is set here, so the manager's default applies: 0.5 squared is 0.25.
  m.To<float>([this] { return value; }, [this](float v) { value = v; }, 1.f, 1.f);
  m.Update(0.5f);
  EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenBasics, EmptyTweenIsATimer) {
  int done = 0;
  m.Empty(0.3f).OnComplete([&] { ++done; });
  m.Update(0.1f);
  m.Update(0.1f);
  EXPECT_EQ(done, 0);
  m.Update(0.1f);  // float steps add up to a hair under 0.3f: still completes on time
  EXPECT_EQ(done, 1);
}

TEST_F(TweenBasics, CapacityOnlyReservesRoom) {
  m.SetCapacity(2, 1);
  std::vector<float> values(50, 0.f);
  // The tweens hold references into the vector, so it must not grow while they run. Fifty tweens
  // against a capacity of 2 show that the capacity is no limit.
  for (auto& v : values) m.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 1.f);
  m.Update(1.f);
  for (float v : values) EXPECT_FLOAT_EQ(v, 1.f);
}

// [SECTION] Loops

struct LoopCase {
  LoopType type;
  float at1_25;  // value after 1.25 s of a 0 -> 10 linear tween of 1 s, two loops
  // A yoyo with an even number of loops ends at its start value, and an incremental one moves on
  // by the whole distance in each loop.
  float atEnd;
};

// Gives each case a readable suffix; the test framework needs these names to be unique.
std::string LoopName(const ::testing::TestParamInfo<LoopCase>& info) {
  switch (info.param.type) {
    case LoopType::Restart: return "Restart";
    case LoopType::Yoyo: return "Yoyo";
    case LoopType::Incremental: return "Incremental";
  }
  return "Unknown";
}

class Loops : public Fixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, KindsOfLoop) {
  const LoopCase& c = GetParam();
  Tween t = FloatTo(10.f, 1.f).SetLoops(2, c.type);
  Record(t, "t");
  m.Update(1.25f);
  // A quarter into the second loop the cases give 2.5 from a fresh start, 10 - 2.5 on the way back
  // and 10 + 2.5 when loops add up.
  EXPECT_FLOAT_EQ(value, c.at1_25);
  EXPECT_EQ(t.CompletedLoops(), 1);
  // Elapsed counts finished loops unless it is given false, which leaves the time within the
  // current loop.
  EXPECT_FLOAT_EQ(t.Elapsed(false), 0.25f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 1.25f);
  m.Update(1.f);
  EXPECT_FLOAT_EQ(value, c.atEnd);
  EXPECT_THAT(events, ElementsAre("t start", "t step", "t step", "t complete", "t kill"));
}

INSTANTIATE_TEST_SUITE_P(Tween, Loops,
                         ::testing::Values(LoopCase{LoopType::Restart, 2.5f, 10.f},
                                           LoopCase{LoopType::Yoyo, 7.5f, 0.f},
                                           LoopCase{LoopType::Incremental, 12.5f, 20.f}),
                         LoopName);

TEST_F(TweenBasics, OneBigStepCrossesEveryLoopAndEndsExactly) {
  Tween t = FloatTo(10.f, 0.1f).SetLoops(5, LoopType::Incremental);
  Record(t, "t");
  // The step is six times the whole 0.5 s, yet each loop end must be reported and the value must
  // stop at 5 * 10.
  m.Update(3.f);
  EXPECT_FLOAT_EQ(value, 50.f);
  EXPECT_EQ(std::count(events.begin(), events.end(), "t step"), 5);
  EXPECT_EQ(events.back(), "t kill");
}

TEST_F(TweenBasics, InfiniteLoopsNeverComplete) {
  Tween t = FloatTo(10.f, 0.5f).SetLoops(-1);
  int steps = 0;
  t.OnStepComplete([&] { ++steps; });
  // Forty steps of 0.1 make 4 s, which is eight loops of 0.5; rounding in the sum must neither
  // lose a loop end nor add one.
  for (int i = 0; i < 40; ++i) m.Update(0.1f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsComplete());
  EXPECT_EQ(steps, 8);
  // A tween that loops forever has no total length and reports -1.
  EXPECT_FLOAT_EQ(t.Duration(), -1.f);
}

TEST_F(TweenBasics, NegativeOrMissingTimeStandsStill) {
  Tween t = FloatTo(10.f, 1.f).SetDelay(0.5f).SetUpdate(UpdateType::Normal);
  // Negative and NaN deltas count as no time. A NaN added to the tween's clock would spoil all
  // later steps, but the 0.75 below still splits into 0.5 of delay and 0.25 played.
  m.Update(-1.f);
  m.Update(std::nanf(""));
  m.Update(0.75f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  // A NaN position is taken as the start.
  t.Goto(std::nanf(""));
  EXPECT_FLOAT_EQ(value, 0.f);
}

TEST_F(TweenBasics, ZeroLengthTweenLoopingForeverTakesOneLoopPerStep) {
  int steps = 0;
  // A loop without length could be crossed endlessly within a single update, so each update takes
  // just one.
  m.Empty(0.f).SetLoops(-1).OnStepComplete([&] { ++steps; });
  m.Update(1.f);
  m.Update(1.f);
  EXPECT_EQ(steps, 2);
}

// [SECTION] Relative values and axis constraints

TEST_F(TweenBasics, RelativeEndIsAnOffsetFromTheStartValue) {
  value = 5.f;
  FloatTo(3.f, 1.f).SetRelative();
  Vec3 pos{1.f, 2.f, 3.f};
  m.To<Vec3>([&] { return pos; }, [&](Vec3 v) { pos = v; }, {10.f, 0.f, -1.f}, 1.f)
      .SetRelative()
      .SetLoops(2, LoopType::Incremental);
  m.Update(1.f);
  EXPECT_FLOAT_EQ(value, 8.f);
  EXPECT_EQ(pos, (Vec3{11.f, 2.f, 2.f}));
  m.Update(1.f);
  // The second loop adds the offset again: 1 + 10 + 10 = 21 and 3 - 1 - 1 = 1.
  EXPECT_EQ(pos, (Vec3{21.f, 2.f, 1.f}));
}

TEST_F(TweenBasics, AxisConstraintLeavesTheOtherCoordinatesToOthers) {
  Vec3 pos{0.f, 0.f, 0.f};
  m.To<Vec3>([&] { return pos; }, [&](Vec3 v) { pos = v; }, {50.f, 99.f, 99.f}, 1.f)
      .SetEase(Ease::Linear)
      .SetAxis(Axis::X)
      .SetRelative();
  m.Update(0.5f);
  pos.y = 7.f;  // moved by someone else meanwhile
  m.Update(0.5f);
  // The y of 7 survives because the write takes the other coordinates as they are now, not as they
  // were at the start; the 99s of the end value are ignored.
  EXPECT_EQ(pos, (Vec3{50.f, 7.f, 0.f}));
}

// [SECTION] Manual and normal updates

TEST_F(TweenBasics, ManualTweensMoveOnlyWhenAdvanced) {
  Tween manual = FloatTo(10.f, 1.f).SetUpdate(UpdateType::Manual).SetLoops(2);
  Record(manual, "m");
  float other = 0.f;
  m.To<float>([&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f)
      .SetEase(Ease::Linear);
  m.Update(0.5f);
  EXPECT_FLOAT_EQ(value, 0.f);
  EXPECT_FLOAT_EQ(other, 0.5f);

  manual.ManualAdvance(1.25f);  // through the end of the first loop
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_THAT(events, ElementsAre("m start", "m step"));
  // Steps manual tweens through the manager, taking this one from 0.25 to 0.75 of its second loop.
  m.UpdateManual(0.5f);
  EXPECT_FLOAT_EQ(value, 7.5f);
  manual.ManualAdvance(1.f);  // a finite loop count completes, and auto-kill ends it
  EXPECT_FLOAT_EQ(value, 10.f);
  EXPECT_THAT(events, ElementsAre("m start", "m step", "m step", "m complete", "m kill"));
  EXPECT_FALSE(manual.IsActive());
}

TEST_F(TweenBasics, ManualAdvanceOfANormalTweenIsAProgrammingError) {
  Tween t = FloatTo(1.f, 1.f);
  try {
    // Called from outside an update, the error reaches the caller directly; errors thrown inside
    // callbacks are logged instead, as tests below show.
    t.ManualAdvance(0.1f);
    FAIL() << "expected std::logic_error";
  } catch (const std::logic_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("UpdateType::Manual"));
  }
}

TEST_F(TweenBasics, TweensIgnoringTimeScaleTakeTheUnscaledDelta) {
  float unscaled = 0.f;
  FloatTo(1.f, 1.f);
  m.To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.f, 1.f)
      .SetEase(Ease::Linear)
      .SetUpdate(UpdateType::Normal, true);
  // The first argument is the scaled delta and the second the real one; only the tween that
  // ignores the time scale uses the latter.
  m.Update(0.f, 0.5f);  // game paused by a time scale of 0
  EXPECT_FLOAT_EQ(value, 0.f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

// [SECTION] Killing, targets and dead handles

TEST_F(TweenBasics, KillCompletingOrNot) {
  Tween a = FloatTo(10.f, 1.f);
  Record(a, "a");
  float b = 0.f;
  Tween tb = m.To<float>([&] { return b; }, [&](float v) { b = v; }, 4.f, 1.f);
  Record(tb, "b");
  m.Update(0.5f);
  a.Kill();
  // Completing on kill jumps to the end value and reports step and complete before the kill, while
  // the plain kill above leaves its value at 5.
  tb.Kill(true);
  EXPECT_FLOAT_EQ(value, 5.f);
  EXPECT_FLOAT_EQ(b, 4.f);
  EXPECT_THAT(events, ElementsAre("a start", "b start", "a kill", "b step", "b complete", "b kill"));
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(tb.IsActive());
}

TEST_F(TweenBasics, KillCompletingALoopForeverTweenEndsItsCurrentLoop) {
  Tween t = FloatTo(10.f, 1.f).SetLoops(-1, LoopType::Incremental);
  Record(t, "t");
  m.Update(1.5f);
  // An endless tween has no last loop, so completing it finishes the loop it is in: from 15 on to
  // 20.
  t.Kill(true);
  EXPECT_FLOAT_EQ(value, 20.f);
  EXPECT_THAT(events, ElementsAre("t start", "t step", "t step", "t complete", "t kill"));
}

TEST_F(TweenBasics, KillTargetEndsOnlyThatTargetsTweens) {
  float other = 0.f;
  FloatTo(10.f, 1.f).SetTarget(7).SetId("fade");
  m.Empty(1.f).SetTarget(7).OnComplete([this] { events.push_back("pending callback"); });
  m.To<float>([&] { return other; }, [&](float v) { other = v; }, 10.f, 1.f).SetTarget(8);
  m.Update(0.5f);
  EXPECT_TRUE(m.HasTarget(7));
  // Counts the float tween and the timer. The timer's completion callback must not run later, and
  // the tween of target 8 carries on to its end.
  EXPECT_EQ(m.KillTarget(7), 2);
  EXPECT_FALSE(m.HasTarget(7));
  m.Update(1.f);
  EXPECT_FLOAT_EQ(value, 5.f);
  EXPECT_FLOAT_EQ(other, 10.f);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(m.KillById(std::string("fade")), 0);  // already gone with its target
}

TEST_F(TweenBasics, KillById) {
  FloatTo(10.f, 1.f).SetId(int64_t{3});
  Tween keep = FloatTo(10.f, 1.f).SetId("3");
  // The number 3 and the text "3" are different ids, so only the first tween goes.
  EXPECT_EQ(m.KillById(int64_t{3}), 1);
  EXPECT_TRUE(keep.IsActive());
}

TEST_F(TweenBasics, ATweenWhoseTargetIsGoneDoesNothingAndIsKilled) {
  bool alive = true;
  Tween t = FloatTo(10.f, 1.f).SetTarget(42, [&] { return alive; });
  Record(t, "t");
  m.Update(0.5f);
  alive = false;
  // The target check comes before the write, so the value stays at 5, and the tween is killed
  // without being completed.
  m.Update(0.25f);
  EXPECT_FLOAT_EQ(value, 5.f);
  EXPECT_THAT(events, ElementsAre("t start", "t kill"));
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, DeadHandlesDoNothingEvenAfterTheirSlotIsReused) {
  Tween dead = FloatTo(10.f, 1.f);
  dead.Kill();
  m.Update(0.f);  // releases the slot
  float other = 0.f;
  Tween fresh = m.To<float>([&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f);
  // The new tween may sit in the slot the dead handle points to, so the handle has to notice that
  // its own tween is gone. Otherwise these calls would complete, loop or move the wrong tween.
  dead.Kill(true);
  dead.SetLoops(3).OnComplete([this] { events.push_back("wrong tween"); });
  dead.Goto(1.f);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FALSE(dead.IsActive());
  EXPECT_FLOAT_EQ(dead.Elapsed(), 0.f);
  EXPECT_FALSE(Tween().IsActive());
  m.Update(1.f);
  EXPECT_TRUE(events.empty());
  EXPECT_FLOAT_EQ(other, 1.f);
}

// [SECTION] Callbacks that change the manager while it steps

TEST_F(TweenBasics, CallbacksMayKillTheirOwnTweenTheirTargetOrOthers) {
  float b = 0.f;
  float c = 0.f;
  Tween self = FloatTo(10.f, 1.f).SetTarget(1);
  self.OnUpdate([&] {
    // The lambda captures the handle by reference, so it must stay in scope for as long as the
    // tween can be updated.
    if (value >= 5.f) self.Kill();
  });
  Tween tb = m.To<float>([&] { return b; }, [&](float v) { b = v; }, 1.f, 0.5f).SetTarget(2);
  // Both the timer and this tween end at 0.5 under target 2. The kill made here comes first, so
  // the timer's callback must not run although it was due in the same update.
  tb.OnComplete([&] { m.KillTarget(2); });
  m.Empty(0.5f).SetTarget(2).OnComplete([this] { events.push_back("killed with target"); });
  Tween tc = m.To<float>([&] { return c; }, [&](float v) { c = v; }, 1.f, 1.f)
                 .SetEase(Ease::Linear);
  tc.OnUpdate([&] {
    // Created while the manager steps: waits for the next update.
    m.Empty(0.1f).OnStart([this] { events.push_back("late start"); });
  });
  // Kills and creations happen while the manager goes through its tweens; the unrelated third
  // tween must still get its full step.
  m.Update(0.5f);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(tb.IsActive());
  EXPECT_FLOAT_EQ(c, 0.5f);
  EXPECT_TRUE(events.empty());
  m.Update(0.25f);
  EXPECT_FLOAT_EQ(value, 5.f);
  EXPECT_FLOAT_EQ(c, 0.75f);
  EXPECT_EQ(events.front(), "late start");
}

TEST_F(TweenBasics, KillCompletingFromItsOwnCallbackFinishesIt) {
  Tween t = FloatTo(10.f, 1.f);
  Record(t, "t");
  t.OnUpdate([&] { t.Kill(true); });
  m.Update(0.5f);
  // Completing from within the tween's own update callback reports no step, unlike a completing
  // kill made from outside.
  EXPECT_THAT(events, ElementsAre("t start", "t complete", "t kill"));
}

TEST_F(TweenBasics, AThrowingCallbackIsLoggedAndOnlyItsTweenStops) {
  Tween bad = FloatTo(10.f, 1.f);
  bad.OnUpdate([] { throw std::runtime_error("boom"); });
  float other = 0.f;
  m.To<float>([&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f)
      .SetEase(Ease::Linear);
  m.Update(0.5f);
  // The throwing tween is killed, and the one created after it still takes its step in the same
  // update.
  EXPECT_FALSE(bad.IsActive());
  EXPECT_FLOAT_EQ(other, 0.5f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "boom"));
}

TEST_F(TweenBasics, UpdateFromACallbackIsAProgrammingError) {
  // The nested update throws inside a callback, so the error ends up in the log and does not reach
  // the test.
  FloatTo(1.f, 1.f).OnUpdate([this] { m.Update(0.1f); });
  m.Update(0.1f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "re-entrantly"));
}

// [SECTION] Going to a time

TEST_F(TweenBasics, GotoAppliesThePositionAndPausesUnlessPlaying) {
  Tween t = FloatTo(10.f, 1.f).SetLoops(3).SetDelay(2.f);
  Record(t, "t");
  // With loops of 1 s, 1.5 is half way through the second loop, hence a value of 5 and one loop
  // end reported.
  t.Goto(1.5f);  // skips the delay, into the second loop
  EXPECT_FLOAT_EQ(value, 5.f);
  EXPECT_EQ(t.CompletedLoops(), 1);
  EXPECT_THAT(events, ElementsAre("t start", "t step"));
  m.Update(0.25f);
  EXPECT_FLOAT_EQ(value, 5.f);  // paused
  t.Goto(0.25f, true);          // backwards: replayed silently
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(t.CompletedLoops(), 0);
  EXPECT_THAT(events, ElementsAre("t start", "t step"));
  // Asking to play cleared the pause, so this step goes on from 0.25 to 0.5.
  m.Update(0.25f);
  EXPECT_FLOAT_EQ(value, 5.f);  // playing again
  t.Goto(99.f);                 // the end completes it, crossing the three loop ends
  EXPECT_FLOAT_EQ(value, 10.f);
  // Four steps in all: one from the first jump and three from the last. Going back to the first
  // loop made its end count again.
  EXPECT_THAT(events, ElementsAre("t start", "t step", "t step", "t step", "t step",
                                  "t complete", "t kill"));
}

}  // namespace
