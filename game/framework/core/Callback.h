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
    if (target && method) call_ = &CallMember<O, R (O::*)(P...)>;
  }

  // A free function.
  template <class R, class... P>
  Callback(R (*function)(P...)) : kind_(typeid(function)) {
    static_assert(sizeof(function) <= sizeof(bytes_), "function pointer too large");
    std::memcpy(bytes_.data(), &function, sizeof(function));
    if (function) call_ = &CallFunction<R (*)(P...)>;
  }

  // A function object owned by `owner`: the same lambda expression of the same owner is the
  // same callback. Keep the Callback in a member to stop listening with it later.
  template <class O, class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
  Callback(O* owner, F function) : target_(owner), kind_(typeid(F)), life_(callback_detail::LifeOf(owner)), fn_(std::move(function)) {}

  explicit operator bool() const { return call_ || fn_; }
  // False once the object it is bound to has been destroyed.
  bool IsLive() const { return (call_ || fn_) && (!life_ || life_->alive); }

  void operator()(Args... args) const {
    if (!IsLive()) return;
    if (call_) call_(*this, std::forward<Args>(args)...);
    else fn_(std::forward<Args>(args)...);
  }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a.target_ == b.target_ && a.kind_ == b.kind_ && a.bytes_ == b.bytes_;
  }

 private:
  // Functions and member functions are called through the bytes kept for their identity:
  // binding one allocates nothing (a function object holding a member function would not fit
  // in std::function's own room).
  template <class O, class M>
  static void CallMember(const Callback& c, Args... a) {
    M method;
    std::memcpy(&method, c.bytes_.data(), sizeof(method));
    (static_cast<O*>(const_cast<void*>(c.target_))->*method)(std::forward<Args>(a)...);
  }
  template <class F>
  static void CallFunction(const Callback& c, Args... a) {
    F function;
    std::memcpy(&function, c.bytes_.data(), sizeof(function));
    function(std::forward<Args>(a)...);
  }

  const void* target_ = nullptr;
  std::type_index kind_ = typeid(void);
  std::array<unsigned char, 2 * sizeof(void*)> bytes_{};
  std::shared_ptr<engine::Life> life_;
  void (*call_)(const Callback&, Args...) = nullptr;
  Function fn_;
};

}  // namespace game
