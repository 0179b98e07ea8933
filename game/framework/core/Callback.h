#pragma once
// One bound callback with an identity, so that it can be removed again from a chain:
//
//   Callback<>(this, &ResUI::Refresh)          identity: (object, member function)
//   Callback<float>(&OnHeal)                   identity: the function
//   Callback<int>(this, [this](int s) {...})   identity: (object, the lambda's type)
//
// A callback bound to a scene object or component is skipped once its target is destroyed.
#include "engine/core/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace game {

namespace callback_detail {
template <class O>
std::shared_ptr<engine::Life> LifeOf(const O* target) {
  if (!target) return nullptr;
  if constexpr (std::is_base_of_v<engine::Object, O>) {
    return static_cast<const engine::Object*>(target)->life();
  } else if constexpr (std::is_polymorphic_v<O>) {
    auto* o = dynamic_cast<const engine::Object*>(target);
    return o ? o->life() : nullptr;
  } else {
    return nullptr;
  }
}
}  // namespace callback_detail

template <class... Args>
class Callback {
 public:
  using Function = std::function<void(Args...)>;

  Callback() = default;

  // A member function of `target`.
  template <class O, class R, class... P>
  Callback(O* target, R (O::*method)(P...)) : target_(target), kind_(typeid(method)), life_(callback_detail::LifeOf(target)) {
    static_assert(sizeof(method) <= sizeof(bytes_), "member function pointer too large");
    std::memcpy(bytes_.data(), &method, sizeof(method));
    if (target && method) fn_ = [target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); };
  }

  // A free function.
  template <class R, class... P>
  Callback(R (*function)(P...)) : kind_(typeid(function)) {
    static_assert(sizeof(function) <= sizeof(bytes_), "function pointer too large");
    std::memcpy(bytes_.data(), &function, sizeof(function));
    if (function) fn_ = [function](Args... a) { function(std::forward<Args>(a)...); };
  }

  // A function object owned by `owner`: the same lambda expression of the same owner is the
  // same callback. Keep the Callback in a member to stop listening with it later.
  template <class O, class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
  Callback(O* owner, F function) : target_(owner), kind_(typeid(F)), life_(callback_detail::LifeOf(owner)), fn_(std::move(function)) {}

  explicit operator bool() const { return static_cast<bool>(fn_); }
  // False once the object it is bound to has been destroyed.
  bool IsLive() const { return fn_ && (!life_ || life_->alive); }

  void operator()(Args... args) const {
    if (IsLive()) fn_(std::forward<Args>(args)...);
  }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a.target_ == b.target_ && a.kind_ == b.kind_ && a.bytes_ == b.bytes_;
  }

 private:
  const void* target_ = nullptr;
  std::type_index kind_ = typeid(void);
  std::array<unsigned char, 2 * sizeof(void*)> bytes_{};
  std::shared_ptr<engine::Life> life_;
  Function fn_;
};

}  // namespace game
