#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

const std::shared_ptr<Life>& LifeOf(const Transform* t) { return t->object().life(); }

void Transform::MarkDirty() {
  if (dirty_) return;  // a dirty node's subtree is already dirty
  dirty_ = true;
  matrixStale_ = true;
  if (!cleanChild_) return;  // no child was refreshed since they were last marked
  cleanChild_ = false;
  for (Transform* c : children_) c->MarkDirty();
}

namespace {
uint32_t SignBit(float v) { return std::bit_cast<uint32_t>(v) & 0x80000000u; }

// A sum of one product term and terms that are zero, as a full matrix product adds them: the
// term itself unless it is zero; then a zero that is negative only when every term is.
float Lone(float term, uint32_t zeroSigns) {
  return term != 0 ? term : std::bit_cast<float>(std::bit_cast<uint32_t>(term) & zeroSigns);
}

// translate(p) * mat4_cast(q) * scale(s) without the two 4x4 products: most of their terms
// are products with the zeros of the translation and scale matrices. Equal to the products bit
// for bit for finite values, signs of zeros included, which the world's hash sees.
Mat4 ComposeLocal(const Vec3& p, const Quat& q, const Vec3& s) {
  const Mat4 r = glm::mat4_cast(q);
  const Vec3 t(p.x + 0.0f, p.y + 0.0f, p.z + 0.0f);  // what translate() leaves of a -0
  const uint32_t ts[3] = {SignBit(t.x), SignBit(t.y), SignBit(t.z)};
  // translate * rotate: each entry of the rotation among zeros from its column and from t.
  float m[3][3];
  for (int j = 0; j < 3; ++j) {
    const uint32_t rs[3] = {SignBit(r[j][0]), SignBit(r[j][1]), SignBit(r[j][2])};
    m[j][0] = Lone(r[j][0], rs[1] & rs[2] & ts[0]);
    m[j][1] = Lone(r[j][1], rs[0] & rs[2] & ts[1]);
    m[j][2] = Lone(r[j][2], rs[0] & rs[1] & ts[2]);
  }
  // ... * scale: column j scaled by s[j], among zeros from the other columns and from t.
  Mat4 out;
  for (int j = 0; j < 3; ++j) {
    const float c = s[j];
    const uint32_t cs = SignBit(c);
    for (int i = 0; i < 3; ++i) {
      uint32_t zs = ts[i] ^ cs;
      for (int k = 0; k < 3; ++k)
        if (k != j) zs &= SignBit(m[k][i]) ^ cs;
      out[j][i] = Lone(m[j][i] * c, zs);
    }
    out[j][3] = std::bit_cast<float>(cs);
  }
  out[3] = Vec4(t, 1.0f);
  return out;
}
}  // namespace

void Transform::Refresh() const {
  if (!dirty_) return;
  if (parent_) {
    parent_->RefreshMatrix();
    worldRot_ = glm::normalize(parent_->worldRot_ * localRot_);
    worldScale_ = parent_->worldScale_ * localScale_;
    worldPos_ = Vec3(parent_->matrix_ * Vec4(localPos_, 1.0f));
  } else {
    worldRot_ = localRot_;
    worldScale_ = localScale_;
    worldPos_ = localPos_;
  }
  dirty_ = false;
  if (parent_) parent_->cleanChild_ = true;
}

// A clean pose means the parent's matrix was made when the pose was, and has not changed
// since (a change would have marked this node dirty), so it can be read here.
void Transform::RefreshMatrix() const {
  Refresh();
  if (!matrixStale_) return;
  const Mat4 local = ComposeLocal(localPos_, localRot_, localScale_);
  matrix_ = parent_ ? parent_->matrix_ * local : local;
  inverseValid_ = false;
  matrixStale_ = false;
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
  RefreshMatrix();
  return matrix_;
}
const Mat4& Transform::worldToLocalMatrix() const {
  RefreshMatrix();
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
  if (!child->dirty_) cleanChild_ = true;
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
