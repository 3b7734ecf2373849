#pragma once

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Vector2.h"

namespace engine {

// Integer values as authored.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// Moves its object under the 2D physics simulation. The colliders on the same object are
// its shapes. Dynamic bodies feel gravity (times gravityScale), forces and collisions;
// kinematic ones move by their velocity only; static ones stay where the transform puts
// them. The simulation writes position and rotation back to the transform after each
// fixed step; moving the transform by code between steps teleports the body.
class Rigidbody2D final : public Component {
 public:
  static void DeclareFields(FieldTable& f) {
    f.Value("bodyType", &Rigidbody2D::bodyType)
        .Value("simulated", &Rigidbody2D::simulated)
        .Value("mass", &Rigidbody2D::mass)
        .Value("gravityScale", &Rigidbody2D::gravityScale)
        .Value("drag", &Rigidbody2D::drag)
        .Value("angularDrag", &Rigidbody2D::angularDrag)
        .Value("freezeRotation", &Rigidbody2D::freezeRotation)
        .Value("velocity", &Rigidbody2D::velocity)
        .Value("angularVelocity", &Rigidbody2D::angularVelocity);
  }

  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  bool simulated = true;
  float mass = 1.f;
  float gravityScale = 1.f;
  float drag = 0.f;          // linear damping
  float angularDrag = 0.05f;
  bool freezeRotation = false;
  Vector2 velocity;          // world units per second
  float angularVelocity = 0.f;  // degrees per second, counter-clockwise

  // Force: applied over the next fixed step (accumulates until then). Impulse: changes
  // the velocity at once by impulse / mass. Ignored on non-dynamic bodies.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque);
  Vector2 position() const;

  ~Rigidbody2D() override;
  Rigidbody2D();

 private:
  friend class Physics2D;
  void BeginDestroy() override;
  Vector2 pendingForce_;
  float pendingTorque_ = 0.f;
};

}  // namespace engine
