/*
 * Checks the order of work inside a frame and what happens when behaviours are created, disabled,
 * destroyed with their engine or throw along the way. Probes log their calls under the name of
 * their object, callbacks add their own marks to the same log, and Take() returns and empties it.
 * A Take() just before Step therefore limits the next check to what that frame did. Time tests
 * read the engine's clock instead, with step sizes chosen to give whole numbers of fixed steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {

using bt_test::Probe;
using engine::FramePhase;
using engine::GameObject;
using testing::ElementsAre;

class Frame : public bt_test::EngineTest {};

TEST_F(Frame, PhasesRunInOrderAndBehavioursInCreationOrder) {
  // B is created before A so that creation order can't be confused with order by name. With
  // traceFixed set, the FixedUpdate calls appear in the log.
  GameObject::Create("B")->AddComponent<Probe>()->traceFixed = true;
  GameObject::Create("A")->AddComponent<Probe>()->traceFixed = true;
  // The callbacks are added in the reverse of the order in which they should run, so the phase
  // must decide and not the time of adding.
  engine->AddFrameCallback(FramePhase::EndOfFrame, [] { bt_test::ProbeCalls().push_back("end"); });
  engine->AddFrameCallback(FramePhase::AfterUpdate, [] { bt_test::ProbeCalls().push_back("after"); });
  engine->AddFrameCallback(FramePhase::BeginFrame, [] { bt_test::ProbeCalls().push_back("begin"); });
  EXPECT_THAT(Take(), ElementsAre("B.Awake", "B.OnEnable", "A.Awake", "A.OnEnable"));

  // A frame of 0.1 s holds two fixed steps of 0.05 s. Both behaviours finish one step before the
  // next begins, hence B, A, B, A.
  engine->GetTime().SetFixedDeltaTime(0.05f);
  engine->Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("begin", "B.Start", "A.Start", "B.Update", "A.Update", "after",
                                  "B.FixedUpdate", "A.FixedUpdate", "B.FixedUpdate",
                                  "A.FixedUpdate", "end"));
}

TEST_F(Frame, StartRunsBeforeFirstUpdateInTheFrameAfterCreationDuringUpdate) {
  auto* spawner = GameObject::Create("Spawner")->AddComponent<Probe>();
  int spawned = 0;
  spawner->onUpdate = [&](Probe&) {
    // The counter lets the first Update alone create a child; later ones leave the scene as it is.
    if (spawned++ == 0) GameObject::Create("Child")->AddComponent<Probe>();
  };
  engine->Step(0.1f);
  // Created during Update: Awake at once, Start and Update only in the next frame.
  EXPECT_THAT(Take(), ElementsAre("Spawner.Awake", "Spawner.OnEnable", "Spawner.Start",
                                  "Spawner.Update", "Child.Awake", "Child.OnEnable"));
  // The pending Start comes before the frame's updates, so Child.Start precedes even the older
  // Spawner's Update.
  engine->Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("Child.Start", "Spawner.Update", "Child.Update"));
}

TEST_F(Frame, BehaviourCreatedBetweenFramesStartsInTheNextFrame) {
  // Two frames pass first, so the behaviour joins an engine that is already running.
  Frames(2);
  GameObject::Create("Late")->AddComponent<Probe>();
  Take();
  engine->Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("Late.Start", "Late.Update"));
}

TEST_F(Frame, DisabledBehaviourWaitsForStartUntilEnabled) {
  auto* p = GameObject::Create("P")->AddComponent<Probe>();
  // Disabled before its first frame, the probe has had Awake and OnEnable but is still owed its
  // Start.
  p->SetEnabled(false);
  EXPECT_THAT(Take(), ElementsAre("P.Awake", "P.OnEnable", "P.OnDisable"));
  engine->Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre());
  // Enabling calls OnEnable at once; the owed Start follows in the next frame, before Update.
  p->SetEnabled(true);
  engine->Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("P.OnEnable", "P.Start", "P.Update"));
}

TEST_F(Frame, ThrowingUpdateIsLoggedAndOthersStillRun) {
  auto* bad = GameObject::Create("Bad")->AddComponent<Probe>();
  GameObject::Create("Good")->AddComponent<Probe>();
  bad->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  int callbackRuns = 0;
  engine->AddFrameCallback(FramePhase::AfterUpdate, [] { throw std::runtime_error("cb failed"); });
  // Added after the throwing callback, so it also shows that one failure doesn't stop the rest of
  // the phase.
  engine->AddFrameCallback(FramePhase::AfterUpdate, [&] { ++callbackRuns; });
  Take();
  engine->Step(0.1f);
  engine->Step(0.1f);
  auto calls = Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Good.Update"), 2);
  EXPECT_EQ(callbackRuns, 2);
  // Two frames, each with one exception from Bad's Update and one from the callback.
  EXPECT_EQ(log.Count(engine::LogLevel::Exception), 4u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "Probe.Update on \"Bad\": boom"));
  ExpectLogged(engine::LogLevel::Exception, "cb failed");
}

TEST_F(Frame, ReentrantStepThrowsNamingTheCause) {
  auto* p = GameObject::Create("P")->AddComponent<Probe>();
  std::string message;
  p->onUpdate = [&](Probe&) {
    // Caught here because an exception that leaves Update would be logged by the engine and never
    // reach the test.
    try {
      engine->Step(0.1f);
    } catch (const std::logic_error& e) {
      message = e.what();
    }
  };
  engine->Step(0.1f);
  EXPECT_THAT(message, testing::HasSubstr("re-entrantly"));
  // The refused inner call must not count as a frame.
  EXPECT_EQ(engine->GetTime().frameCount(), 1);
  EXPECT_THROW(engine->Step(-1.f), std::logic_error);
}

TEST_F(Frame, TimeScalesDeltaAndFixedStepsFollowScaledTime) {
  engine->GetTime().SetFixedDeltaTime(0.1f);
  auto* p = GameObject::Create("P")->AddComponent<Probe>();
  int fixedSteps = 0;
  float fixedDelta = 0.f;
  p->onFixedUpdate = [&](Probe&) {
    ++fixedSteps;
    // During a fixed step deltaTime gives the fixed step, 0.1 s. After the frame it reads the
    // scaled frame time again, 0.05 s.
    fixedDelta = engine->GetTime().deltaTime();
  };
  engine->GetTime().SetTimeScale(0.5f);
  Frames(4, 0.1f);  // 0.2 s scaled: two fixed steps
  const engine::Time& t = engine->GetTime();
  EXPECT_EQ(fixedSteps, 2);
  EXPECT_FLOAT_EQ(fixedDelta, 0.1f);
  EXPECT_FLOAT_EQ(t.deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.1f);
  EXPECT_NEAR(t.time(), 0.2f, 1e-6);
  EXPECT_NEAR(t.unscaledTime(), 0.4f, 1e-6);
  EXPECT_EQ(t.frameCount(), 4);
  // At scale 0 no scaled time passes, so the number of fixed steps stays at two. Zero is allowed,
  // a negative scale is refused.
  engine->GetTime().SetTimeScale(0.f);
  Frames(5, 0.1f);
  EXPECT_EQ(fixedSteps, 2);
  EXPECT_THROW(engine->GetTime().SetTimeScale(-1.f), std::logic_error);
}

TEST_F(Frame, RemovedCallbackStopsEvenDuringDispatch) {
  std::vector<int> order;
  // Captured by reference, since the id is known only once the second callback has been added
  // below.
  int second = 0;
  engine->AddFrameCallback(FramePhase::EndOfFrame, [&] {
    order.push_back(1);
    engine->RemoveFrameCallback(second);
  });
  second = engine->AddFrameCallback(FramePhase::EndOfFrame, [&] { order.push_back(2); });
  Frames(2);
  // The first callback ran in both frames. The second was removed before its turn in the first
  // frame and never ran.
  EXPECT_THAT(order, ElementsAre(1, 1));
}

TEST_F(Frame, PauseAndQuitReachEveryLiveBehaviourOnce) {
  GameObject::Create("A")->AddComponent<Probe>();
  auto* b = GameObject::Create("B")->AddComponent<Probe>();
  // A disabled behaviour must still hear of pause and quit.
  b->SetEnabled(false);
  Take();
  engine->SetPaused(true);
  // Setting the state it already has calls nobody, and the second Quit below is silent too.
  engine->SetPaused(true);
  engine->SetPaused(false);
  engine->Quit();
  engine->Quit();
  EXPECT_THAT(Take(), ElementsAre("A.Pause(true)", "B.Pause(true)", "A.Pause(false)",
                                  "B.Pause(false)", "A.Quit", "B.Quit"));
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(Frame, OnlyOneEngineAtATime) {
  EXPECT_THROW(engine::Engine second, std::logic_error);
  EXPECT_EQ(&engine::Engine::Current(), engine.get());
  engine.reset();
  EXPECT_FALSE(engine::Engine::HasCurrent());
  // With no engine, Current() throws instead of giving back a reference to nothing, so
  // HasCurrent() is the way to ask first.
  EXPECT_THROW(engine::Engine::Current(), std::logic_error);
}

}  // namespace
