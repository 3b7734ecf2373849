/*
 * Checks calls that a Behaviour puts off: Invoke by method name, and the After and NextFrame waits
 * that take a callback. Gun writes each invoked call with its frame number into g_calls, so one
 * comparison covers both order and timing. The tests also set the two kinds apart: an invoked call
 * outlives deactivation of the object, a wait does not, and destroying the object ends both.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using testing::ElementsAre;
using testing::HasSubstr;

// Shared by all tests of this group, since Gun has no link to the fixture; the fixture's
// constructor empties it.
std::vector<std::string> g_calls;

class Gun : public engine::Behaviour {
 public:
  // Invoke finds its target by these names. A method left out here cannot be invoked by name and
  // makes Invoke throw.
  static void DeclareMethods(engine::MethodTable& m) {
    m.Add("Fire", &Gun::Fire).Add("Reload", &Gun::Reload).Add("Again", &Gun::Again);
  }
  void Fire() { g_calls.push_back("Fire@" + Now()); }
  void Reload() { g_calls.push_back("Reload@" + Now()); }
  void Again() {
    g_calls.push_back("Again@" + Now());
    Invoke("Again", 0.f);  // re-arms for a later frame, never the same pass
  }

 private:
  static std::string Now() { return std::to_string(engine::Engine::Current().GetTime().frameCount()); }
};

class Scheduling : public bt_test::EngineTest {
 protected:
  Scheduling() { g_calls.clear(); }
  // Created by a member initialiser, so it exists before the constructor body and before the test
  // runs; the engine has to be up once the base class is constructed.
  Gun* gun = GameObject::Create("Gun")->AddComponent<Gun>();
};

TEST_F(Scheduling, InvokeRunsInScaledTimeInDueOrder) {
  // Fire is requested first but due later, so the result shows that due time decides, not request
  // order. The scale is set after both requests and still stretches them.
  gun->Invoke("Fire", 0.5f);
  gun->Invoke("Reload", 0.2f);
  engine->GetTime().SetTimeScale(0.5f);
  Frames(10, 0.1f);  // 0.05 s scaled per frame: Reload in frame 4, Fire in frame 10
  EXPECT_THAT(g_calls, ElementsAre("Reload@4", "Fire@10"));
  EXPECT_FALSE(gun->IsInvoking());
}

TEST_F(Scheduling, TimeScaleZeroHoldsDelayedCalls) {
  gun->Invoke("Fire", 0.1f);
  bool waited = false;
  gun->After(0.1f, [&] { waited = true; });
  // Frames go on counting while scaled time stands still. After 20 of them the delay of 0.1 s has
  // not begun to run down, so the call lands in frame 21, the first with scale 1.
  engine->GetTime().SetTimeScale(0.f);
  Frames(20, 0.1f);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(waited);
  EXPECT_TRUE(gun->IsInvoking("Fire"));
  engine->GetTime().SetTimeScale(1.f);
  engine->Step(0.1f);
  EXPECT_THAT(g_calls, ElementsAre("Fire@21"));
  EXPECT_TRUE(waited);
}

TEST_F(Scheduling, CancelInvokeByNameAndAll) {
  gun->Invoke("Fire", 0.1f);
  gun->Invoke("Reload", 0.1f);
  EXPECT_TRUE(gun->IsInvoking("Fire"));
  gun->CancelInvoke("Fire");
  EXPECT_FALSE(gun->IsInvoking("Fire"));
  EXPECT_TRUE(gun->IsInvoking("Reload"));
  engine->Step(0.1f);
  EXPECT_THAT(g_calls, ElementsAre("Reload@1"));
  gun->Invoke("Fire", 0.1f);
  gun->Invoke("Reload", 0.1f);
  gun->CancelInvoke();
  EXPECT_FALSE(gun->IsInvoking());
  // The list still holds just the entry from frame 1, which shows that both new requests were
  // dropped.
  Frames(3);
  EXPECT_THAT(g_calls, ElementsAre("Reload@1"));
}

TEST_F(Scheduling, InvokeFromAnInvokedMethodRunsNextFrame) {
  gun->Invoke("Again", 0.f);
  Frames(3);
  EXPECT_THAT(g_calls, ElementsAre("Again@1", "Again@2", "Again@3"));
}

TEST_F(Scheduling, InvokeKeepsRunningWhileDisabledOrInactive) {
  // Both the disabled component and the inactive object are tried at once; neither holds an
  // invoked call back.
  gun->Invoke("Fire", 0.1f);
  gun->Invoke("Reload", 0.1f);
  gun->SetEnabled(false);
  gun->gameObject()->SetActive(false);
  engine->Step(0.1f);
  EXPECT_THAT(g_calls, ElementsAre("Fire@1", "Reload@1"));
}

TEST_F(Scheduling, WaitsStopWhenTheObjectIsDeactivatedButNotWhenDisabled) {
  int next = 0;
  int after = 0;
  gun->NextFrame([&] { ++next; });
  // Due in the second step of 0.1 s. The object is switched off and on after the first, which
  // drops the wait for good: reactivation does not bring it back.
  gun->After(0.15f, [&] { ++after; });
  gun->SetEnabled(false);
  engine->Step(0.1f);
  EXPECT_EQ(next, 1);
  gun->gameObject()->SetActive(false);
  gun->gameObject()->SetActive(true);
  Frames(3);
  EXPECT_EQ(after, 0);
  gun->gameObject()->SetActive(false);
  // Caught by hand instead of with EXPECT_THROW, because the message is checked too.
  try {
    gun->NextFrame([] {});
    ADD_FAILURE() << "a wait on an inactive object must throw";
  } catch (const std::logic_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("inactive"));
  }
}

TEST_F(Scheduling, NextFrameRunsOnceInTheFollowingFrame) {
  std::vector<int64_t> frames;
  auto* probe = GameObject::Create("P")->AddComponent<bt_test::Probe>();
  probe->onUpdate = [&](bt_test::Probe& self) {
    if (engine->GetTime().frameCount() == 1) {
      // Requested during the Update of frame 1, so it must not run in that frame; the third frame
      // shows that it does not repeat.
      self.NextFrame([&] { frames.push_back(engine->GetTime().frameCount()); });
    }
  };
  Frames(3);
  EXPECT_THAT(frames, ElementsAre(2));
}

TEST_F(Scheduling, EverythingEndsWithTheBehaviour) {
  gun->Invoke("Fire", 0.3f);
  bool waited = false;
  gun->After(0.3f, [&] { waited = true; });
  engine::Destroy(gun->gameObject());
  Frames(5);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(waited);
}

TEST_F(Scheduling, UnknownMethodThrowsAndAThrowingCallIsLogged) {
  try {
    gun->Invoke("Jump", 1.f);
    ADD_FAILURE() << "Invoke of an unregistered method must throw";
  } catch (const std::logic_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("DeclareMethods"));
  }
  bool later = false;
  // Both waits fall due in the same step. The first one throws, and the second must still run.
  gun->After(0.f, [] { throw std::runtime_error("wait failed"); });
  gun->After(0.f, [&] { later = true; });
  engine->Step(0.1f);
  EXPECT_TRUE(later);
  ExpectLogged(engine::LogLevel::Exception, "Gun.After on \"Gun\": wait failed");
}

}  // namespace
