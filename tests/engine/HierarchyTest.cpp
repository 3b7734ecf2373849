/*
 * Checks the object tree: how local and world transforms relate, how objects are found by name,
 * path or component, and how switching an object off reaches those below it. The transform tests
 * use a parent turned by 90 degrees and scaled by 2, so that a wrong order of scaling, turning and
 * moving gives a visibly different position. The activity tests compare the Probe call log, which
 * Take() returns and empties.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using bt_test::Probe;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using testing::ElementsAre;

// Compares axis by axis with a small tolerance, because rotations in floating point rarely give
// exact numbers.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, 1e-4) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, 1e-4) << a << " vs " << b;
}

class Hierarchy : public bt_test::EngineTest {};

// Angles pass through a quaternion, which doesn't keep the numbers as set: -90 reads back as 270
// and 450 as 90.
TEST(EulerAngles, ReadBackInZeroTo360) {
  struct Case {
    Vector3 set;
    Vector3 read;
  };
  const Case cases[] = {
      {{0, 0, -90}, {0, 0, 270}},
      {{0, 0, 450}, {0, 0, 90}},
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 0, 359.5f}, {0, 0, 359.5f}},
      {{30, 40, 50}, {30, 40, 50}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{90, 30, 0}, {90, 30, 0}},  // gimbal lock: the yaw is kept in y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.set));
    ExpectNear(Quaternion::Euler(c.set).eulerAngles(), c.read);
  }
}

TEST(EulerAngles, RotateZFirstThenXThenY) {
  // A z rotation of 90 turns right into up; then y 90 carries up unchanged.
  Quaternion q = Quaternion::Euler(0, 90, 90);
  // In the opposite order y would first carry right onto the z axis, where the z rotation leaves
  // it, and the result would not be up.
  ExpectNear(q * Vector3::right(), Vector3::up());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::up(), {-1, 0, 0});
}

TEST_F(Hierarchy, WorldPositionFollowsParentRotationAndScale) {
  GameObject* parent = GameObject::Create("P");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("C");
  // With false the child keeps its local values and its world position changes instead.
  child->SetParent(parent, false);
  child->transform().SetLocalPosition({1, 0, 0});
  // The local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved by the parent's (10,
  // 0, 0).
  ExpectNear(child->transform().position(), {10, 2, 0});
  ExpectNear(child->transform().right(), {0, 1, 0});
  ExpectNear(child->transform().up(), {-1, 0, 0});

  // The way back: less the parent's position this is (0, 4, 0), turned back (4, 0, 0), and halved
  // by the scale (2, 0, 0).
  child->transform().SetPosition({10, 4, 0});
  ExpectNear(child->transform().localPosition(), {2, 0, 0});
  // The step is one world unit, from y 4 to y 5; the parent's scale of 2 doesn't stretch it.
  child->transform().Translate({1, 0, 0});  // along its own right axis, which is world up
  ExpectNear(child->transform().position(), {10, 5, 0});
  child->transform().Translate({1, 0, 0}, engine::Space::World);
  ExpectNear(child->transform().position(), {11, 5, 0});
}

TEST_F(Hierarchy, ReparentKeepsOrNotTheWorldPosition) {
  GameObject* a = GameObject::Create("A");
  a->transform().SetLocalPosition({5, 0, 0});
  a->transform().SetLocalEulerAngles({0, 0, 90});
  a->transform().SetLocalScale({2, 2, 2});
  GameObject* kept = GameObject::Create("Kept");
  kept->transform().SetLocalPosition({1, 1, 0});
  // To stay put in the world the child takes on the inverse of its parent: half the scale, and a
  // turn of -90 that reads as 270.
  kept->SetParent(a, true);
  ExpectNear(kept->transform().position(), {1, 1, 0});
  ExpectNear(kept->transform().localScale(), {0.5f, 0.5f, 0.5f});
  ExpectNear(kept->transform().lossyScale(), {1, 1, 1});
  EXPECT_NEAR(kept->transform().localEulerAngles().z, 270.f, 1e-3);

  GameObject* moved = GameObject::Create("Moved");
  moved->transform().SetLocalPosition({1, 1, 0});
  moved->SetParent(a, false);
  ExpectNear(moved->transform().localPosition(), {1, 1, 0});
  // The local (1, 1, 0) is scaled to (2, 2, 0), turned to (-2, 2, 0) and moved by 5 along x.
  ExpectNear(moved->transform().position(), {3, 2, 0});

  // Without a second argument the world position is kept. The object becomes a root of the active
  // scene.
  kept->SetParent(nullptr);
  EXPECT_EQ(kept->parent(), nullptr);
  ExpectNear(kept->transform().position(), {1, 1, 0});
  EXPECT_EQ(kept->scene(), &engine->Scenes().activeScene());
  // The object called Moved is a child of A, so this would close a loop in the tree.
  EXPECT_THROW(a->SetParent(moved), std::logic_error);
}

TEST_F(Hierarchy, FindChildByNameOrPathAndInScenes) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("a");
  a->SetParent(root);
  GameObject* b = GameObject::Create("b");
  b->SetParent(a);
  GameObject* c = GameObject::Create("c");
  c->SetParent(b);
  EXPECT_EQ(root->FindChild("a"), a);
  EXPECT_EQ(root->FindChild("b"), nullptr) << "a name finds direct children only";
  EXPECT_EQ(root->FindChild("a/b/c"), c);
  EXPECT_EQ(root->FindChild("a/x/c"), nullptr);
  EXPECT_EQ(root->transform().Find("a/b")->gameObject(), b);

  // Unlike FindChild, a bare name given to GameObject::Find matches at any depth.
  EXPECT_EQ(GameObject::Find("c"), c);
  EXPECT_EQ(GameObject::Find("Root/a/b"), b);
  // Paths are matched against the current names, so the old path stops being the right one as soon
  // as an object is renamed.
  b->SetName("renamed");
  EXPECT_EQ(GameObject::Find("Root/a/renamed/c"), c);
  // Switching off an ancestor is enough to hide c, although c itself was never switched off.
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("c"), nullptr) << "inactive objects are not found";
  EXPECT_EQ(root->FindChild("a/renamed/c"), c) << "but children are";
  EXPECT_EQ(c->path(), "Root/a/renamed/c");
}

TEST_F(Hierarchy, ActiveInHierarchyDrivesEnableAndDisable) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child");
  child->SetParent(parent);
  parent->SetActive(false);
  // Awake is held back until the object first becomes active in the hierarchy, which the parent
  // prevents here.
  child->AddComponent<Probe>();
  EXPECT_THAT(Take(), ElementsAre()) << "no Awake while inactive";
  parent->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("Child.Awake", "Child.OnEnable"));
  child->SetActive(false);
  // A repeated call changes nothing, so OnDisable is logged once.
  child->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child is switched off itself, so toggling the parent neither wakes it nor adds calls to
  // the log.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_FALSE(child->activeInHierarchy());
  child->SetActive(true);
  EXPECT_THAT(Take(), ElementsAre("Child.OnDisable", "Child.OnEnable"));

  // Moving under an inactive parent deactivates.
  GameObject* off = GameObject::Create("Off");
  off->SetActive(false);
  child->SetParent(off);
  EXPECT_THAT(Take(), ElementsAre("Child.OnDisable"));
}

TEST_F(Hierarchy, GetComponentOnObjectChildrenAndParents) {
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid");
  mid->SetParent(root);
  GameObject* leaf = GameObject::Create("Leaf");
  leaf->SetParent(mid);
  auto* probe = leaf->AddComponent<Probe>();
  EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), probe);
  // The search upwards begins with the object itself, not with its parent.
  EXPECT_EQ(leaf->GetComponentInParent<Probe>(), probe);
  EXPECT_EQ(leaf->GetComponentInParent<engine::Transform>(), &leaf->transform());
  // The root has just its Transform, which is not a Behaviour. A lookup by base class does find
  // the Probe on the leaf.
  EXPECT_EQ(root->GetComponent<engine::Behaviour>(), nullptr);
  EXPECT_EQ(leaf->GetComponent<engine::Behaviour>(), probe);
  // Switching off the middle object hides the leaf below it from the search, unless inactive
  // objects are asked for with true.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(true), probe);
}

}  // namespace
