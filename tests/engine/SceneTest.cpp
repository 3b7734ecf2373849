/*
 * Runs scene loads, plain and asynchronous, against a real engine and reads the outcome from the
 * lifecycle steps that Probe components record. SetUp registers two scenes whose builders each
 * create one object with a Probe, so a step such as "MainUi.Awake" shows which scene was built and
 * when. Take() hands over the steps recorded since the previous Take(), so a test calls it once to
 * drop the setup steps and again to compare the ones it cares about. Frames and Step advance the
 * engine; Start, Update and asynchronous activation happen there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

using bt_test::Probe;
using engine::GameObject;
using engine::Ref;
using testing::ElementsAre;

class Scenes : public bt_test::EngineTest {
 protected:
  void SetUp() override {
    // Returns a builder that keeps just the pointer to the name, which is enough because the names
    // are string literals. The object comes into being when the scene is activated, not when it is
    // registered.
    auto build = [](const char* objectName) {
      return [objectName](engine::Scene&) { GameObject::Create(objectName)->AddComponent<Probe>(); };
    };
    engine->Scenes().Register("Loading", build("LoadingUi"));
    engine->Scenes().Register("Main", build("MainUi"));
  }
  engine::SceneManager& scenes() { return engine->Scenes(); }
};

TEST_F(Scenes, LoadReplacesTheSceneAndPersistentObjectsSurvive) {
  scenes().LoadScene("Loading");
  GameObject* player = GameObject::Create("[GPlayer]");
  player->AddComponent<Probe>();
  engine::DontDestroyOnLoad(player);
  // Held through a Ref, so the test can still ask whether the object is alive after the load has
  // destroyed it.
  Ref<GameObject> loadingUi = GameObject::Find("LoadingUi");
  ASSERT_TRUE(loadingUi.alive());
  Take();

  scenes().LoadScene("Main");
  EXPECT_EQ(scenes().activeScene().name(), "Main");
  EXPECT_FALSE(loadingUi.alive());
  // The old scene is torn down completely before the first object of the new one wakes. The player
  // has no entry here: surviving a load does not disable or wake it again.
  EXPECT_THAT(Take(), ElementsAre("LoadingUi.OnDisable", "LoadingUi.OnDestroy", "MainUi.Awake",
                                  "MainUi.OnEnable"));
  EXPECT_EQ(GameObject::Find("[GPlayer]"), player);
  EXPECT_TRUE(player->persistent());
  Frames(1);
  // No frame has run since the player was created, so its Start is still due. All Starts of a
  // frame come before its first Update.
  EXPECT_THAT(Take(), ElementsAre("[GPlayer].Start", "MainUi.Start", "[GPlayer].Update",
                                  "MainUi.Update"));
}

TEST_F(Scenes, ObjectsCreatedWhileTheOldSceneDiesGoWithIt) {
  scenes().LoadScene("Loading");
  auto* p = GameObject::Find("LoadingUi")->GetComponent<Probe>();
  // The object is born inside OnDestroy, while "Loading" is being taken down. It must count as
  // part of the dying scene; otherwise it would leak into "Main" and show up in the steps of the
  // next two frames.
  p->onDestroy = [](Probe&) { GameObject::Create("Straggler")->AddComponent<Probe>(); };
  scenes().LoadScene("Main");
  Take();
  Frames(2);
  EXPECT_EQ(GameObject::Find("Straggler"), nullptr);
  EXPECT_THAT(Take(), ElementsAre("MainUi.Start", "MainUi.Update", "MainUi.Update"));
}

TEST_F(Scenes, DontDestroyOnLoadIgnoresChildren) {
  GameObject* root = GameObject::Create("Root");
  GameObject* kid = GameObject::Create("Kid");
  kid->SetParent(root);
  engine::DontDestroyOnLoad(kid);
  ExpectLogged(engine::LogLevel::Warning, "only root objects");
  EXPECT_FALSE(kid->persistent());
}

TEST_F(Scenes, AsyncLoadWithHeldActivation) {
  auto op = scenes().LoadSceneAsync("Main");
  op->SetAllowSceneActivation(false);
  std::vector<float> progress;
  // Each step of 0.1 s adds about 0.3 until progress stops at 0.9, where it stays for as long as
  // activation is held.
  for (int i = 0; i < 6; ++i) {
    engine->Step(0.1f);
    progress.push_back(op->progress());
  }
  EXPECT_THAT(progress, ElementsAre(testing::FloatNear(0.3f, 1e-6), testing::FloatNear(0.6f, 1e-6),
                                    0.9f, 0.9f, 0.9f, 0.9f));
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("MainUi"), nullptr);

  op->SetAllowSceneActivation(true);
  EXPECT_FALSE(op->isDone()) << "activation waits for a later frame";
  engine->Step(0.1f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_EQ(scenes().activeScene().name(), "Main");
  EXPECT_NE(GameObject::Find("MainUi"), nullptr);
}

TEST_F(Scenes, AsyncLoadsActivateInRequestOrder) {
  auto first = scenes().LoadSceneAsync("Loading");
  auto second = scenes().LoadSceneAsync("Main");
  // Only the first load is held, yet the second may not overtake it. After the release each frame
  // activates one scene, so "Main" comes last and ends up active.
  first->SetAllowSceneActivation(false);
  Frames(5);
  EXPECT_FALSE(second->isDone()) << "a later load waits behind a held one";
  first->SetAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(first->isDone());
  EXPECT_FALSE(second->isDone());
  Frames(1);
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(scenes().activeScene().name(), "Main");
}

TEST_F(Scenes, MisuseThrows) {
  EXPECT_THROW(scenes().LoadScene("Nowhere"), std::logic_error);
  EXPECT_THROW(scenes().LoadSceneAsync("Nowhere"), std::logic_error);
  EXPECT_THROW(scenes().Register("Main", [](engine::Scene&) {}), std::logic_error);
  // The nested load throws inside the builder. The exception is logged instead of reaching the
  // outer LoadScene, and the half-built scene stays the active one.
  scenes().Register("Recursive", [this](engine::Scene&) { scenes().LoadScene("Main"); });
  scenes().LoadScene("Recursive");
  ExpectLogged(engine::LogLevel::Exception, "while scene \"Recursive\" is being built");
  EXPECT_EQ(scenes().activeScene().name(), "Recursive");
}

}  // namespace
