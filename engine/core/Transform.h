#pragma once
// Position, rotation and scale of a scene object, relative to its parent; children in order.
// World values are cached and recomputed lazily after a change anywhere above.
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *owner_; }

  // Local pose.
  const Vec3& localPosition() const { return localPos_; }
  const Quat& localRotation() const { return localRot_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return math::ToEuler(localRot_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::Euler(e)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& e) { SetRotation(math::Euler(e)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  // Turns the object so that its forward is `dir` (a zero direction leaves it as it is).
  void SetForward(const Vec3& dir);

  const Mat4& localToWorldMatrix() const;
  const Mat4& worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;
  Vec3 InverseTransformVector(const Vec3& v) const;

  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& worldPoint, const Vec3& up = Vec3(0, 1, 0));

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform& root();
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;  // true for itself too
  // Child by name or by path ("Arm/Hand"); for a single name, direct children first,
  // then depth-first through the rest.
  Transform* Find(std::string_view pathOrName) const;
  // Path from the root, names joined with "/".
  std::string Path() const;

 private:
  friend class SceneObject;
  friend class World;
  void MarkDirty();
  void Refresh() const;        // the world pose
  void RefreshMatrix() const;  // the world pose and the matrix
  void AttachChild(Transform* child, int index = -1);
  void DetachChild(Transform* child);
  Transform* FindDirect(std::string_view name) const;
  Transform* FindDeep(std::string_view name) const;

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // Beside the children's list, so that marking a child reads one line of it.
  mutable bool dirty_ = true;
  // The matrix is composed only when it is read, by this node or a child: most nodes read
  // every frame are read for their position alone. Set whenever dirty_ is.
  mutable bool matrixStale_ = true;
  mutable bool inverseValid_ = false;
  // Set when a child may have been refreshed since the children were last marked: while it
  // is clear, every child is stale already and marking skips them all (bars and models that
  // nothing reads stay stale for ever).
  mutable bool cleanChild_ = false;
  Vec3 localPos_{0};
  Quat localRot_{1, 0, 0, 0};
  Vec3 localScale_{1};

  mutable Vec3 worldPos_{0};
  mutable Quat worldRot_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  mutable Mat4 matrix_{1};
  mutable Mat4 inverse_{1};
};

}  // namespace engine
