/*
 * Checks that engine::Instantiate copies an object tree with its declared fields, and that
 * references into the tree lead to the copies while references out of it stay as they were. The
 * first fixture builds the same Robot tree before each of its tests, which then copy it or write
 * the fields of its Claw by name and by path. Both the copying and the writing rely on the field
 * tables that the components fill in DeclareFields. The last test makes a field assignment throw
 * in the middle of a copy and checks that the half-built tree is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using testing::ElementsAre;

enum class Mode { Idle, Run };

class Body : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) { f.Value("mass", &Body::mass); }
  float mass = 1.f;
};

class Limb : public engine::Behaviour {
 public:
  // Only what is listed here can be copied or set by name. unlisted and awakeSawBody are left out,
  // so a copy starts with their initialisers, 0 and null.
  static void DeclareFields(engine::FieldTable& f) {
    f.Value("label", &Limb::label)
        .Value("mode", &Limb::mode)
        .Value("offset", &Limb::offset)
        .Ref("body", &Limb::body)
        .Ref("sibling", &Limb::sibling)
        .Ref("anchor", &Limb::anchor);
  }
  void Awake() override {
    // Awake of a copy sees its fields and references already remapped.
    awakeSawBody = body.get();
  }
  std::string label;
  Mode mode = Mode::Idle;
  Vector3 offset;
  Ref<Body> body;
  Ref<GameObject> sibling;
  Ref<GameObject> anchor;
  int unlisted = 0;
  // Written only by Awake, so it shows which body a copy had at the moment it woke.
  Body* awakeSawBody = nullptr;
};

// A subclass inherits its base's fields.
class Claw : public Limb {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    // This static function hides the base's, so the base's entries have to be added by hand.
    // Without the call the table would hold only grip.
    Limb::DeclareFields(f);
    f.Value("grip", &Claw::grip);
  }
  int grip = 0;
};

class Instantiating : public bt_test::EngineTest {
 protected:
  // The three references cover the cases that matter: body points up to the root, sibling to
  // another branch of the tree, and anchor to an object outside it. The values set here differ
  // from the defaults, so a copy that shows them can't have got them from its initialisers.
  void SetUp() override {
    anchor = GameObject::Create("Anchor");
    root = GameObject::Create("Robot");
    root->transform().SetLocalPosition({1, 2, 0});
    body = root->AddComponent<Body>();
    body->mass = 5.f;
    GameObject* arm = GameObject::Create("Arm");
    arm->SetParent(root, false);
    GameObject* leg = GameObject::Create("Leg");
    leg->SetParent(root, false);
    leg->SetActive(false);
    arm->SetLayer(5);
    arm->SetTag("Limb");
    limb = arm->AddComponent<Claw>();
    limb->label = "left";
    limb->mode = Mode::Run;
    limb->grip = 3;
    // With 9 here, a 0 in the copy means the field was not copied.
    limb->unlisted = 9;
    limb->body = body;
    limb->sibling = leg;
    limb->anchor = anchor;
    limb->SetEnabled(false);
  }

  // Plain pointers into the live scene, set anew for each test; nothing here deletes them.
  GameObject* anchor = nullptr;
  GameObject* root = nullptr;
  Body* body = nullptr;
  Claw* limb = nullptr;
};

TEST_F(Instantiating, CopiesTheTreeAndRemapsInsideReferences) {
  GameObject* copy = engine::Instantiate(*root);
  ASSERT_NE(copy, root);
  // Only the root of the copy gets the suffix. Children keep their names, so FindChild("Arm")
  // works on the copy too.
  EXPECT_EQ(copy->name(), "Robot(Clone)");
  EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 0));
  ASSERT_EQ(copy->childCount(), 2);
  GameObject* arm = copy->FindChild("Arm");
  GameObject* leg = copy->FindChild("Leg");
  ASSERT_NE(arm, nullptr);
  ASSERT_NE(leg, nullptr);
  EXPECT_FALSE(leg->activeSelf());
  EXPECT_EQ(arm->layer(), 5);
  EXPECT_EQ(arm->tag(), "Limb");

  auto* c = arm->GetComponent<Claw>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->label, "left");
  EXPECT_EQ(c->mode, Mode::Run);
  EXPECT_EQ(c->grip, 3);
  EXPECT_EQ(c->unlisted, 0) << "fields not declared are not copied";
  EXPECT_FALSE(c->enabled());
  EXPECT_EQ(copy->GetComponent<Body>()->mass, 5.f);
  // Inside the copied tree: the copies. Outside: unchanged.
  EXPECT_EQ(c->body.get(), copy->GetComponent<Body>());
  EXPECT_EQ(c->sibling.get(), leg);
  EXPECT_EQ(c->anchor.get(), anchor);
  // The component was copied in its disabled state, and its Awake ran all the same.
  EXPECT_EQ(c->awakeSawBody, copy->GetComponent<Body>());
  // The original is untouched.
  EXPECT_EQ(limb->body.get(), body);
}

TEST_F(Instantiating, ParentPositionAndRotation) {
  GameObject* holder = GameObject::Create("Holder");
  holder->transform().SetLocalPosition({10, 0, 0});
  GameObject* underParent = engine::Instantiate(*root, holder);
  EXPECT_EQ(underParent->parent(), holder);
  // The local position is kept under the new parent, so the world x becomes 10 + 1 = 11.
  EXPECT_EQ(underParent->transform().localPosition(), Vector3(1, 2, 0));
  EXPECT_EQ(underParent->transform().position(), Vector3(11, 2, 0));

  // The given position replaces the root's own (1, 2, 0). The angle goes through a quaternion and
  // back, hence the tolerance below.
  GameObject* placed = engine::Instantiate(*root, {3, 4, 0}, engine::Quaternion::Euler(0, 0, 90));
  EXPECT_EQ(placed->parent(), nullptr);
  EXPECT_EQ(placed->transform().position(), Vector3(3, 4, 0));
  EXPECT_NEAR(placed->transform().localEulerAngles().z, 90.f, 1e-3);

  // Passing a component copies the object it sits on and returns the component on the copy.
  Limb* limbCopy = engine::Instantiate(*limb, holder);
  ASSERT_NE(limbCopy, nullptr);
  EXPECT_EQ(limbCopy->gameObject()->name(), "Arm(Clone)");
  EXPECT_EQ(limbCopy->body.get(), body) << "the body is outside the copied arm";
}

TEST_F(Instantiating, CopiesWakeAfterTheWholeTreeIsBuilt) {
  GameObject* tpl = GameObject::Create("Tpl");
  tpl->AddComponent<bt_test::Probe>();
  GameObject* kid = GameObject::Create("Kid");
  kid->SetParent(tpl);
  kid->AddComponent<bt_test::Probe>();
  // Drops the events recorded while the template was built, so that the next Take holds only those
  // of the copy.
  Take();
  engine::Instantiate(*tpl);
  EXPECT_THAT(Take(), ElementsAre("Tpl(Clone).Awake", "Tpl(Clone).OnEnable", "Kid.Awake", "Kid.OnEnable"));
}

TEST_F(Instantiating, FieldsSetByNameFromAuthoredData) {
  EXPECT_TRUE(limb->SetField("label", "right"));
  // An enum is given as its number; the field was Run before, and 0 makes it Idle.
  EXPECT_TRUE(limb->SetField("mode", 0));
  // z is not in the JSON and is 0 afterwards, as it was before.
  EXPECT_TRUE(limb->SetField("offset", nlohmann::json::parse(R"({"x": 1.5, "y": -2})")));
  EXPECT_TRUE(limb->SetField("grip", 7));
  EXPECT_EQ(limb->label, "right");
  EXPECT_EQ(limb->mode, Mode::Idle);
  EXPECT_EQ(limb->offset, Vector3(1.5f, -2.f, 0.f));
  EXPECT_EQ(limb->grip, 7);

  // The path is looked up below the object passed in, here the Robot.
  EXPECT_TRUE(limb->SetFieldRef("sibling", *root, "Leg"));
  EXPECT_EQ(limb->sibling.get(), root->FindChild("Leg"));
  EXPECT_TRUE(limb->SetFieldRef("body", *root, ""));
  EXPECT_EQ(limb->body.get(), body);
}

TEST_F(Instantiating, BadAuthoredDataIsLoggedAndKeepsTheValue) {
  struct Case {
    const char* field;
    nlohmann::json value;
    const char* logged;
  };
  // The rows cover a value of the wrong type, an unknown name, a plain value for a reference, and
  // four numbers for a three-part vector.
  const Case cases[] = {
      {"grip", "three", "Claw.grip: \"three\" is not of type int"},
      {"nope", 1, "Claw.nope: no such field"},
      {"body", 1, "Claw.body: is a reference"},
      {"offset", nlohmann::json::array({1, 2, 3, 4}), "Claw.offset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_FALSE(limb->SetField(c.field, c.value));
    ExpectLogged(engine::LogLevel::Error, c.logged);
  }
  EXPECT_EQ(limb->grip, 3);
  EXPECT_EQ(limb->offset, Vector3());

  EXPECT_FALSE(limb->SetFieldRef("sibling", *root, "Tail"));
  ExpectLogged(engine::LogLevel::Error, "no object at \"Tail\" below \"Robot\"");
  // Leg exists but carries no Body, so the call fails and the old reference stays.
  EXPECT_FALSE(limb->SetFieldRef("body", *root, "Leg"));
  ExpectLogged(engine::LogLevel::Error, "\"Robot/Leg\" has no");
  EXPECT_EQ(limb->body.get(), body);
}

}  // namespace

namespace {

class Fragile : public engine::Behaviour {
 public:
  struct Payload {
    Payload() = default;
    Payload(const Payload&) = default;
    // Declared fields are copied by assignment, so building the template works and copying it
    // throws here.
    Payload& operator=(const Payload&) { throw std::runtime_error("copy failed"); }
  };
  static void DeclareFields(engine::FieldTable& f) { f.Value("payload", &Fragile::payload); }
  Payload payload;
};

class CopyFailure : public bt_test::EngineTest {};

TEST_F(CopyFailure, AFailedCopyLeavesNothingBehind) {
  GameObject* tpl = GameObject::Create("Tpl");
  // The Probe would record events under the copy's name if that copy were still being updated.
  tpl->AddComponent<bt_test::Probe>();
  tpl->AddComponent<Fragile>();
  size_t before = engine->behaviourCount();
  EXPECT_THROW(engine::Instantiate(*tpl), std::runtime_error);
  EXPECT_EQ(engine->behaviourCount(), before);
  Take();
  Frames(2);  // the half-built copy must not be updated (ASan would see it freed)
  // Two frames give one Start and two Updates, all from the template.
  EXPECT_THAT(Take(), ElementsAre("Tpl.Start", "Tpl.Update", "Tpl.Update"));
}

}  // namespace
