#include "engine/Math.h"

#include <algorithm>
#include <numbers>
#include <ostream>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;
}  // namespace

Vector3 Vector3::InverseScale(Vector3 v, Vector3 scale) {
  auto div = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
  return {div(v.x, scale.x), div(v.y, scale.y), div(v.z, scale.z)};
}

float WrapDegrees(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0.f) r += 360.f;
  // fmod of a tiny negative value plus 360 can round up to exactly 360.
  if (r >= 360.f) r = 0.f;
  return r;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  float len = axis.magnitude();
  if (len == 0.f) return identity();
  Vector3 n = axis / len;
  float half = deg * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
         AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  auto cross = [](Vector3 a, Vector3 b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  Vector3 t = cross(q, v) * 2.f;
  return v + t * w + cross(q, t);
}

Quaternion Quaternion::normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len == 0.f) return identity();
  return {x / len, y / len, z / len, w / len};
}

Vector3 Quaternion::eulerAngles() const {
  // Rotation matrix elements of R = Ry * Rx * Rz.
  float m12 = 2.f * (y * z - w * x);
  float m02 = 2.f * (x * z + w * y);
  float m22 = 1.f - 2.f * (x * x + y * y);
  float m10 = 2.f * (x * y + w * z);
  float m11 = 1.f - 2.f * (x * x + z * z);
  // cos(x) from the other two elements of the column: atan2 stays exact near +-90 degrees,
  // where asin(-m12) loses most of its precision.
  float cx = std::hypot(m10, m11);
  float ax = std::atan2(-m12, cx);
  float ay;
  float az;
  if (cx > 1e-6f) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Gimbal lock: fold the whole yaw into y.
    float m00 = 1.f - 2.f * (y * y + z * z);
    float m20 = 2.f * (x * z - w * y);
    ay = std::atan2(-m20, m00);
    az = 0.f;
  }
  return {WrapDegrees(ax * kRadToDeg), WrapDegrees(ay * kRadToDeg), WrapDegrees(az * kRadToDeg)};
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
