/*
 * Drives each tween action against two kinds of target, a UI object and an engine transform, and
 * checks the end values, the timing and the bookkeeping. A run through `RunTween` advances with
 * the fixture's `Step`; one through `RunTweenX` moves only when `UpdateTweenX` is called, or when
 * the running game's frame loop calls it. Both kinds are counted per target in one registry, which
 * has to fall back to zero after completion, stopping or disposal. Registry, manual list and
 * test-mode flag are reached through static names, so a test reads counts only for targets it made
 * or after a full stop.
 */
#include "framework/tw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "economy/Currency.h"
#include "engine/Preferences.h"
#include "framework/SPlayer.h"
#include "framework/SPresenter.h"
#include "sdk/Sdk.h"
#include "tween/Ease.h"
#include "TwFixture.h"

namespace {

using Orvane::tw;
using tween::Ease;

// [SECTION] Which action has a form for which target

struct FormRow {
  const char* name;
  // A factory rather than a ready action, so the UI run and the transform run of a row each get an
  // action of their own.
  std::function<tw::Action()> make;
  // Whether the action is expected to start on a UI text field; `onTransform` says the same for a
  // transform. With false, the returned tween must be inactive and nothing may be registered.
  bool onUi;
  bool onTransform;
};

TEST_F(TwTest, EachActionRunsOnlyOnTheTargetsItHasAFormFor) {
  const std::vector<FormRow> rows = {
      {"MoveTo", [] { return tw::MoveTo(0.1f, 1.f, 2.f); }, true, true},
      {"MoveByX", [] { return tw::MoveByX(0.1f, 1.f); }, true, true},
      {"ScaleTo", [] { return tw::ScaleTo(0.1f, 2.f); }, true, true},
      {"RotateTo", [] { return tw::RotateTo(0.1f, 90.f); }, true, false},
      {"RotateBy", [] { return tw::RotateBy(0.1f, 90.f); }, true, false},
      {"RotateZTo", [] { return tw::RotateZTo(0.1f, 90.f); }, true, true},
      {"RotateXBy", [] { return tw::RotateXBy(0.1f, 90.f); }, true, true},
      {"AlphaTo", [] { return tw::AlphaTo(0.1f, 0.f); }, true, true},
      {"Shake", [] { return tw::Shake(0.1f, 3.f); }, true, true},
      {"BezierFromTo 2D", [] { return tw::BezierFromTo(0.1f, 0, 0, 1, 1, 0.2f, 0.2f, 0.8f, 0.2f, 1); }, true, false},
      {"BezierFromTo 3D", [] { return tw::BezierFromTo(0.1f, {0, 0, 0}, {1, 1, 1}, 0.2f, 0.2f, 0.8f, 0.2f, 1); },
       false, true},
      {"Path", [] { return tw::Path(0.1f, {{1, 0, 0}, {1, 1, 0}}); }, true, true},
      {"NumberFromTo", [] { return tw::NumberFromTo(0.1f, 0.f, 1.f, nullptr); }, true, true},
      {"TextIntFromTo", [] { return tw::TextIntFromTo(0.1f, 0, 9, tw::NumberMode::Normal, "", ""); }, true, false},
      {"TextTemplateValueFromTo", [] { return tw::TextTemplateValueFromTo(0.1f, 0, 9, "n"); }, true, false},
      {"SeqCallback", [] { return tw::SeqCallback([] {}); }, false, false},
      {"Delay", [] { return tw::Delay(0.1f); }, true, true},
      {"Callback", [] { return tw::Callback(0.1f, [] {}); }, true, true},
      {"RemoveSelf", [] { return tw::RemoveSelf(5.f); }, true, true},
      {"Sequence", [] { return tw::Sequence({tw::Delay(0.1f)}); }, true, true},
  };
  // Has to be on before the loop: refusals are silent outside test mode, and the warning counts
  // below would then be zero.
  Orvane::Util::IsTestMode = true;
  for (const FormRow& row : rows) {
    SCOPED_TRACE(row.name);
    // A text field, not a plain component, because the text actions throw on any other UI object.
    // It is made anew for each row so that its registered count starts at zero.
    auto* field = ui::Create<ui::TextField>();
    root->AddChild(field);
    engine::Transform* node = Node();
    // Clears what earlier rows logged, since the count below is for this row alone.
    log.Clear();

    tween::Tween onUi = tw::RunTween(field, row.make());
    EXPECT_EQ(onUi.IsActive(), row.onUi);
    EXPECT_EQ(tw::RegisteredCount(field), row.onUi ? 1u : 0u);
    // The transform goes through `RunTweenX`, so the table covers the manual path as well as the
    // automatic one.
    tween::Tween onNode = tw::RunTweenX(node, row.make());
    EXPECT_EQ(onNode.IsActive(), row.onTransform);
    EXPECT_EQ(tw::RegisteredCount(node), row.onTransform ? 1u : 0u);
    // A refused action is a caller's slip worth a line in test mode, never a crash.
    const size_t refusals = (row.onUi ? 0u : 1u) + (row.onTransform ? 0u : 1u);
    // SeqCallback is refused by both targets and expects two lines, RotateTo is refused by the
    // transform alone and expects one, MoveTo expects none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), refusals);
    tw::UpdateTweenX(0.05f);  // refused actions left nothing behind to step
  }
}

// The same refused call is made twice on one node with only the flag changed, so the flag alone
// accounts for the log line.
TEST_F(TwTest, RefusedActionsLogOnlyInTestMode) {
  engine::Transform* node = Node();
  EXPECT_FALSE(tw::RunTween(node, tw::RotateTo(0.1f, 90.f)).IsActive());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
  Orvane::Util::IsTestMode = true;
  EXPECT_FALSE(tw::RunTween(node, tw::RotateTo(0.1f, 90.f)).IsActive());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TWRotateTo has no form for this kind of target"));

  // Inside a sequence the member is left out and the rest runs.
  log.Clear();
  // A member that is left out takes no time either: the move is complete after a single step of
  // 0.1 s. Had the rotation kept its slot, x would still be 0 at that point.
  tw::RunTween(node, tw::Sequence({tw::RotateTo(0.1f, 90.f), tw::MoveTo(0.1f, 4, 0)}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "left out of the sequence"));
  Step(0.1f);
  EXPECT_FLOAT_EQ(node->localPosition().x, 4);
}

// Separates misuse from a missing form. A null target, a null action and a text action on a UI
// object without text throw, whereas a text action on a transform is merely refused.
TEST_F(TwTest, CallerSlipsThrow) {
  ui::Component* box = Box("box", 0, 0, 10, 10);
  // The cast picks the UI overload; a bare nullptr would not say which kind of target is meant.
  EXPECT_THROW(tw::RunTween(static_cast<ui::Object*>(nullptr), tw::Delay(1.f)), std::logic_error);
  EXPECT_THROW(tw::RunTween(box, nullptr), std::logic_error);
  // Caught by hand because the message is checked too; the ADD_FAILURE line covers the case where
  // nothing is thrown.
  try {
    tw::RunTween(box, tw::TextTemplateValueFromTo(0.1f, 0, 1, "n"));
    ADD_FAILURE() << "no throw";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("not a text field"), std::string::npos);
  }
}

// [SECTION] End values per target: z rules and relative values

struct TransformRow {
  const char* name;
  tw::Action action;
  // Expected values once the tween is over, including the parts the action must leave alone.
  engine::Vector3 position, scale, euler;
};

TEST_F(TwTest, TransformFormsFollowTheirZRulesAndRelativeValues) {
  // No z value here equals a default such as 0 or 1, so an action that resets z instead of keeping
  // it shows up in the comparison.
  const engine::Vector3 p0{1, 2, 3}, s0{1, 1, 2}, e0{0, 0, 30};
  const std::vector<TransformRow> rows = {
      {"MoveTo x y keeps z", tw::MoveTo(0.2f, 10, 20), {10, 20, 3}, s0, e0},
      {"MoveTo x y z", tw::MoveTo(0.2f, 10, 20, 30), {10, 20, 30}, s0, e0},
      {"MoveBy x y", tw::MoveBy(0.2f, 1, 1), {2, 3, 3}, s0, e0},
      {"MoveToY", tw::MoveToY(0.2f, 7), {1, 7, 3}, s0, e0},
      {"MoveByZ", tw::MoveByZ(0.2f, 5), {1, 2, 8}, s0, e0},
      {"ScaleTo s drives z", tw::ScaleTo(0.2f, 1.2f), p0, {1.2f, 1.2f, 1.2f}, e0},
      {"ScaleTo x y sets z to 1", tw::ScaleTo(0.2f, 1.2f, 1.2f), p0, {1.2f, 1.2f, 1}, e0},
      {"ScaleBy x y leaves z", tw::ScaleBy(0.2f, 0.1f, 0.1f), p0, {1.1f, 1.1f, 2}, e0},
      {"ScaleBy s adds to z", tw::ScaleBy(0.2f, 0.1f), p0, {1.1f, 1.1f, 2.1f}, e0},
      {"RotateZBy", tw::RotateZBy(0.2f, 90), p0, s0, {0, 0, 120}},
      {"RotateXTo keeps the other angles", tw::RotateXTo(0.2f, 45), p0, s0, {45, 0, 30}},
      {"AlphaTo changes nothing", tw::AlphaTo(0.2f, 0), p0, s0, e0},
  };
  for (const TransformRow& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Transform* t = Node(p0);
    t->SetLocalScale(s0);
    t->SetLocalEulerAngles(e0);
    tw::RunTween(t, row.action);
    // Five steps make 0.25 s for tweens of 0.2 s. The spare step absorbs rounding in the summed
    // time and shows that the end value holds afterwards.
    Step(0.05f, 5);
    EXPECT_EQ(tw::RegisteredCount(t), 0u);
    const engine::Vector3 p = t->localPosition(), s = t->localScale(), e = t->localEulerAngles();
    EXPECT_NEAR(p.x, row.position.x, 1e-4f);
    EXPECT_NEAR(p.y, row.position.y, 1e-4f);
    EXPECT_NEAR(p.z, row.position.z, 1e-4f);
    EXPECT_NEAR(s.x, row.scale.x, 1e-4f);
    EXPECT_NEAR(s.y, row.scale.y, 1e-4f);
    EXPECT_NEAR(s.z, row.scale.z, 1e-4f);
    EXPECT_NEAR(e.x, row.euler.x, 1e-3f);
    EXPECT_NEAR(e.y, row.euler.y, 1e-3f);
    EXPECT_NEAR(e.z, row.euler.z, 1e-3f);
  }
}

// From 350 to 10 the turn is +20 through 360, not -340, so half-way reads 0 rather than 180. From
// -8 to 0 half-way is -4, read back as 356.
TEST_F(TwTest, TransformTurnsToAnAngleTakeTheShortWay) {
  struct Case {
    float from, to, half;  // the angle half-way, as the engine reads it back
  };
  for (const Case c : {Case{-8.f, 0.f, 356.f}, Case{350.f, 10.f, 0.f}, Case{10.f, 350.f, 0.f}, Case{0.f, 90.f, 45.f}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    engine::Transform* t = Node();
    t->SetLocalEulerAngles({0.f, 0.f, c.from});
    tw::RunTween(t, tw::RotateZTo(0.2f, c.to));
    Step(0.05f, 2);
    // The remainder folds the difference into -180 to 180, so a reading of 359.99 against an
    // expected 0 counts as -0.01 and passes.
    EXPECT_NEAR(std::remainder(t->localEulerAngles().z - c.half, 360.f), 0.f, 0.05f);
    Step(0.05f, 3);
    EXPECT_NEAR(std::remainder(t->localEulerAngles().z - c.to, 360.f), 0.f, 1e-3f);
  }
}

TEST_F(TwTest, UiFormsMoveFromWhereTheObjectIsWhenTheTweenStarts) {
  ui::Component* box = Box("box", 10, 20, 40, 40);
  box->SetRotation(30);
  // The delay postpones the start of the move to 0.1 s, which leaves time to shift the box before
  // the tween reads its start value.
  tw::RunTween(box, tw::Sequence({tw::Delay(0.1f), tw::MoveByX(0.2f, 50)}));
  tw::RunTween(box, tw::ScaleBy(0.2f, 0.5f));
  tw::RunTween(box, tw::RotateZBy(0.2f, 90));
  Step(0.05f);
  box->SetY(25);  // moved by something else before the x tween starts: y is left alone
  box->SetX(12);
  Step(0.05f, 6);
  // 12 + 50: the start is read when the move begins. Reading it when the sequence was built would
  // give 10 + 50 = 60.
  EXPECT_FLOAT_EQ(box->x(), 62);
  EXPECT_FLOAT_EQ(box->y(), 25);
  EXPECT_FLOAT_EQ(box->scaleX(), 1.5f);
  EXPECT_FLOAT_EQ(box->scaleY(), 1.5f);
  EXPECT_FLOAT_EQ(box->rotation(), 120);
}

TEST_F(TwTest, AlphaToAppliesItsEase) {
  ui::Component* box = Box("box", 0, 0, 10, 10);
  tw::RunTween(box, tw::AlphaTo(1.f, 0.f, Ease::OutQuad));
  Step(0.25f, 2);
  // Half-way OutQuad gives 0.75, so alpha is 1 - 0.75 = 0.25, where a linear fade would give 0.5.
  // The next check pins that number without relying on the ease function.
  EXPECT_NEAR(box->alpha(), 1.f - tween::Evaluate(Ease::OutQuad, 0.5f, 1.f), 1e-5f);
  EXPECT_NEAR(box->alpha(), 0.25f, 1e-5f);
}

// Start and end both lie on y = 0, so any y half-way comes from the bend alone. The last argument,
// 1 or -1, mirrors the curve, and both flights still finish exactly on the target.
TEST_F(TwTest, BezierFlightsBendToTheSideDirPicksAndEndOnTheTarget) {
  ui::Component* a = Box("a", 0, 0, 10, 10);
  ui::Component* b = Box("b", 0, 0, 10, 10);
  tw::RunTween(a, tw::BezierFromTo(0.4f, 0, 0, 100, 0, 0.2f, 0.2f, 0.8f, 0.2f, 1));
  tw::RunTween(b, tw::BezierFromTo(0.4f, 0, 0, 100, 0, 0.2f, 0.2f, 0.8f, 0.2f, -1));
  Step(0.1f, 2);
  EXPECT_GT(a->y(), 1.f);
  EXPECT_LT(b->y(), -1.f);
  EXPECT_FLOAT_EQ(a->y(), -b->y());
  Step(0.1f, 2);
  EXPECT_FLOAT_EQ(a->x(), 100);
  EXPECT_FLOAT_EQ(a->y(), 0);
  EXPECT_FLOAT_EQ(b->x(), 100);
  EXPECT_FLOAT_EQ(b->y(), 0);
}

TEST_F(TwTest, TextCountingFormatsEveryStepAndStopsWritingOnceDisposed) {
  auto* plain = ui::Create<ui::TextField>();
  auto* atoms = ui::Create<ui::TextField>();
  root->AddChild(plain);
  root->AddChild(atoms);
  tw::RunTween(plain, tw::TextIntFromTo(1.f, 0, 12345, tw::NumberMode::Normal, "$", ""));
  tw::RunTween(atoms, tw::TextIntFromTo(1.f, 0, 12345678, tw::NumberMode::ThousandAtom, "", ""));
  // Ten steps of 0.1 s cover the whole count. Intermediate values must already carry separators,
  // or the text would flicker between raw and formatted digits.
  for (int i = 0; i < 10; ++i) {
    Step(0.1f);
    const std::string text = atoms->text();
    EXPECT_NE(text.find_first_of(",."), std::string::npos) << "raw digits at step " << i << ": " << text;
  }
  EXPECT_EQ(plain->text(), "$12345");
  // 12345678 is shown in units of ten thousand, 1234.5678, and cut after three decimals; rounding
  // would end in 568.
  EXPECT_EQ(atoms->text(), "1,234.567");

  tween::Tween counting = tw::RunTween(plain, tw::TextIntFromTo(1.f, 0, 50, tw::NumberMode::Normal, "", ""));
  Step(0.5f);
  EXPECT_EQ(plain->text(), "25");
  plain->Dispose();
  EXPECT_FALSE(counting.IsActive());
  // The pointer may still be used as a key here, because a disposed object is freed only at the
  // end of the frame and no step has run since.
  EXPECT_EQ(tw::RegisteredCount(plain), 0u);
}

TEST_F(TwTest, CurrencyCountingUsesTheWalletsFormatter) {
  auto* field = ui::Create<ui::TextField>();
  root->AddChild(field);
  {
    engine::LogCapture quiet;
    sdk::Sdk::OnGameInit();  // the currency choice is reported to the SDK
  }
  auto prefs = engine::Preferences::OpenInMemory();
  // Runs after the SDK start above, which the report of the choice needs, and before the count,
  // whose text depends on the chosen currency.
  currency::Currency::GenCurrency("BR", *prefs);
  tw::RunTween(field, tw::TextIntFromTo(0.1f, 0, 25000, tw::NumberMode::Currency, "", ""));
  Step(0.1f);
  // The counter works in ten-thousandths: 25000 stands for an amount of 2.5. The check after it
  // rules out a fallback to plain digits.
  EXPECT_EQ(field->text(), currency::Currency::ToRateMoneyString(2.5, false));
  EXPECT_NE(field->text(), "25000");
}

// [SECTION] Composing actions

TEST_F(TwTest, OneActionAppliedThreeTimesGivesThreeIndependentTweens) {
  ui::Component* box = Box("box", 0, 0, 10, 10);
  // Both actions appear three times in the sequence below, so an action must serve as a
  // description only and keep no progress of a run in itself.
  tw::Action up = tw::ScaleTo(0.1f, 2.f);
  tw::Action down = tw::ScaleTo(0.1f, 1.f);
  std::vector<float> seen;
  tween::Tween t = tw::RunTween(box, tw::Sequence({up, down, up, down, up, down}));
  t.OnUpdate([&] { seen.push_back(box->scaleX()); });
  Step(0.1f, 6);
  // Each step ends exactly one member, hence one value per step. A repeat that reused a spent
  // tween would leave the scale unchanged for its slot.
  EXPECT_EQ(seen, (std::vector<float>{2, 1, 2, 1, 2, 1}));
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(up->_duration, 0.1f);
}

TEST_F(TwTest, DelaysAndSequenceCallbacksHoldTheirPlace) {
  ui::Component* box = Box("box", 0, 0, 10, 10);
  std::vector<std::string> calls;
  // Timeline: the first callback at 0, the delay until 0.2, the second callback after its own 0.5
  // at 0.7, and the move from 0.7 to 0.8.
  tw::RunTween(box, tw::Sequence({tw::SeqCallback([&] { calls.push_back("now"); }), tw::Delay(0.2f),
                                  tw::SeqCallback(0.5f, [&] { calls.push_back("after 0.7"); }),
                                  tw::MoveTo(0.1f, 10, 0)}));
  Step(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"now"}));
  Step(0.1f, 5);
  EXPECT_EQ(calls.size(), 1u);
  Step(0.1f);
  EXPECT_EQ(calls.back(), "after 0.7");
  // The step that fires the callback also reaches the start of the move, and summed float steps
  // may land slightly past 0.7, hence the tolerance.
  EXPECT_NEAR(box->x(), 0, 1e-3);
  Step(0.1f);
  EXPECT_FLOAT_EQ(box->x(), 10);

  // On its own, a delay is a timer of its length that changes nothing.
  tween::Tween d = tw::RunTween(box, tw::Delay(0.3f));
  EXPECT_FLOAT_EQ(d.Duration(), 0.3f);
  Step(0.1f, 3);
  EXPECT_FALSE(d.IsActive());
  EXPECT_FLOAT_EQ(box->x(), 10);
}

TEST_F(TwTest, RemoveSelfAtTheEndOfASequenceDisposesTheTarget) {
  ui::Component* box = Box("box", 0, 0, 10, 10);
  engine::Transform* node = Node();
  // The handles, this one and the one on the box, can be asked whether their object still lives
  // after it is gone; the raw pointers could not.
  engine::Ref<engine::GameObject> go(node->gameObject());
  tw::RunTween(box, tw::Sequence({tw::MoveTo(0.2f, 5, 5), tw::RemoveSelf(0.f)}));
  tw::RunTween(node, tw::Sequence({tw::Delay(0.2f), tw::RemoveSelf()}));
  ui::Ref<ui::Object> ref(box);
  Step(0.1f);
  EXPECT_TRUE(ref.alive());
  Step(0.1f);
  EXPECT_FALSE(ref.alive());
  Step(0.1f);
  EXPECT_FALSE(go.alive());
}

// [SECTION] Stopping, disposal and the registry

TEST_F(TwTest, StopKillsWithoutCompleting) {
  ui::Component* box = Box("box", 0, 0, 10, 10);
  engine::Transform* node = Node();
  int called = 0;
  tw::RunTween(box, tw::Callback(0.2f, [&] { ++called; }));
  tw::RunTween(box, tw::ScaleTo(0.4f, 2.f));
  tw::RunTweenX(box, tw::Callback(0.2f, [&] { ++called; }));
  tw::RunTween(node, tw::MoveTo(0.4f, 8, 0));
  tw::RunTweenX(node, tw::Callback(0.1f, [&] { ++called; }));
  Step(0.1f);
  // One call covers both kinds of tween on the target, the stepped and the manual ones.
  tw::StopAllTween(box);
  tw::StopAllTween(node);
  const float scale = box->scaleX();
  EXPECT_GT(scale, 1.f);
  EXPECT_EQ(tw::RegisteredCount(box), 0u);
  EXPECT_EQ(tw::RegisteredCount(node), 0u);
  EXPECT_EQ(tw::ManualCount(), 0u);
  Step(0.1f, 5);
  tw::UpdateTweenX(1.f);
  EXPECT_EQ(called, 0);
  EXPECT_FLOAT_EQ(box->scaleX(), scale);
  // 0.1 s of a 0.4 s move to 8 is a quarter of the way, 2, and it stays there: stopping neither
  // finishes the move nor rewinds it.
  EXPECT_FLOAT_EQ(node->localPosition().x, 2.f);
  // Stopping also drops the subscription to the disposal event, unlike a tween that runs out by
  // itself, which leaves it in place.
  EXPECT_EQ(box->FindListener(ui::Events::Disposed)->count(), 0u);
  tw::StopAllTween(box);  // again: nothing
}

TEST_F(TwTest, DisposalEndsBothKindsSilentlyButRemovalFromTheStageDoesNot) {
  ui::Component* box = Box("box", 0, 0, 10, 10);
  int called = 0;
  tween::Tween delay = tw::RunTween(box, tw::Delay(0.2f));  // a timer with no target of its own
  delay.OnComplete([&] { ++called; });
  tw::RunTween(box, tw::Callback(0.2f, [&] { ++called; }));
  tw::RunTweenX(box, tw::Callback(0.2f, [&] { ++called; }));
  box->RemoveFromParent();
  Step(0.1f);
  // Leaving the stage keeps all three: the delay, the callback and the manual callback. Only 0.1 s
  // of their 0.2 s has passed, so none could have ended by itself.
  EXPECT_EQ(tw::RegisteredCount(box), 3u);
  root->AddChild(box);
  box->Dispose();
  EXPECT_FALSE(delay.IsActive());
  EXPECT_EQ(tw::RegisteredCount(box), 0u);
  EXPECT_EQ(tw::ManualCount(), 0u);
  tw::StopAllTween(box);  // a disposed target without entries: nothing
  Step(0.1f, 3);
  tw::UpdateTweenX(1.f);
  EXPECT_EQ(called, 0);
}

// The shorter tween ends first and must take only itself out of the registry; dropping the shared
// entry would lose track of the scale tween still running.
TEST_F(TwTest, TweensOfOneTransformShareAnEntryUntilTheLastEnds) {
  engine::Transform* node = Node();
  tw::RunTween(node, tw::MoveTo(0.1f, 1, 0));
  tw::RunTween(node, tw::ScaleTo(0.3f, 2.f));
  EXPECT_EQ(tw::RegisteredCount(node), 2u);
  Step(0.1f);
  EXPECT_EQ(tw::RegisteredCount(node), 1u);
  Step(0.1f, 2);
  EXPECT_EQ(tw::RegisteredCount(node), 0u);
}

TEST_F(TwTest, ATargetIsKnownByItsHandleNotItsAddress) {
  ui::Component* first = Box("first", 0, 0, 10, 10);
  tw::RunTween(first, tw::Delay(0.1f));
  Step(0.1f);  // the list entry and the subscription stay after the last tween ends
  first->Dispose();
  Step(0.1f);  // freed at the end of the frame
  // The new box may be given the memory just freed, so its address can equal that of the first one
  // while its handle differs.
  ui::Component* second = Box("second", 0, 0, 10, 10);
  int called = 0;
  tw::RunTween(second, tw::Callback(0.1f, [&] { ++called; }));
  EXPECT_EQ(tw::RegisteredCount(second), 1u);
  Step(0.1f);
  EXPECT_EQ(called, 1);
  // Disposal has to reach the second box's own tweens. If the first box's leftover entry were
  // taken for it, the needed subscription could be missing and this callback would still fire.
  tw::RunTween(second, tw::Callback(0.1f, [&] { ++called; }));
  second->Dispose();
  Step(0.1f);
  EXPECT_EQ(called, 1);
}

TEST_F(TwTest, ClearAllEndsEveryTweenAndALaterDisposalFindsNothing) {
  ui::Component* box = Box("box", 0, 0, 10, 10);
  engine::Transform* node = Node();
  int called = 0;
  tw::RunTween(box, tw::Callback(0.1f, [&] { ++called; }));
  tw::RunTweenX(box, tw::Callback(0.1f, [&] { ++called; }));
  tw::RunTween(node, tw::Callback(0.1f, [&] { ++called; }));
  tw::RunTweenX(node, tw::Callback(0.1f, [&] { ++called; }));
  tw::ClearAllTween();
  EXPECT_EQ(tw::ManualCount(), 0u);
  EXPECT_EQ(tween::Manager::Default().ActiveCount(), 0u);
  Step(0.1f, 2);
  tw::UpdateTweenX(1.f);
  // The box outlives its cleared tweens, so a disposal handler that still runs must cope with
  // finding no entry.
  box->Dispose();
  EXPECT_EQ(called, 0);
}

// [SECTION] Manual tweens

TEST_F(TwTest, ManualTweensMoveOnlyInUpdateTweenXAndCompleteThroughTheirLoops) {
  ui::Component* box = Box("box", 0, 0, 10, 10);
  int loops = 0, completed = 0;
  // The loop count is set on the action before it runs. Each loop starts again from x = 0, so
  // three loops of 0.2 s take 0.6 s and never go beyond 10.
  tween::Tween t = tw::RunTweenX(box, tw::MoveTo(0.2f, 10, 0)->SetLoop(3));
  t.OnStepComplete([&] { ++loops; }).OnComplete([&] { ++completed; });
  Step(0.1f, 5);
  EXPECT_FLOAT_EQ(box->x(), 0);  // the frame alone does not move it
  tw::UpdateTweenX(0.1f);
  EXPECT_FLOAT_EQ(box->x(), 5);
  tw::UpdateTweenX(0.15f);  // across the end of the first loop
  EXPECT_EQ(loops, 1);
  // 0.25 s in total is one full loop plus 0.05 s of the next: 10 * 0.05 / 0.2 = 2.5. Time left
  // over at a loop's end is carried on, not dropped.
  EXPECT_FLOAT_EQ(box->x(), 2.5f);
  tw::UpdateTweenX(0.3f);
  EXPECT_EQ(loops, 2);
  EXPECT_EQ(completed, 0);
  tw::UpdateTweenX(0.05f);  // reaches the end of the third loop: killed in the same update
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tw::RegisteredCount(box), 0u);
  EXPECT_EQ(tw::ManualCount(), 0u);
  tw::UpdateTweenX(0.1f);  // an empty list: nothing
}

TEST_F(TwTest, AForeverLoopingManualSequenceRunsUntilStopped) {
  ui::Component* box = Box("box", 0, 0, 10, 10);
  int beats = 0;
  tw::RunTweenX(box, tw::Sequence({tw::ScaleTo(0.1f, 1.2f), tw::ScaleTo(0.1f, 1.f),
                                   tw::SeqCallback([&] { ++beats; })})->SetLoop(-1));
  for (int i = 0; i < 100; ++i) tw::UpdateTweenX(0.1f);
  // One pass takes 0.2 s and the callback at its end adds no time, so 100 updates of 0.1 s give 10
  // / 0.2 = 50 beats.
  EXPECT_EQ(beats, 50);
  EXPECT_EQ(tw::ManualCount(), 1u);
  tw::StopAllTween(box);
  EXPECT_EQ(tw::ManualCount(), 0u);
}

TEST_F(TwTest, CallbacksMayStopAndStartManualTweensDuringTheWalk) {
  ui::Component* a = Box("a", 0, 0, 10, 10);
  ui::Component* b = Box("b", 0, 0, 10, 10);
  ui::Component* c = Box("c", 0, 0, 10, 10);
  int bCalled = 0, cCalled = 0;
  // The tween on `a` is started first and so is visited first. Its callback kills the tween on
  // `b`, which is due in the same update, so the walk must not go on to a node that has been
  // removed.
  tw::RunTweenX(a, tw::Callback(0.1f, [&] {
                  tw::StopAllTween(b);  // the next node of the walk
                  tw::RunTweenX(c, tw::Callback(0.1f, [&] { ++cCalled; }));
                }));
  tw::RunTweenX(b, tw::Callback(0.1f, [&] { ++bCalled; }));
  tw::UpdateTweenX(0.1f);
  EXPECT_EQ(bCalled, 0);
  EXPECT_EQ(cCalled, 0);  // started during the walk: waits for the next one
  EXPECT_EQ(tw::ManualCount(), 1u);
  tw::UpdateTweenX(0.1f);
  EXPECT_EQ(cCalled, 1);
  EXPECT_EQ(tw::ManualCount(), 0u);
}

// [SECTION] Start-up wiring: the frame loop steps manual tweens only while the game runs

struct EmptyTable {
  EmptyTable() {
    // Static because `presenterTable` keeps the bare address, which must stay valid after this
    // object is gone.
    static const std::vector<Orvane::PresenterRegistration> none;
    Orvane::SPlayer::presenterTable = &none;
    engine::LogCapture quiet;
    sdk::Sdk::OnGameInit();
  }
};

TEST(TwStartUp, ManualTweensHoldWhileTheGameIsNotRunning) {
  EmptyTable table;
  engine::LogCapture log;
  testsupport::FrameworkFixture f;
  ui::Stage stage;
  // Comes after the table and the SDK are set up and before any frame; the frames below rely on
  // this start-up to step the manual tween.
  Orvane::SPlayer::instance().CheckInit();
  auto* box = ui::Create<ui::Component>();
  stage.root()->AddChild(box);
  tw::RunTweenX(box, tw::MoveTo(1.f, 100, 0));
  tw::RunTween(box, tw::ScaleTo(1.f, 2.f));
  f.Frames(2, 0.1f);
  // Two frames of 0.1 s are a fifth of the 1 s tweens: 20 of 100, and 1.2 on the way from 1 to 2.
  EXPECT_FLOAT_EQ(box->x(), 20);
  EXPECT_FLOAT_EQ(box->scaleX(), 1.2f);

  Orvane::SPlayer::AddPauseGame();  // a dialog or a pause: manual tweens hold, normal ones run
  f.Frames(3, 0.1f);
  EXPECT_FLOAT_EQ(box->x(), 20);
  EXPECT_FLOAT_EQ(box->scaleX(), 1.5f);
  Orvane::SPlayer::CostPauseGame();
  f.Frames(1, 0.1f);
  // One frame after the pause x goes from 20 to 30. The 0.3 s spent paused is not made up for;
  // otherwise x would jump to 60.
  EXPECT_FLOAT_EQ(box->x(), 30);

  // The stage's frame runs too: a disposed object is freed at the end of the frame.
  box->Dispose();
  EXPECT_EQ(stage.pendingFreeCount(), 1u);
  f.Frames(1, 0.1f);
  EXPECT_EQ(stage.pendingFreeCount(), 0u);
  tw::ClearAllTween();
}

}  // namespace
