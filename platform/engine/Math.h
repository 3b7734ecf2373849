/*
 * Float vector and quaternion values that transforms and physics compute with, defaulting to zero
 * and to no rotation. Degrees go in through Quaternion::Euler, rotations combine with operator*
 * and apply to a vector with its other overload, and eulerAngles reads degrees back. Equality is
 * exact on each component, so two values that went through different arithmetic can differ in the
 * last bit.
 */
#pragma once

#include <cmath>
#include <iosfwd>

namespace engine {

struct Vector3 {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0.f, 0.f, 0.f}; }
  static constexpr Vector3 one() { return {1.f, 1.f, 1.f}; }
  static constexpr Vector3 right() { return {1.f, 0.f, 0.f}; }
  static constexpr Vector3 up() { return {0.f, 1.f, 0.f}; }
  static constexpr Vector3 forward() { return {0.f, 0.f, 1.f}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vector3&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Component-wise product and quotient (scales).
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // A zero scale component yields 0 instead of an infinity: (4, 6, 2) over (2, 0, 1) gives (2, 0,
  // 2).
  static Vector3 InverseScale(Vector3 v, Vector3 scale);
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// A unit quaternion. Euler angles are in degrees and follow the convention of rotating
// about z first, then x, then y (so a 2D rotation is a pure z angle).
struct Quaternion {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  float w = 1.f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {}; }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quaternion AngleAxis(float deg, Vector3 axis);

  // Each angle in [0, 360).
  Vector3 eulerAngles() const;
  // The conjugate, which undoes the rotation only while the length is 1; call normalized() first
  // on a value that may have drifted.
  Quaternion inverse() const { return {-x, -y, -z, w}; }
  Quaternion normalized() const;

  // a * b turns by b first, then by a, so the order of the factors matters.
  Quaternion operator*(const Quaternion& o) const;
  // Euler(0, 0, 90) * right() gives up(), within rounding.
  Vector3 operator*(Vector3 v) const;
  constexpr bool operator==(const Quaternion&) const = default;
};

// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float deg);

std::ostream& operator<<(std::ostream& os, const Vector3& v);
std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace engine
