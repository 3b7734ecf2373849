#pragma once

// The 2D physics world of an engine (Box2D underneath).
//
// Index
//   Simulation: one Box2D step per fixed step, from the engine's FixedStep phase (after
//     that step's FixedUpdate pass). Before the step, bodies and shapes are brought up to
//     date with their objects (added, removed, moved, resized); after it, dynamic and
//     kinematic bodies write their position, rotation and velocity back.
//   Messages: after each step, in this order, each list sorted by the colliders' creation
//     order: OnTriggerExit2D for trigger pairs that stopped overlapping (moved apart, or a
//     side disabled or made inactive; a pair ends silently when a side is destroyed, as
//     there is no collider left to name), OnTriggerEnter2D for new pairs, OnTriggerStay2D
//     for pairs that overlapped before and still do, OnCollisionEnter2D for solid contacts
//     that began in the step. Each message goes to the first collider's object, then the
//     second's; a side destroyed by its own handler still reaches the other. Game code runs
//     only here, never inside Box2D's callbacks, so it may create and destroy objects.
//     Triggers overlap whatever their bodies are (two static triggers included); solid
//     contacts need a dynamic body on at least one side.
//   Queries: point and ray queries test every active collider against its object's current
//     transform (not the last step's), in creation order, so that a pick right after a
//     move sees the move. Layer masks have bit n for layer n; triggers are included.
//   Pointer: in the AfterUpdate phase of a frame in which the primary pointer goes down,
//     the collider under it (through the main camera; the nearest object in z, then the
//     first created, layer 2 excluded) gets OnMouseDown on its object's behaviours; when
//     the pointer goes up, the same object gets OnMouseUp, wherever the pointer is.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {

class Collider2D;
class Engine;
class GameObject;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Ref<Collider2D> collider;
  Vector2 point;      // world point where the ray met the shape (the origin when inside)
  Vector2 normal;     // zero for a point query or a ray starting inside
  float distance = 0.f;
  float fraction = 0.f;  // of the cast's length

  explicit operator bool() const { return collider.alive(); }
  GameObject* gameObject() const;
  Transform* transform() const;
};

class Physics2D {
 public:
  // Every layer but layer 2 (the layer of objects that queries should not see).
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit Physics2D(Engine& engine);
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // The current engine's world (made on first use).
  static Physics2D& Current();

  // [SECTION] Queries
  // Every collider containing the point, in creation order.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = kDefaultRaycastLayers);
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = kDefaultRaycastLayers);
  // Every collider the ray meets within `distance`, nearest first (ties in creation order);
  // a collider containing the origin is hit at distance 0. An infinite distance is cast
  // 10 000 units. A zero direction is a point query at `origin`: the hits are in creation
  // order.
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                              float distance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers);
  // The first hit of RaycastAll, or an empty hit.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              int layerMask = kDefaultRaycastLayers);

  // [SECTION] World
  static Vector2 gravity();
  static void SetGravity(Vector2 g);
  // Runs one step of `dt` seconds, then delivers its messages. The engine calls it once per
  // fixed step. Throws std::logic_error when called from a physics message.
  void Simulate(float dt);
  size_t colliderCount() const;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Impl;
  void Add(Collider2D* c);
  void Remove(Collider2D* c);
  void Add(Rigidbody2D* rb);
  void Remove(Rigidbody2D* rb);
  // The world of the current engine if one exists, without making it.
  static Physics2D* Existing();

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
