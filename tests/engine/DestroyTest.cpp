/*
 * Checks when destroyed objects die, which callbacks they get on the way out and how Ref handles
 * read afterwards. The tests build objects under the fixture's engine, destroy them from inside or
 * outside a frame, advance time with Step and compare the Probe call log, which Take() returns and
 * empties. Refs are kept beside the raw pointers because a raw pointer can't tell that its object
 * has gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "support/EngineFixture.h"

namespace {

using bt_test::Probe;
using engine::GameObject;
using engine::Ref;
using testing::ElementsAre;

class Destroying : public bt_test::EngineTest {};

TEST_F(Destroying, EndOfFrameDestroyTakesEffectAfterUpdate) {
  GameObject* go = GameObject::Create("A");
  auto* p = go->AddComponent<Probe>();
  Ref<GameObject> ref = go;
  Ref<Probe> probe = p;
  // The object asks for its own end in the middle of its Update. The request waits, so A.Update is
  // logged before A.OnDisable and A.OnDestroy.
  p->onUpdate = [](Probe& self) { engine::Destroy(self.gameObject()); };
  engine->Step(0.1f);
  EXPECT_FALSE(ref.alive());
  EXPECT_EQ(probe.get(), nullptr);
  EXPECT_EQ(engine::Engine::Current().Scenes().activeScene().rootCount(), 0);
  EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.OnDisable",
                                  "A.OnDestroy"));
  // A second frame shows that nothing is called on the object any more.
  engine->Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre());
}

TEST_F(Destroying, ImmediateDestroyKeepsMemoryValidForTheRunningCall) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child");
  child->SetParent(parent);
  auto* p = child->AddComponent<Probe>();
  Ref<GameObject> childRef = child;
  std::string nameAfter;
  p->onUpdate = [&](Probe& self) {
    // Destroying the parent takes the child with it, and the child is the object whose Update is
    // running here.
    engine::DestroyImmediate(self.gameObject()->parent());
    // Still readable: freed only at the end of the frame (ASan checks this).
    nameAfter = self.gameObject()->name();
    // The destroyed mark is set at once, although the memory stays until the frame ends.
    EXPECT_TRUE(self.destroyed());
  };
  engine->Step(0.1f);
  EXPECT_EQ(nameAfter, "Child");
  EXPECT_FALSE(childRef.alive());
  EXPECT_THAT(Take(), ElementsAre("Child.Awake", "Child.OnEnable", "Child.Start", "Child.Update",
                                  "Child.OnDisable", "Child.OnDestroy"));
}

TEST_F(Destroying, DelayedDestroyWaitsForScaledTime) {
  Ref<GameObject> ref = GameObject::Create("A");
  engine::Destroy(ref.get(), 1.0f);
  engine->GetTime().SetTimeScale(0.5f);
  // At scale 0.5 a step of 0.1 s adds 0.05 s, so 19 steps stay short of the 1 s delay and the 20th
  // reaches it.
  Frames(19, 0.1f);  // 0.95 s scaled
  EXPECT_TRUE(ref.alive());
  engine->Step(0.1f);
  EXPECT_FALSE(ref.alive());
}

TEST_F(Destroying, DestroyedComponentLeavesItsObject) {
  GameObject* go = GameObject::Create("A");
  auto* p = go->AddComponent<Probe>();
  engine::DestroyImmediate(p);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  // The one component left is the Transform, which counts as a component.
  EXPECT_EQ(go->componentCount(), 1);
  EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"));
  // An object can't lose its Transform by itself. The deferred Destroy refuses it too, without
  // waiting for the end of the frame.
  EXPECT_THROW(engine::DestroyImmediate(&go->transform()), std::logic_error);
  EXPECT_THROW(engine::Destroy(&go->transform()), std::logic_error) << "refused at the call";
}

TEST_F(Destroying, ObjectDestroyedBeforeItsUpdateIsSkipped) {
  auto* first = GameObject::Create("First")->AddComponent<Probe>();
  Ref<GameObject> second = GameObject::Create("Second");
  second->AddComponent<Probe>();
  // Start runs for both objects before the first Update, so Second still gets its Start, then
  // loses its Update to this call.
  first->onUpdate = [&](Probe&) { engine::DestroyImmediate(second); };
  Take();
  engine->Step(0.1f);
  EXPECT_THAT(Take(), ElementsAre("First.Start", "Second.Start", "First.Update", "Second.OnDisable",
                                  "Second.OnDestroy"));
}

TEST_F(Destroying, HandlesOfReusedSlotsStayDeadAndKeysAreNeverReused) {
  Ref<GameObject> old = GameObject::Create("Old");
  // Key and id are copied while the object lives, to compare with whatever takes its slot later.
  uint64_t oldKey = old.key();
  engine::ObjectId oldId = old.id();
  engine::DestroyImmediate(old);
  engine->Step(0.1f);  // frees the memory; the slot can be reused
  // The freed slot goes to the next object or component created.
  Ref<engine::Object> reuser;
  // A new object and its Transform have a slot each, so either may land on the old index. The loop
  // stops at the first match, and the ASSERT below fails if four objects bring none.
  for (int i = 0; i < 4 && !reuser.alive(); ++i) {
    GameObject* go = GameObject::Create("New");
    if (go->id().index == oldId.index) reuser = go;
    if (go->transform().id().index == oldId.index) reuser = &go->transform();
  }
  ASSERT_TRUE(reuser.alive());
  EXPECT_NE(reuser.key(), oldKey);
  EXPECT_EQ(old.get(), nullptr);
  // Going through the dead Ref throws; it does not reach the new owner of the slot.
  EXPECT_THROW((void)old->name(), std::logic_error);
  EXPECT_EQ(Ref<GameObject>().key(), 0u);
  EXPECT_EQ(Ref<GameObject>().get(), nullptr);
}

TEST_F(Destroying, OnDestroyMayDestroyOthersInTheSamePass) {
  auto* a = GameObject::Create("A")->AddComponent<Probe>();
  Ref<GameObject> b = GameObject::Create("B");
  // B is not yet marked when the pass begins. It is added by A's OnDestroy and must still go
  // within the same Step.
  a->onDestroy = [&](Probe&) { engine::Destroy(b); };
  engine::Destroy(a->gameObject());
  engine->Step(0.1f);
  EXPECT_FALSE(b.alive());
}

TEST_F(Destroying, EngineShutdownDestroysEverything) {
  Ref<GameObject> ref = GameObject::Create("A");
  ref->AddComponent<Probe>();
  Take();
  // No Step follows: ending the engine runs the callbacks itself. The Ref outlives the engine and
  // must still answer that its object is dead.
  engine.reset();
  EXPECT_FALSE(ref.alive());
  EXPECT_THAT(Take(), ElementsAre("A.OnDisable", "A.OnDestroy"));
}

}  // namespace
