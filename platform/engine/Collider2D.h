#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Vector2.h"

namespace engine {

class Rigidbody2D;

// A 2D collision shape on its object, following the object's world position, rotation
// about z and scale. A collider joins the physics world of the current engine when it is
// made; it takes part in queries and the simulation while it is enabled and its object is
// active in the hierarchy. Without a Rigidbody2D on the same object it is static: it stays
// where its transform puts it.
class Collider2D : public Component {
 public:
  static void DeclareFields(FieldTable& f) {
    f.Value("enabled", &Collider2D::enabled)
        .Value("isTrigger", &Collider2D::isTrigger)
        .Value("offset", &Collider2D::offset);
  }

  bool enabled = true;
  // A trigger reports overlaps (OnTrigger*2D) and never pushes bodies apart.
  bool isTrigger = false;
  // The shape's centre in the object's local space (scaled with it).
  Vector2 offset;

  // The Rigidbody2D on the same object, if any.
  Rigidbody2D* attachedRigidbody() const;
  // Enabled, object active in the hierarchy, not destroyed.
  bool isActiveAndEnabled() const;
  // The world point is inside the shape (edges included).
  bool OverlapPoint(Vector2 point) const;

  // Creation order in the physics world: the order of query results.
  uint64_t creationIndex() const { return creationIndex_; }

  ~Collider2D() override;

 protected:
  Collider2D();

 private:
  friend class Physics2D;
  void BeginDestroy() override;
  uint64_t creationIndex_ = 0;
};

class BoxCollider2D final : public Collider2D {
 public:
  static void DeclareFields(FieldTable& f) {
    Collider2D::DeclareFields(f);
    f.Value("size", &BoxCollider2D::size);
  }
  // Width and height in the object's local units.
  Vector2 size{1.f, 1.f};
};

class CircleCollider2D final : public Collider2D {
 public:
  static void DeclareFields(FieldTable& f) {
    Collider2D::DeclareFields(f);
    f.Value("radius", &CircleCollider2D::radius);
  }
  // In the object's local units, scaled by the larger of the x and y scales.
  float radius = 0.5f;
};

// A collision reported to OnCollisionEnter2D, seen from the receiving side.
struct Collision2D {
  Collider2D* otherCollider = nullptr;  // the receiver's own collider
  Collider2D* collider = nullptr;       // the other side's collider
  Vector2 point;                        // a world contact point
  Vector2 normal;                       // from the receiver toward the other side
  Vector2 relativeVelocity;             // the other side's velocity minus the receiver's
  GameObject* gameObject() const;       // the other side's object
};

}  // namespace engine
