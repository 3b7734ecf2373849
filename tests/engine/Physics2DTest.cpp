/*
 * Drives 2D physics through a running engine: the tests build objects with colliders, step or
 * query the world, and compare names, messages and numbers. Listener components append what they
 * hear to one static list, which the fixture clears at its start and TakeMessages empties, so an
 * expectation covers just what arrived since the last take. The list keeps the order of delivery,
 * and the tests pin that order. Queries answer from the current transforms at once, while trigger
 * and collision messages need a fixed step to run first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Physics2D.h"
#include "engine/Rigidbody2D.h"
#include "engine/Transform.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::Vector2;
using engine::Vector3;

// Records every physics message as "<receiver>.<message>(<other>)".
std::vector<std::string>& Messages() {
  // Static, so that it outlives the objects that write to it: messages of an object destroyed in
  // its own handler can still be compared.
  static std::vector<std::string> m;
  return m;
}

class Listener : public engine::Behaviour {
 public:
  // Optional hook that runs after the Enter message has been recorded. It may destroy the
  // listener's object, so OnTriggerEnter2D does nothing more once it returns.
  std::function<void(Listener&)> onEnter;
  void OnTriggerEnter2D(Collider2D& other) override {
    Record("Enter", other);
    if (onEnter) onEnter(*this);
  }
  void OnTriggerStay2D(Collider2D& other) override { Record("Stay", other); }
  void OnTriggerExit2D(Collider2D& other) override { Record("Exit", other); }
  // The contact carries the other side's collider, so this records in the same form as the trigger
  // messages.
  void OnCollisionEnter2D(const engine::Collision2D& c) override { Record("Collide", *c.collider); }
  void OnMouseDown() override { Messages().push_back(gameObject()->name() + ".MouseDown"); }
  void OnMouseUp() override { Messages().push_back(gameObject()->name() + ".MouseUp"); }

 private:
  void Record(const char* what, Collider2D& other) {
    Messages().push_back(gameObject()->name() + "." + what + "(" + other.gameObject()->name() + ")");
  }
};

class Physics2DTest : public bt_test::EngineTest {
 protected:
  // The list is shared by the whole process, so leftovers of an earlier test would otherwise show
  // up in the next one.
  Physics2DTest() { Messages().clear(); }

  // Builds an object with one collider of type C. Query tests pass listen as false, since they
  // look at results and not at messages.
  template <class C = BoxCollider2D>
  GameObject* Body(const char* name, Vector3 pos, bool trigger = false, bool listen = true) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    go->AddComponent<C>()->isTrigger = trigger;
    if (listen) go->AddComponent<Listener>();
    return go;
  }
  std::vector<std::string> TakeMessages() {
    std::vector<std::string> out;
    // The swap leaves the shared list empty, so a second take with no step between returns
    // nothing.
    out.swap(Messages());
    return out;
  }
  static std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    // Keeps the order of the query result, so a comparison of names also checks the order.
    for (Collider2D* c : cs) out.push_back(c->gameObject()->name());
    return out;
  }
  // One frame of exactly one fixed step.
  void Step() { engine->Step(engine->GetTime().fixedDeltaTime()); }
};

// The result follows creation, not depth or name: c comes before a, although a lies at z -5 and
// sorts first. As a is a trigger, the test also shows that point queries find triggers.
TEST_F(Physics2DTest, PointQueryListsEveryColliderInCreationOrderAndHonoursTheLayerMask) {
  Body("c", {0, 0, 0}, false, false);
  Body<CircleCollider2D>("a", {0.2f, 0, -5}, true, false);
  GameObject* ignored = Body("b", {0, 0.3f, 0}, false, false);
  // Layer 2 is skipped by the default mask. kAllLayers and the explicit mask 1 << 2 = 4 both reach
  // it.
  ignored->SetLayer(2);
  Body("far", {5, 5, 0}, false, false);
  GameObject* off = Body("off", {0, 0, 0}, false, false);
  off->GetComponent<BoxCollider2D>()->enabled = false;
  GameObject* hidden = Body("hidden", {0, 0, 0}, false, false);
  // Neither the disabled collider nor the inactive object may appear below, not even under
  // kAllLayers, although the point lies inside both.
  hidden->SetActive(false);

  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.1f, 0.1f})), (std::vector<std::string>{"c", "a"}));
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.1f, 0.1f}, Physics2D::kAllLayers)),
            (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.1f, 0.1f}, 1 << 2)), (std::vector<std::string>{"b"}));

  // A zero direction is the same point query, with the point as the hit point.
  auto hits = Physics2D::RaycastAll({0.1f, 0.1f}, Vector2::zero(), Physics2D::kInfinity, -5);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject()->name(), "c");
  EXPECT_EQ(hits[1].gameObject()->name(), "a");
  EXPECT_EQ(hits[1].point, (Vector2{0.1f, 0.1f}));
  // The nearest box, far, covers 4.5 to 5.5 on both axes, so nothing holds (3, 3) and the hit
  // tests as false.
  EXPECT_FALSE(Physics2D::Raycast({3, 3}, Vector2::zero()));
}

TEST_F(Physics2DTest, QueriesFollowTheTransformWithoutAStep) {
  GameObject* go = Body("box", {0, 0, 0}, false, false);
  // Scale 4 stretches the unit box to x from -2 to 2, so x = 1.5 is inside. Turned by 90 degrees,
  // the long side runs along y and the same point falls outside.
  go->transform().SetLocalScale({4, 1, 1});
  EXPECT_NE(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
  go->transform().SetEulerAngles({0, 0, 90});
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({0, 1.5f}), nullptr);
  go->GetComponent<BoxCollider2D>()->offset = {1, 0};  // local x is world y now
  // The offset is scaled too: 1 * 4 puts the centre at y = 4, and the box spans 2 to 6. An
  // unscaled offset would end the box at y = 3 and miss this point.
  EXPECT_NE(Physics2D::OverlapPoint({0, 4.5f}), nullptr);
}

TEST_F(Physics2DTest, RayCastFindsTheNearestHitFirst) {
  Body("near", {3, 0, 0}, false, false);
  Body("far", {6, 0, 0}, false, false);
  Body("behind", {-3, 0, 0}, false, false);
  // A unit box at x = 3 has its near face at 2.5, which gives the hit point, the distance and a
  // normal pointing back at the origin. The box behind the start is not hit.
  auto hits = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject()->name(), "near");
  EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-4f);
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hits[0].normal.x, -1.f, 1e-5f);
  EXPECT_EQ(hits[1].gameObject()->name(), "far");
  // The length limits the ray: 2 ends short of the face at 2.5, while 3 reaches it.
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 2.f).collider, nullptr);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 3.f).gameObject()->name(), "near");
}

TEST_F(Physics2DTest, TriggersEnterStayAndExitOnBothSides) {
  Body("slot", {0, 0, 0}, true);
  GameObject* block = Body("block", {5, 0, 0}, true);  // two static triggers, no bodies
  Frames(1);
  EXPECT_TRUE(TakeMessages().empty());

  // At x = 0.5 the unit boxes share the strip from 0 to 0.5. The first step that finds them
  // together sends Enter, the next Stay, and the first one that finds them apart sends Exit, to
  // slot before block each time.
  block->transform().SetPosition({0.5f, 0, 0});
  Step();
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"slot.Enter(block)", "block.Enter(slot)"}));
  Step();
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"slot.Stay(block)", "block.Stay(slot)"}));
  block->transform().SetPosition({5, 0, 0});
  Step();
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"slot.Exit(block)", "block.Exit(slot)"}));
  Step();
  EXPECT_TRUE(TakeMessages().empty());

  // Disabling a collider ends the overlap like moving away.
  block->transform().SetPosition({0, 0, 0});
  Step();
  // Drops the Enter pair of the new overlap, so that the last check sees the Exit pair alone.
  TakeMessages();
  block->GetComponent<BoxCollider2D>()->enabled = false;
  Step();
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"slot.Exit(block)", "block.Exit(slot)"}));
}

TEST_F(Physics2DTest, AnObjectDestroyedInItsOwnEnterHandlerStillReachesTheOtherSideOnce) {
  // Both ways of destroying must give the same messages: block still hears its Enter, although
  // slot asked for its own end while the pair was being delivered.
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    GameObject* slot = Body("slot", {0, 0, 0}, true);
    GameObject* block = Body("block", {0, 0, 0}, true);
    // The slot was made first, so it hears first, and destroys itself.
    slot->GetComponent<Listener>()->onEnter = [immediate](Listener& l) {
      if (immediate) engine::DestroyImmediate(l.gameObject());
      else engine::Destroy(l.gameObject());
    };
    // Several frames, so that a repeated Enter or a late Stay or Exit would show up in the list.
    Frames(3, 0.02f);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"slot.Enter(block)", "block.Enter(slot)"}));
    // Only block's collider may be left in the world. Destroying block as well lets the second
    // round start with none.
    EXPECT_EQ(Physics2D::Current().colliderCount(), 1u);
    engine::DestroyImmediate(block);
  }
}

TEST_F(Physics2DTest, ABodyFallsUnderGravityStepByStep) {
  GameObject* go = GameObject::Create("ball");
  go->transform().SetPosition({0, 10, 0});
  auto* rb = go->AddComponent<Rigidbody2D>();
  go->AddComponent<CircleCollider2D>();
  rb->gravityScale = 2.f;
  const float dt = engine->GetTime().fixedDeltaTime();
  // Box2D integrates semi-implicitly: v += g dt, then y += v dt.
  float v = 0.f, y = 10.f;
  for (int n = 1; n <= 25; ++n) {
    Step();
    v += -9.81f * 2.f * dt;
    y += v * dt;
    const float gotY = go->transform().position().y;
    // Stops at the first step that is off, so the failure names the step where the drift began.
    if (std::fabs(gotY - y) > 1e-4f || std::fabs(rb->velocity.y - v) > 1e-4f) {
      ADD_FAILURE() << "step " << n << ": y " << gotY << " v " << rb->velocity.y << ", expected y " << y
                    << " v " << v;
      break;
    }
  }
  // The same fall in closed form: step n moves the ball by n * g * dt * dt, and 1 + 2 + ... + 25 =
  // 25 * 26 / 2 = 325. With a step of 0.02, for example, that is 19.62 * 0.0004 * 325, about 2.55
  // units down.
  EXPECT_NEAR(go->transform().position().y, 10.f - 9.81f * 2.f * dt * dt * 25 * 26 / 2, 1e-3f);

  // Moving the transform by code teleports the body; the velocity is kept.
  go->transform().SetPosition({3, 20, 0});
  const float vBefore = rb->velocity.y;
  // If the jump counted as motion, the velocity would change with it, and y would not end one
  // ordinary falling step away from 20.
  Step();
  EXPECT_NEAR(go->transform().position().x, 3.f, 1e-5f);
  EXPECT_NEAR(go->transform().position().y, 20.f + (vBefore - 9.81f * 2.f * dt) * dt, 1e-4f);

  // A force acts over one step; an impulse changes the velocity at once; kinematic bodies
  // ignore gravity.
  rb->gravityScale = 0.f;
  // With no gravity and no speed, the velocity read below comes from AddForce alone. The expected
  // 50 * dt holds for a body of mass 1.
  rb->velocity = {};
  rb->AddForce({50.f, 0.f});
  Step();
  EXPECT_NEAR(rb->velocity.x, 50.f * dt, 1e-5f);
  rb->AddForce({2.f, 0.f}, engine::ForceMode2D::Impulse);
  // Read before another step runs, so AddForce itself must have added the 2.
  EXPECT_NEAR(rb->velocity.x, 50.f * dt + 2.f, 1e-5f);
  rb->bodyType = engine::RigidbodyType2D::Kinematic;
  rb->gravityScale = 1.f;
  rb->velocity = {0.f, 1.f};
  const float before = go->transform().position().y;
  Step();
  // Gravity is switched on again, so a body that obeyed it would rise by less than 1 * dt.
  EXPECT_NEAR(go->transform().position().y - before, dt, 1e-5f);
}

TEST_F(Physics2DTest, CollisionEnterReachesBothSidesOnceAndStopsTheFall) {
  GameObject* ground = Body("ground", {0, 0, 0});
  ground->transform().SetLocalScale({10, 1, 1});
  GameObject* box = Body("box", {0, 1.6f, 0});
  box->AddComponent<Rigidbody2D>();
  // The gap is 0.6: the ground ends at 0.5 and the box starts at 1.1. The fall takes about 0.35 s
  // of these 1.2 s, so the box then rests long enough for a repeated message to show.
  Frames(60, 0.02f);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"ground.Collide(box)", "box.Collide(ground)"}));
  // Ground top 0.5 plus half the box gives 1. The margin leaves room for the small overlap Box2D
  // allows between touching shapes.
  EXPECT_NEAR(box->transform().position().y, 1.f, 0.02f);
}

TEST_F(Physics2DTest, PointerPressAndReleaseReachTheColliderUnderIt) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>();
  engine::Screen::SetSize(1000, 1000);  // 100 pixels per world unit, centre at (500, 500)
  Body("back", {0, 0, 1});
  Body("front", {0, 0, 0});
  Body("other", {3, 0, -1});

  auto& input = engine->GetInput();
  // Ten pixels off the centre is 0.1 units, inside both back and front. The camera looks from z
  // -10, so front at z 0 is the nearer one and hears the press alone.
  input.PointerDown({510, 490});
  Frames(1);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"front.MouseDown"}));
  input.PointerMove({800, 500});
  input.PointerUp({800, 500});  // released over "other": the pressed object hears it
  Frames(1);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"front.MouseUp"}));
  // 400 pixels off the centre on both axes is 4 units, where there is no collider. Press and
  // release also fall into the same frame here.
  input.PointerDown({100, 100});
  input.PointerUp({100, 100});
  Frames(1);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Physics2DTest, ADegenerateColliderIsLoggedAndLeftOut) {
  GameObject* go = Body("flat", {0, 0, 0});
  go->AddComponent<Rigidbody2D>();
  // A width of 0 leaves no area to build a shape from. The step must carry on without this
  // collider instead of failing.
  go->GetComponent<BoxCollider2D>()->size = {0, 1};
  Step();
  ExpectLogged(engine::LogLevel::Warning, "flat: engine::BoxCollider2D has a zero");
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  // A step of zero length is a caller's error and throws; it is not taken as a step that does
  // nothing.
  EXPECT_THROW(Physics2D::Current().Simulate(0.f), std::logic_error);
}

}  // namespace
