#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

const std::shared_ptr<Life>& LifeOf(const Transform* t) { return t->object().life(); }

void Transform::MarkDirty() {
  if (dirty_) return;  // a dirty node's subtree is already dirty
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::Refresh() const {
  if (!dirty_) return;
  if (parent_) {
    parent_->Refresh();
    worldRot_ = glm::normalize(parent_->worldRot_ * localRot_);
    worldScale_ = parent_->worldScale_ * localScale_;
    worldPos_ = Vec3(parent_->matrix_ * Vec4(localPos_, 1.0f));
  } else {
    worldRot_ = localRot_;
    worldScale_ = localScale_;
    worldPos_ = localPos_;
  }
  Mat4 local = glm::translate(Mat4(1), localPos_) * glm::mat4_cast(localRot_) * glm::scale(Mat4(1), localScale_);
  matrix_ = parent_ ? parent_->matrix_ * local : local;
  inverseValid_ = false;
  dirty_ = false;
}

namespace {
// Bit for bit, so that a write of -0 over 0 still counts as a change.
template <class V>
bool SameBits(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}
}  // namespace

// Writing the value a transform already has changes nothing below it: followers and agents
// write their pose every frame, standing still or not, and each change walks the subtree.
void Transform::SetLocalPosition(const Vec3& p) {
  if (SameBits(p, localPos_)) return;
  localPos_ = p;
  MarkDirty();  // a node that is dirty already has its whole subtree dirty
}

void Transform::SetLocalRotation(const Quat& q) {
  const Quat n = glm::normalize(q);
  if (SameBits(n, localRot_)) return;
  localRot_ = n;
  MarkDirty();  // a node that is dirty already has its whole subtree dirty
}

void Transform::SetLocalScale(const Vec3& s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  MarkDirty();  // a node that is dirty already has its whole subtree dirty
}

Vec3 Transform::position() const {
  Refresh();
  return worldPos_;
}
Quat Transform::rotation() const {
  Refresh();
  return worldRot_;
}
Vec3 Transform::lossyScale() const {
  Refresh();
  return worldScale_;
}
const Mat4& Transform::localToWorldMatrix() const {
  Refresh();
  return matrix_;
}
const Mat4& Transform::worldToLocalMatrix() const {
  Refresh();
  // Kept with the matrix: children placed in world space ask for it again and again.
  if (!inverseValid_) {
    inverse_ = glm::inverse(matrix_);
    inverseValid_ = true;
  }
  return inverse_;
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::SetForward(const Vec3& dir) {
  if (math::SqrMagnitude(dir) < 1e-12f) return;
  SetRotation(math::LookRotation(dir, Vec3(0, 1, 0)));
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const { return Vec3(worldToLocalMatrix() * Vec4(v, 0.0f)); }

void Transform::Translate(const Vec3& delta, Space space) {
  if (space == Space::World) SetPosition(position() + delta);
  else SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vec3& e, Space space) {
  Quat q = math::Euler(e);
  if (space == Space::Self) SetLocalRotation(localRot_ * q);
  else SetRotation(q * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = math::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
  Vec3 d = worldPoint - position();
  if (math::SqrMagnitude(d) < 1e-12f) return;
  SetRotation(math::LookRotation(d, up));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
  }
  return owner_->world().RootIndex(*owner_);
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    owner_->world().SetRootIndex(*owner_, index);
    return;
  }
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::AttachChild(Transform* child, int index) {
  if (index < 0 || index > childCount()) children_.push_back(child);
  else children_.insert(children_.begin() + index, child);
}

void Transform::DetachChild(Transform* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  owner_->world().Reparent(*owner_, parent);
  if (worldPositionStays) {
    if (parent) {
      localPos_ = parent->InverseTransformPoint(wp);
      localRot_ = glm::normalize(glm::inverse(parent->rotation()) * wr);
      Vec3 ps = parent->lossyScale();
      localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    } else {
      localPos_ = wp;
      localRot_ = wr;
      localScale_ = ws;
    }
  }
  dirty_ = false;
  MarkDirty();
}

Transform* Transform::FindDirect(std::string_view name) const {
  for (Transform* c : children_)
    if (c->object().name() == name) return c;
  return nullptr;
}

Transform* Transform::FindDeep(std::string_view name) const {
  if (auto* d = FindDirect(name)) return d;
  for (Transform* c : children_)
    if (auto* f = c->FindDeep(name)) return f;
  return nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  if (path.find('/') == std::string_view::npos) return FindDeep(path);
  const Transform* t = this;
  size_t start = 0;
  while (t && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!part.empty()) t = t->FindDirect(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(t == this ? nullptr : t);
}

std::string Transform::Path() const {
  std::string p = owner_->name();
  for (Transform* t = parent_; t; t = t->parent_) p = t->object().name() + "/" + p;
  return p;
}

}  // namespace engine
