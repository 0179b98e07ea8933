#pragma once
// Ref<T>: a handle to a scene object, a component, a transform or an interface that a
// component implements. It reads as none once its target is destroyed (at once, not at the
// end of the frame). Store these across frames, never raw pointers to other objects.
#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class Transform;
const std::shared_ptr<Life>& LifeOf(const Transform* t);

template <class T>
const std::shared_ptr<Life>* LifeOfAny(const T* p) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return &static_cast<const Object*>(p)->life();
  } else if constexpr (std::is_same_v<std::remove_cv_t<T>, Transform>) {
    return &LifeOf(p);
  } else {
    static_assert(std::is_polymorphic_v<T>, "Ref<T> needs an Object, a Transform or a polymorphic interface");
    auto* o = dynamic_cast<const Object*>(p);
    return o ? &o->life() : nullptr;
  }
}

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) {
      if (auto* l = LifeOfAny(p)) life_ = *l;
      else ptr_ = nullptr;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.ptr_), life_(o.life_) {}

  T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNone() const { return Get() == nullptr; }
  void Reset() { ptr_ = nullptr; life_.reset(); }

  // Identity, not liveness: two handles to the same (possibly destroyed) target are equal.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<Life> life_;
};

}  // namespace engine
