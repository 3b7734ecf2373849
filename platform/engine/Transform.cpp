/*
 * Converts between local and world space by walking up the parents recursively, with nothing
 * cached, so a change to a parent shows in the next call on its children. Only the local position,
 * rotation and scale are stored; the world setters convert their argument into the parent's space
 * first. Hierarchy calls are passed on to GameObject.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

namespace {
const Transform* ParentOf(const Transform& t) {
  GameObject* p = t.gameObject()->parent();
  return p != nullptr ? &p->transform() : nullptr;
}
}  // namespace

// Scales, then rotates, then moves, and hands the result to the parent. With position (1, 0, 0),
// scale 2 and no rotation, the local point (1, 0, 0) becomes (3, 0, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  const Transform* p = ParentOf(*this);
  return p != nullptr ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, so the ancestors' transforms come off before this one's.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Transform* p = ParentOf(*this);
  Vector3 inParent = p != nullptr ? p->InverseTransformPoint(world) : world;
  return Vector3::InverseScale(localRotation_.inverse() * (inParent - localPosition_), localScale_);
}

// Own rotation and scale play no part here: they act on points inside this transform, not on its
// origin.
Vector3 Transform::position() const {
  const Transform* p = ParentOf(*this);
  return p != nullptr ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = ParentOf(*this);
  localPosition_ = p != nullptr ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  const Transform* p = ParentOf(*this);
  return p != nullptr ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  const Transform* p = ParentOf(*this);
  // World rotation is parent times local, so the parent's inverse has to multiply from the left.
  // Normalizing keeps rounding errors from building up.
  localRotation_ = (p != nullptr ? p->rotation().inverse() * world : world).normalized();
}

Vector3 Transform::lossyScale() const {
  const Transform* p = ParentOf(*this);
  return p != nullptr ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vector3 delta, Space space) {
  // Self turns delta by the world rotation but does not scale it, so the distance stays in world
  // units.
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent();
  return p != nullptr ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  gameObject()->SetParent(parent != nullptr ? parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return gameObject()->childCount(); }

Transform* Transform::GetChild(int index) const {
  GameObject* c = gameObject()->GetChild(index);
  return c != nullptr ? &c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* c = gameObject()->FindChild(path);
  return c != nullptr ? &c->transform() : nullptr;
}

}  // namespace engine
