#pragma once
// A chain of callbacks called in the order they were added; the same callback added twice
// is called twice. A call runs over the chain as it was when the call began: a listener that
// removes itself or adds another meanwhile changes only later calls. Chains are shared
// copy-on-write, so calling one allocates nothing; a chain held by one owner alone is changed
// in place and keeps its storage (a pooled object joins and leaves its chains every use).
#include "game/framework/core/Callback.h"

#include <memory>
#include <vector>

namespace game {

template <class... Args>
class MulticastCallback {
 public:
  using Item = Callback<Args...>;

  MulticastCallback() = default;
  MulticastCallback(Item item) { Add(std::move(item)); }

  void Add(Item item) {
    if (!item) return;
    if (items_ && items_.use_count() == 1) {
      items_->push_back(std::move(item));
      return;
    }
    auto next = items_ ? std::make_shared<std::vector<Item>>(*items_) : std::make_shared<std::vector<Item>>();
    next->push_back(std::move(item));
    items_ = std::move(next);
  }
  // Removes the last occurrence; a chain without it stays as it is.
  void Remove(const Item& item) {
    if (!items_) return;
    for (size_t i = items_->size(); i-- > 0;) {
      if ((*items_)[i] == item) {
        if (items_.use_count() == 1) {
          items_->erase(items_->begin() + static_cast<std::ptrdiff_t>(i));
          return;
        }
        if (items_->size() == 1) {
          items_.reset();
          return;
        }
        auto next = std::make_shared<std::vector<Item>>(*items_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        items_ = std::move(next);
        return;
      }
    }
  }
  MulticastCallback& operator+=(Item item) {
    Add(std::move(item));
    return *this;
  }
  MulticastCallback& operator-=(const Item& item) {
    Remove(item);
    return *this;
  }
  void Clear() {
    if (items_ && items_.use_count() == 1) items_->clear();
    else items_.reset();
  }

  bool IsEmpty() const { return !items_ || items_->empty(); }
  int Count() const { return items_ ? static_cast<int>(items_->size()) : 0; }

  // Calls every callback in order; callbacks on destroyed objects are skipped. Calling an
  // empty chain does nothing.
  void Invoke(Args... args) const {
    std::shared_ptr<const std::vector<Item>> snapshot = items_;
    if (!snapshot) return;
    for (const Item& item : *snapshot) item(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  std::shared_ptr<std::vector<Item>> items_;
};

// The framework's callback types.
using ED_Void = MulticastCallback<>;
using ED_Void_I = MulticastCallback<int>;
using ED_Void_B = MulticastCallback<bool>;
using ED_Void_F = MulticastCallback<float>;
template <class T>
using ED_1Param = MulticastCallback<T>;

}  // namespace game
