/*
 * Keeps a Box2D world in step with the scene's Collider2D and Rigidbody2D components, which
 * register themselves when constructed. Simulate copies transforms, velocities, forces and shapes
 * into the world, steps it, writes the results back and only then calls the game's handlers, so
 * these see finished positions. Collisions are recorded by the contact listener during the step,
 * while trigger pairs come from a separate overlap test after it. Raycasts and point queries build
 * shapes from the current transforms and need no step. A second frame callback turns mouse presses
 * into messages for the object under the pointer.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>
#include <string>
#include <tuple>

#include <box2d/box2d.h>

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Rigidbody2D.h"
#include "engine/Transform.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.f;
constexpr float kRadToDeg = 180.f / kPi;
// Shapes thinner than this are degenerate for Box2D and take no part.
constexpr float kMinExtent = 1e-3f;
// An "infinite" ray is cast this far; levels span a few dozen units.
constexpr float kMaxCastLength = 1e4f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kFriction = 0.4f;

// The object's turn about z in radians, from -pi to pi, taken from the world direction of its
// right axis: when that points to (0, 1) the angle is pi/2.
float AngleOf(const Transform& t) {
  Vector3 r = t.right();
  return std::atan2(r.y, r.x);
}

struct ShapeData {
  b2PolygonShape box;
  b2CircleShape circle;
  bool isCircle = false;
  const b2Shape* shape() const {
    return isCircle ? static_cast<const b2Shape*>(&circle) : static_cast<const b2Shape*>(&box);
  }
};

// What a fixture was built from; a change rebuilds it.
struct ShapeKey {
  bool isCircle = false;
  float a = 0.f, b = 0.f;  // half extents, or the radius
  float cx = 0.f, cy = 0.f;
  bool trigger = false;
  bool operator==(const ShapeKey&) const = default;
};

// What a collider is, found once per collider (its class never changes).
struct ShapeKinds {
  const BoxCollider2D* box = nullptr;
  const CircleCollider2D* circle = nullptr;
};

ShapeKinds KindsOf(const Collider2D& c) {
  return {dynamic_cast<const BoxCollider2D*>(&c), dynamic_cast<const CircleCollider2D*>(&c)};
}

// The shape in the object's space, scaled by its world scale, as its key; false for a
// degenerate one. Cheap: the Box2D shape is built from the key only when it changed.
bool ShapeKeyOf(const Collider2D& c, ShapeKinds kinds, ShapeKey& key) {
  const Vector3 s = c.transform()->lossyScale();
  // The offset keeps the sign of the scale, so a mirrored object mirrors it, while sizes use the
  // absolute value. A box of size (2, 1) with offset (1, 0) and scale (-3, 2) gets centre (-3, 0)
  // and half extents (3, 1).
  const float sx = std::fabs(s.x), sy = std::fabs(s.y);
  const b2Vec2 center(c.offset.x * s.x, c.offset.y * s.y);
  if (!std::isfinite(center.x) || !std::isfinite(center.y)) return false;
  key.cx = center.x;
  key.cy = center.y;
  key.trigger = c.isTrigger;
  if (kinds.box != nullptr) {
    const float hx = kinds.box->size.x * sx * 0.5f, hy = kinds.box->size.y * sy * 0.5f;
    // Written as a negated test so that NaN, which fails these comparisons, is rejected too.
    if (!(hx >= kMinExtent && hy >= kMinExtent && std::isfinite(hx) && std::isfinite(hy))) return false;
    key.isCircle = false;
    key.a = hx;
    key.b = hy;
    return true;
  }
  if (kinds.circle != nullptr) {
    // A circle can't become an ellipse, so the larger scale wins: radius 0.5 under scale (2, 3)
    // gives 1.5.
    const float r = kinds.circle->radius * std::max(sx, sy);
    if (!(r >= kMinExtent && std::isfinite(r))) return false;
    key.isCircle = true;
    key.a = r;
    return true;
  }
  return false;
}

void BuildShape(const ShapeKey& key, ShapeData& out) {
  const b2Vec2 center(key.cx, key.cy);
  out.isCircle = key.isCircle;
  if (key.isCircle) {
    out.circle.m_radius = key.a;
    out.circle.m_p = center;
  } else {
    // No angle here: the transform of the body, or the one passed to a query, turns the shape.
    out.box.SetAsBox(key.a, key.b, center, 0.f);
  }
}

bool LocalShape(const Collider2D& c, ShapeData& out, ShapeKey& key) {
  if (!ShapeKeyOf(c, KindsOf(c), key)) return false;
  BuildShape(key, out);
  return true;
}

b2Transform WorldTransform(const Transform& t) {
  const Vector3 p = t.position();
  b2Transform xf;
  xf.Set(b2Vec2(p.x, p.y), AngleOf(t));
  return xf;
}

bool InMask(const GameObject& go, int layerMask) {
  // Shifting as unsigned keeps the top bit well defined; the layer must be 0 to 31. Mask 8 admits
  // layer 3 alone: 8 >> 3 is 1.
  return ((static_cast<uint32_t>(layerMask) >> static_cast<uint32_t>(go.layer())) & 1u) != 0;
}

// Behaviours that hear physics messages of `go`: all live, awakened ones of an active
// object, enabled or not.
std::vector<Ref<Behaviour>> Listeners(GameObject* go) {
  // Refs rather than pointers: a handler may destroy a later listener, and its Ref then resolves
  // to null.
  std::vector<Ref<Behaviour>> out;
  if (go == nullptr || go->destroyed() || !go->activeInHierarchy()) return out;
  for (Behaviour* b : go->GetComponents<Behaviour>()) out.emplace_back(b);
  return out;
}

// Calls fn on each listener from a list taken up front, so components added by a handler do not
// hear this message. Each is checked again just before its call, because an earlier handler may
// have destroyed it or deactivated the object.
template <class F>
void Deliver(GameObject* go, const char* call, F&& fn) {
  for (const Ref<Behaviour>& ref : Listeners(go)) {
    Behaviour* b = ref.get();
    if (b == nullptr || !b->awakened() || !b->gameObject()->activeInHierarchy()) continue;
    detail::Guarded(*b, call, [&] { fn(*b); });
  }
}

// Restores a flag on every exit path.
struct FlagScope {
  bool& flag;
  explicit FlagScope(bool& f) : flag(f) { flag = true; }
  ~FlagScope() { flag = false; }
};
}  // namespace

// [SECTION] World state

struct Physics2D::Impl : public b2ContactListener {
  struct ColliderEntry {
    Collider2D* collider = nullptr;  // nullptr: removed during a step, dropped after it
    b2Body* ownBody = nullptr;       // the static body of a collider without a Rigidbody2D
    b2Body* body = nullptr;          // the body its fixture is on
    b2Fixture* fixture = nullptr;
    ShapeKey key;
    Vector3 syncedPosition;  // the transform as last given to ownBody
    float syncedAngle = 0.f;
    bool reportedShape = false;
    // Found at the first sync, not at Add: that runs in Collider2D's constructor, before
    // the derived class exists.
    ShapeKinds kinds;
    bool kindsKnown = false;
  };
  struct BodyEntry {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    Vector3 syncedPosition;  // the transform as read back after the last sync or step
    float syncedAngle = 0.f;
  };
  struct ContactEvent {
    uint64_t a = 0, b = 0;
    Ref<Collider2D> ca, cb;
    Vector2 point, normal, velA, velB;
  };
  // Ordered and compared by creation indices alone, which lets the sorted set operations in
  // Messages match a pair from one step to the next.
  struct TriggerPair {
    uint64_t a = 0, b = 0;
    Ref<Collider2D> ca, cb;
    bool operator<(const TriggerPair& o) const { return std::tie(a, b) < std::tie(o.a, o.b); }
    bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
  };

  explicit Impl(Engine& e) : engine(e), world(b2Vec2(0.f, -9.81f)) {
    world.SetContactListener(this);
    // Resting bodies stay awake so that a body's state never depends on how long it rested.
    world.SetAllowSleeping(false);
  }

  // Box2D calls this while the world is locked, so it only records; handlers run later from
  // Messages. Sensors are left out because trigger pairs are found by OverlappingTriggers.
  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor() || !contact->IsTouching()) return;
    auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    if (a == nullptr || b == nullptr) return;
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    ContactEvent ev;
    // Read before Box2D solves the contact, so these are the speeds of approach, not those after
    // the hit.
    b2Vec2 va = fa->GetBody()->GetLinearVelocity(), vb = fb->GetBody()->GetLinearVelocity();
    ev.velA = {va.x, va.y};
    ev.velB = {vb.x, vb.y};
    ev.point = {m.points[0].x, m.points[0].y};
    ev.normal = {m.normal.x, m.normal.y};  // from A toward B
    // The older collider comes first whatever order Box2D used. Swapping the two means the normal
    // must flip to still point from a to b.
    if (a->creationIndex() > b->creationIndex()) {
      std::swap(a, b);
      std::swap(ev.velA, ev.velB);
      ev.normal = -ev.normal;
    }
    ev.a = a->creationIndex();
    ev.b = b->creationIndex();
    ev.ca = a;
    ev.cb = b;
    contacts.push_back(ev);
  }

  ColliderEntry* Find(const Collider2D* c) {
    for (auto& e : colliders) {
      if (e.collider == c) return &e;
    }
    return nullptr;
  }
  // The entry of the collider's Rigidbody2D (Collider2D::attachedRigidbody: the first live
  // one in its object's component order), found in the short list of bodies rather than by
  // a cast of each of the object's components in every step.
  BodyEntry* AttachedBody(const Collider2D& c) {
    const GameObject* go = c.gameObject();
    if (go == nullptr) return nullptr;
    BodyEntry* first = nullptr;
    int firstSlot = 0;
    for (auto& e : bodies) {
      // Only a body on the very same object counts, not one on a parent.
      if (e.rb == nullptr || e.rb->destroyed() || e.rb->gameObject() != go) continue;
      const int slot = first == nullptr ? 0 : ComponentSlot(*go, *e.rb);
      if (first == nullptr) {
        first = &e;
        firstSlot = ComponentSlot(*go, *e.rb);
      } else if (slot < firstSlot) {
        first = &e;
        firstSlot = slot;
      }
    }
    return first;
  }
  static int ComponentSlot(const GameObject& go, const Component& c) {
    for (int i = 0; i < go.componentCount(); ++i) {
      if (go.componentAt(i) == &c) return i;
    }
    return go.componentCount();
  }

  BodyEntry* Find(const Rigidbody2D* rb) {
    for (auto& e : bodies) {
      if (e.rb == rb) return &e;
    }
    return nullptr;
  }

  // Takes the collider out of the world. The fixture goes first, while the body it hangs on still
  // exists; a body belonging to a Rigidbody2D stays, and only ownBody is destroyed. Calling it
  // again does nothing.
  void DropFixture(ColliderEntry& e) {
    if (e.fixture != nullptr && e.body != nullptr) e.body->DestroyFixture(e.fixture);
    e.fixture = nullptr;
    e.body = nullptr;
    if (e.ownBody != nullptr) world.DestroyBody(e.ownBody);
    e.ownBody = nullptr;
  }

  void DropBody(BodyEntry& e) {
    if (e.body == nullptr) return;
    // Box2D frees the body's fixtures with it.
    for (auto& c : colliders) {
      // Without clearing these pointers, a later DropFixture would touch a freed fixture. The next
      // SyncCollider builds a new one if the collider still takes part.
      if (c.body == e.body) {
        c.fixture = nullptr;
        c.body = nullptr;
      }
    }
    world.DestroyBody(e.body);
    e.body = nullptr;
  }

  // [SECTION] Sync before a step
  void Sync() {
    // The order matters: colliders attach to bodies made in the first pass, and mass can be set
    // only once the fixtures are there, because Box2D recomputes it when a fixture is added.
    for (auto& e : bodies) SyncBody(e);
    for (auto& e : colliders) SyncCollider(e);
    for (auto& e : bodies) SetMass(e);
  }

  static b2BodyType TypeOf(RigidbodyType2D t) {
    switch (t) {
      case RigidbodyType2D::Kinematic: return b2_kinematicBody;
      case RigidbodyType2D::Static: return b2_staticBody;
      case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
  }

  // Creates, moves or drops the Box2D body to match the component. The component is the authority
  // between steps: its type, damping, velocity and the rest are pushed each time, so a value the
  // game changed takes effect on the next step.
  void SyncBody(BodyEntry& e) {
    Rigidbody2D* rb = e.rb;
    bool want = rb != nullptr && !rb->destroyed() && rb->simulated && rb->gameObject() != nullptr &&
                rb->gameObject()->activeInHierarchy();
    if (!want) {
      DropBody(e);
      return;
    }
    const Transform& t = *rb->transform();
    const Vector3 pos = t.position();
    const float angle = AngleOf(t);
    if (e.body == nullptr) {
      b2BodyDef def;
      def.position.Set(pos.x, pos.y);
      def.angle = angle;
      e.body = world.CreateBody(&def);
      e.syncedPosition = pos;
      e.syncedAngle = angle;
    } else if (pos != e.syncedPosition || angle != e.syncedAngle) {
      e.body->SetTransform(b2Vec2(pos.x, pos.y), angle);
      e.syncedPosition = pos;
      e.syncedAngle = angle;
    }
    b2Body* body = e.body;
    body->SetType(TypeOf(rb->bodyType));
    body->SetGravityScale(rb->gravityScale);
    body->SetLinearDamping(rb->drag);
    body->SetAngularDamping(rb->angularDrag);
    body->SetFixedRotation(rb->freezeRotation);
    if (body->GetType() != b2_staticBody) {
      body->SetLinearVelocity(b2Vec2(rb->velocity.x, rb->velocity.y));
      body->SetAngularVelocity(rb->freezeRotation ? 0.f : rb->angularVelocity * kDegToRad);
    }
    if (body->GetType() == b2_dynamicBody) {
      if (rb->pendingForce_ != Vector2::zero()) {
        body->ApplyForceToCenter(b2Vec2(rb->pendingForce_.x, rb->pendingForce_.y), true);
      }
      if (rb->pendingTorque_ != 0.f) body->ApplyTorque(rb->pendingTorque_, true);
    }
    // Forces last for one step. They are cleared for kinematic and static bodies too, so nothing
    // saved up acts if the type changes later.
    rb->pendingForce_ = Vector2::zero();
    rb->pendingTorque_ = 0.f;
  }

  // Brings one collider's fixture in line with its component: none if it is inactive, degenerate
  // or on an object whose body is not simulated; on the Rigidbody2D's body if there is one; else
  // on a static body of its own.
  void SyncCollider(ColliderEntry& e) {
    Collider2D* c = e.collider;
    if (c == nullptr) return;
    if (!c->isActiveAndEnabled()) {
      DropFixture(e);
      return;
    }
    b2Body* target = nullptr;
    BodyEntry* be = AttachedBody(*c);
    Rigidbody2D* rb = be != nullptr ? be->rb : nullptr;
    if (rb != nullptr) {
      if (be->body == nullptr) {  // not simulated: takes no part
        DropFixture(e);
        return;
      }
      target = be->body;
    }
    if (!e.kindsKnown) {
      e.kinds = KindsOf(*c);
      e.kindsKnown = true;
    }
    ShapeKey key;
    if (!ShapeKeyOf(*c, e.kinds, key)) {
      if (!e.reportedShape) {
        e.reportedShape = true;
        Log::Warning(c->gameObject()->path() + ": " + c->typeName() +
                     " has a zero, negative or non-finite size; it takes no part in physics");
      }
      DropFixture(e);
      return;
    }
    e.reportedShape = false;
    const Transform& t = *c->transform();
    if (rb == nullptr) {
      if (e.ownBody == nullptr) {
        DropFixture(e);
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vector3 p = t.position();
        def.position.Set(p.x, p.y);
        def.angle = AngleOf(t);
        e.ownBody = world.CreateBody(&def);
        e.syncedPosition = p;
        e.syncedAngle = def.angle;
      } else {
        const Vector3 p = t.position();
        const float angle = AngleOf(t);
        if (p != e.syncedPosition || angle != e.syncedAngle) {
          e.ownBody->SetTransform(b2Vec2(p.x, p.y), angle);
          e.syncedPosition = p;
          e.syncedAngle = angle;
        }
      }
      target = e.ownBody;
    } else if (e.ownBody != nullptr) {
      DropFixture(e);  // a Rigidbody2D was added: move onto its body
    }
    // Nothing changed, so the fixture and its contacts stay. Rebuilding it every step would make
    // Box2D begin resting contacts anew, and OnCollisionEnter2D would repeat.
    if (e.fixture != nullptr && e.body == target && e.key == key) return;
    if (e.fixture != nullptr && e.body != nullptr) e.body->DestroyFixture(e.fixture);
    ShapeData shape;
    BuildShape(key, shape);
    b2FixtureDef def;
    def.shape = shape.shape();
    // With density 1, the mass Box2D computes equals the area; SetMass then scales it.
    def.density = 1.f;
    def.friction = kFriction;
    def.restitution = 0.f;
    def.isSensor = c->isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    e.fixture = target->CreateFixture(&def);
    e.body = target;
    e.key = key;
  }

  // Gives the body the component's mass while keeping the centre and the spread of its shapes. A 2
  // by 1 box has mass 2 at density 1; for a mass of 6 its inertia is multiplied by 3. A mass that
  // is not positive and finite counts as 1.
  void SetMass(BodyEntry& e) {
    if (e.body == nullptr || e.body->GetType() != b2_dynamicBody) return;
    const float mass = e.rb->mass > 0.f && std::isfinite(e.rb->mass) ? e.rb->mass : 1.f;
    b2MassData md;
    e.body->ResetMassData();
    e.body->GetMassData(&md);
    if (md.mass > 0.f) {
      md.I *= mass / md.mass;
    } else {
      // No fixtures: the body still gets its mass but has no inertia, so torque does not turn it.
      md.I = 0.f;
      md.center.SetZero();
    }
    md.mass = mass;
    e.body->SetMassData(&md);
  }

  // [SECTION] After a step
  void WriteBack() {
    // Static bodies do not move. CompactRemoved must have run before, as the rb of each entry with
    // a body is used without a null check.
    for (auto& e : bodies) {
      if (e.body == nullptr || e.body->GetType() == b2_staticBody) continue;
      Rigidbody2D* rb = e.rb;
      Transform& t = *rb->transform();
      const b2Vec2 p = e.body->GetPosition();
      const Vector3 old = t.position();
      t.SetPosition({p.x, p.y, old.z});
      const float angle = e.body->GetAngle();
      // A body that did not turn keeps its rotation untouched; writing a pure z angle would erase
      // a tilt about x or y.
      if (angle != e.syncedAngle) t.SetRotation(Quaternion::Euler(0.f, 0.f, angle * kRadToDeg));
      // Read back from the transform instead of taken from Box2D: the conversion may round, and
      // SyncBody would take that difference for a move by the game.
      e.syncedPosition = t.position();
      e.syncedAngle = AngleOf(t);
      const b2Vec2 v = e.body->GetLinearVelocity();
      rb->velocity = {v.x, v.y};
      rb->angularVelocity = e.body->GetAngularVelocity() * kRadToDeg;
    }
  }

  // Lists the pairs of active colliders that overlap now, where at least one is a trigger and they
  // are on different objects. Box2D makes contacts only when one body is dynamic; this test has no
  // such condition, so a static trigger and a static collider pair up as well.
  std::vector<TriggerPair> OverlappingTriggers() {
    struct Active {
      Collider2D* c = nullptr;
      ShapeData shape;
      b2Transform xf;
      b2AABB box;
    };
    // Without a trigger there is no pair: most scenes have none, and this runs every step.
    const bool anyTrigger = std::any_of(colliders.begin(), colliders.end(), [](const ColliderEntry& e) {
      return e.collider != nullptr && e.collider->isTrigger && e.collider->isActiveAndEnabled();
    });
    if (!anyTrigger) return {};
    // A deque builds each entry in place: Box2D shapes are not meant to be copied around.
    std::deque<Active> active;
    for (auto& e : colliders) {
      Collider2D* c = e.collider;
      if (c == nullptr || !c->isActiveAndEnabled()) continue;
      Active& a = active.emplace_back();
      a.c = c;
      a.xf = WorldTransform(*c->transform());
      ShapeKey key;
      if (!LocalShape(*c, a.shape, key)) {
        active.pop_back();
        continue;
      }
      a.shape.shape()->ComputeAABB(&a.box, a.xf, 0);
    }
    std::vector<TriggerPair> out;
    for (size_t i = 0; i < active.size(); ++i) {
      for (size_t j = i + 1; j < active.size(); ++j) {
        Active& x = active[i];
        Active& y = active[j];
        if (!x.c->isTrigger && !y.c->isTrigger) continue;
        if (x.c->gameObject() == y.c->gameObject()) continue;
        if (!b2TestOverlap(x.box, y.box)) continue;
        if (!b2TestOverlap(x.shape.shape(), 0, y.shape.shape(), 0, x.xf, y.xf)) continue;
        // Colliders are in creation order and i is below j, so a pair's first index is the lower
        // one.
        out.push_back({x.c->creationIndex(), y.c->creationIndex(), x.c, y.c});
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // Sends this step's messages: trigger exits, then enters, then stays, then collisions, each
  // group in creation order. The flag is up throughout, so Simulate throws if a handler calls it.
  void Messages() {
    FlagScope scope(messaging);
    std::vector<TriggerPair> now = OverlappingTriggers();
    std::vector<TriggerPair> exits, enters, stays;
    // With pairs (1,2) and (1,3) from the last step and (1,3) and (2,3) now, (1,2) exits, (2,3)
    // enters and (1,3) stays.
    std::set_difference(triggerPairs.begin(), triggerPairs.end(), now.begin(), now.end(),
                        std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), triggerPairs.begin(), triggerPairs.end(),
                        std::back_inserter(enters));
    std::set_intersection(triggerPairs.begin(), triggerPairs.end(), now.begin(), now.end(),
                          std::back_inserter(stays));
    // Stored before any handler runs, and the contacts are swapped out as well, so what handlers
    // do cannot alter the lists being walked.
    triggerPairs = std::move(now);
    std::vector<ContactEvent> events;
    events.swap(contacts);
    // Sorting by creation index makes the message order independent of Box2D's; a stable sort
    // keeps repeated contacts of a pair in the order they were recorded.
    std::stable_sort(events.begin(), events.end(), [](const ContactEvent& x, const ContactEvent& y) {
      return std::tie(x.a, x.b) < std::tie(y.a, y.b);
    });

    using TriggerCall = void (Behaviour::*)(Collider2D&);
    auto pairCall = [](const TriggerPair& p, const char* name, TriggerCall call) {
      // Both sides are resolved before either hears, so a side destroyed by its own handler
      // still reaches the other (its memory lasts until the end of the frame).
      Collider2D* a = p.ca.get();
      Collider2D* b = p.cb.get();
      if (a == nullptr || b == nullptr) return;
      Deliver(a->gameObject(), name, [&](Behaviour& h) { (h.*call)(*b); });
      if (!b->destroyed()) Deliver(b->gameObject(), name, [&](Behaviour& h) { (h.*call)(*a); });
    };
    for (const auto& p : exits) pairCall(p, "OnTriggerExit2D", &Behaviour::OnTriggerExit2D);
    for (const auto& p : enters) pairCall(p, "OnTriggerEnter2D", &Behaviour::OnTriggerEnter2D);
    for (const auto& p : stays) pairCall(p, "OnTriggerStay2D", &Behaviour::OnTriggerStay2D);
    for (const auto& ev : events) {
      Collider2D* a = ev.ca.get();
      Collider2D* b = ev.cb.get();
      if (a == nullptr || b == nullptr) continue;
      // Each side gets the normal from itself toward the other, and the other's velocity relative
      // to its own: if a moves at (3, 0) and b rests, a is told (-3, 0) and b (3, 0).
      Collision2D forA{a, b, ev.point, ev.normal, ev.velB - ev.velA};
      Collision2D forB{b, a, ev.point, -ev.normal, ev.velA - ev.velB};
      Deliver(a->gameObject(), "OnCollisionEnter2D", [&](Behaviour& h) { h.OnCollisionEnter2D(forA); });
      if (!b->destroyed()) {
        Deliver(b->gameObject(), "OnCollisionEnter2D", [&](Behaviour& h) { h.OnCollisionEnter2D(forB); });
      }
    }
  }

  // [SECTION] Pointer
  void Pointer() {
    Input& in = engine.GetInput();
    if (in.GetMouseButtonDown(0)) {
      pressed = nullptr;
      if (Camera* cam = Camera::main()) {
        Float2 m = in.MousePosition();
        Vector3 w = cam->ScreenToWorldPoint({m.x, m.y, 0.f});
        // The press goes to the object with the lowest z under the pointer. On equal z the strict
        // comparison keeps the first one found, which has the oldest collider.
        GameObject* best = nullptr;
        for (Collider2D* c : OverlapPointAll({w.x, w.y}, kDefaultRaycastLayers)) {
          GameObject* go = c->gameObject();
          if (best == nullptr || go->transform().position().z < best->transform().position().z) best = go;
        }
        if (best != nullptr) {
          pressed = best;
          Deliver(best, "OnMouseDown", [](Behaviour& h) { h.OnMouseDown(); });
        }
      }
    }
    if (in.GetMouseButtonUp(0)) {
      // The release goes to the object that was pressed, wherever the pointer is now. A press and
      // release in the same frame arrive in that order.
      GameObject* go = pressed.get();
      pressed = nullptr;
      if (go != nullptr) Deliver(go, "OnMouseUp", [](Behaviour& h) { h.OnMouseUp(); });
    }
  }

  // Finishes the removals that were only marked while the world was locked, now that Box2D allows
  // bodies and fixtures to be destroyed.
  void CompactRemoved() {
    for (auto& e : colliders) {
      if (e.collider == nullptr) DropFixture(e);
    }
    std::erase_if(colliders, [](const ColliderEntry& e) { return e.collider == nullptr; });
    for (auto& e : bodies) {
      if (e.rb == nullptr) DropBody(e);
    }
    std::erase_if(bodies, [](const BodyEntry& e) { return e.rb == nullptr; });
  }

  Engine& engine;
  b2World world;
  std::vector<ColliderEntry> colliders;  // creation order
  std::vector<BodyEntry> bodies;         // creation order
  std::vector<ContactEvent> contacts;
  std::vector<TriggerPair> triggerPairs;  // sorted
  Ref<GameObject> pressed;
  uint64_t nextIndex = 1;
  int stepCallback = 0;
  int pointerCallback = 0;
  bool messaging = false;
};

// [SECTION] Physics2D

Physics2D::Physics2D(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
  // Both callbacks capture this, which is why the destructor must take them off the engine again.
  impl_->stepCallback = engine.AddFrameCallback(FramePhase::FixedStep, [this] {
    Simulate(impl_->engine.GetTime().fixedDeltaTime());
  });
  impl_->pointerCallback = engine.AddFrameCallback(FramePhase::AfterUpdate, [this] { impl_->Pointer(); });
}

Physics2D::~Physics2D() {
  impl_->engine.RemoveFrameCallback(impl_->stepCallback);
  impl_->engine.RemoveFrameCallback(impl_->pointerCallback);
  // Components that outlive the world (none in a normal shutdown) must not reach back.
  for (auto& e : impl_->colliders) e.collider = nullptr;
}

Physics2D& Physics2D::Current() { return Engine::Current().Extension<Physics2D>(); }

Physics2D* Physics2D::Existing() {
  return Engine::HasCurrent() ? Engine::Current().FindExtension<Physics2D>() : nullptr;
}

size_t Physics2D::colliderCount() const {
  size_t n = 0;
  for (const auto& e : impl_->colliders) n += e.collider != nullptr ? 1 : 0;
  return n;
}

Vector2 Physics2D::gravity() {
  b2Vec2 g = Current().impl_->world.GetGravity();
  return {g.x, g.y};
}

void Physics2D::SetGravity(Vector2 g) { Current().impl_->world.SetGravity(b2Vec2(g.x, g.y)); }

void Physics2D::Simulate(float dt) {
  Impl& w = *impl_;
  if (w.messaging) {
    throw std::logic_error(
        "Physics2D::Simulate called from a physics message (a trigger or collision handler "
        "stepping the world?)");
  }
  if (!(dt > 0.f) || !std::isfinite(dt)) {
    throw std::logic_error("Physics2D::Simulate(" + std::to_string(dt) + "): the step must be > 0");
  }
  w.Sync();
  w.world.Step(dt, kVelocityIterations, kPositionIterations);
  w.CompactRemoved();
  w.WriteBack();
  w.Messages();
}

void Physics2D::Add(Collider2D* c) {
  Impl::ColliderEntry e;
  e.collider = c;
  impl_->colliders.push_back(e);
  c->creationIndex_ = impl_->nextIndex++;
}

void Physics2D::Remove(Collider2D* c) {
  Impl::ColliderEntry* e = impl_->Find(c);
  if (e == nullptr) return;
  // One rule for changes while Box2D is stepping: mark now, drop after the step.
  if (impl_->world.IsLocked()) {
    e->collider = nullptr;
    return;
  }
  impl_->DropFixture(*e);
  impl_->colliders.erase(impl_->colliders.begin() + (e - impl_->colliders.data()));
}

void Physics2D::Add(Rigidbody2D* rb) {
  Impl::BodyEntry e;
  e.rb = rb;
  impl_->bodies.push_back(e);
}

void Physics2D::Remove(Rigidbody2D* rb) {
  Impl::BodyEntry* e = impl_->Find(rb);
  if (e == nullptr) return;
  if (impl_->world.IsLocked()) {
    e->rb = nullptr;
    return;
  }
  impl_->DropBody(*e);
  impl_->bodies.erase(impl_->bodies.begin() + (e - impl_->bodies.data()));
}

// [SECTION] Queries

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask) {
  // Tests the colliders' current transforms directly, without the Box2D world, so objects moved or
  // created since the last step count. Triggers are hit too, as are colliders whose Rigidbody2D is
  // not simulated. Hits come back nearest first.
  Impl& w = *Current().impl_;
  std::vector<RaycastHit2D> hits;
  const float len = direction.magnitude();
  // A direction without length, or with NaN, makes this a test of the origin point alone;
  // OverlapPointAll relies on that.
  const bool pointQuery = !(len > 1e-12f);
  const Vector2 dir = pointQuery ? Vector2{} : direction / len;
  // NaN and negative distances become 0 and infinity becomes kMaxCastLength, so the end point can
  // be computed.
  const float castLength = std::clamp(std::isnan(distance) ? 0.f : distance, 0.f, kMaxCastLength);
  const b2Vec2 p1(origin.x, origin.y);
  const b2Vec2 p2(origin.x + dir.x * castLength, origin.y + dir.y * castLength);
  // Copied: a collider made while the results are used must not disturb the walk.
  std::vector<Collider2D*> all;
  for (const auto& e : w.colliders) {
    if (e.collider != nullptr) all.push_back(e.collider);
  }
  for (Collider2D* c : all) {
    if (!c->isActiveAndEnabled() || !InMask(*c->gameObject(), layerMask)) continue;
    ShapeData shape;
    ShapeKey key;
    if (!LocalShape(*c, shape, key)) continue;
    const b2Transform xf = WorldTransform(*c->transform());
    RaycastHit2D hit;
    // A Box2D ray does not report a shape it starts inside, so that case is caught first and gives
    // a hit at the origin.
    if (shape.shape()->TestPoint(xf, p1)) {
      hit.collider = c;
      hit.point = origin;
    } else if (!pointQuery && castLength > 0.f) {
      b2RayCastInput in;
      in.p1 = p1;
      in.p2 = p2;
      in.maxFraction = 1.f;
      b2RayCastOutput out;
      if (!shape.shape()->RayCast(&out, in, xf, 0)) continue;
      hit.collider = c;
      // For a cast of 5 from (0, 0) along (0, 2), dir is (0, 1); a fraction of 0.4 means distance
      // 2 and point (0, 2).
      hit.fraction = out.fraction;
      hit.distance = out.fraction * castLength;
      hit.point = origin + dir * hit.distance;
      hit.normal = {out.normal.x, out.normal.y};
    } else {
      continue;
    }
    hits.push_back(hit);
  }
  // Equal fractions, such as those of all hits at the origin, stay in creation order.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
  return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, layerMask);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Collider2D*> out;
  for (const RaycastHit2D& h : RaycastAll(point, Vector2::zero(), 0.f, layerMask)) out.push_back(h.collider.get());
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

GameObject* RaycastHit2D::gameObject() const {
  Collider2D* c = collider.get();
  return c != nullptr ? c->gameObject() : nullptr;
}

Transform* RaycastHit2D::transform() const {
  Collider2D* c = collider.get();
  return c != nullptr ? c->transform() : nullptr;
}

// [SECTION] Components

Collider2D::Collider2D() { Physics2D::Current().Add(this); }

Collider2D::~Collider2D() {
  if (Physics2D* w = Physics2D::Existing()) w->Remove(this);
}

// Leaves the world as soon as destruction begins, since the memory may live on until the end of
// the frame. The destructor's Remove then finds no entry and does nothing.
void Collider2D::BeginDestroy() {
  if (Physics2D* w = Physics2D::Existing()) w->Remove(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return gameObject() != nullptr ? gameObject()->GetComponent<Rigidbody2D>() : nullptr;
}

bool Collider2D::isActiveAndEnabled() const {
  return enabled && !destroyed() && gameObject() != nullptr && gameObject()->activeInHierarchy();
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  if (gameObject() == nullptr) return false;
  ShapeData shape;
  ShapeKey key;
  if (!LocalShape(*this, shape, key)) return false;
  return shape.shape()->TestPoint(WorldTransform(*transform()), b2Vec2(point.x, point.y));
}

GameObject* Collision2D::gameObject() const { return collider != nullptr ? collider->gameObject() : nullptr; }

Rigidbody2D::Rigidbody2D() { Physics2D::Current().Add(this); }

Rigidbody2D::~Rigidbody2D() {
  if (Physics2D* w = Physics2D::Existing()) w->Remove(this);
}

// Colliders on the object are not removed with it: the next Sync gives those still active a static
// body of their own.
void Rigidbody2D::BeginDestroy() {
  if (Physics2D* w = Physics2D::Existing()) w->Remove(this);
}

// An impulse changes velocity at once: (6, 0) on mass 2 adds (3, 0). A force is summed up and acts
// during the next step. The fallback mass of 1 matches SetMass.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (bodyType != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Impulse) {
    const float m = mass > 0.f && std::isfinite(mass) ? mass : 1.f;
    velocity += force / m;
  } else {
    pendingForce_ += force;
  }
}

void Rigidbody2D::AddTorque(float torque) {
  if (bodyType == RigidbodyType2D::Dynamic) pendingTorque_ += torque;
}

Vector2 Rigidbody2D::position() const { return transform()->position(); }

}  // namespace engine
