#pragma once
// Small value types shared by the widgets.
#include "engine/core/FieldRegistry.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// A rectangle: x, y is the lower-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  static void Fields(FieldList<RectOffset>& f);
};

enum class TextAnchor : uint8_t { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
template <> struct EnumText<TextAnchor> { static bool Parse(std::string_view, TextAnchor&); static std::string Name(TextAnchor); };
// 0, 0.5 or 1 along x (left to right) and y (top to bottom).
inline float AnchorX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float AnchorY(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

// A call bound in data: sends `message` to `target`'s handlers (Component::RegisterMessage).
//   "onClick": [ { "target": {"ref": "Panel"}, "message": "OnSettingClick" } ]
struct UiCall {
  Ref<SceneObject> target;
  std::string message;
  int argument = 0;  // when set, the call's own number replaces the caller's argument
  static void Fields(FieldList<UiCall>& f);
};

// A list of listeners; adding or removing during Invoke is safe (changes apply next time).
template <class... A>
class UiEvent {
 public:
  int AddListener(std::function<void(A...)> f) {
    listeners_.push_back({++nextId_, std::move(f)});
    return nextId_;
  }
  void RemoveListener(int id) {
    for (auto& l : listeners_)
      if (l.first == id) l.second = nullptr;
    if (!invoking_) Compact();
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l.second = nullptr;
    if (!invoking_) Compact();
  }
  size_t listenerCount() const {
    size_t n = 0;
    for (auto& l : listeners_) n += l.second ? 1 : 0;
    return n;
  }
  void Invoke(A... a) {
    ++invoking_;
    size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i)
      if (listeners_[i].second) {
        auto f = listeners_[i].second;  // a listener may remove itself
        f(a...);
      }
    if (--invoking_ == 0) Compact();
  }

 private:
  void Compact() {
    std::erase_if(listeners_, [](auto& l) { return !l.second; });
  }
  std::vector<std::pair<int, std::function<void(A...)>>> listeners_;
  int nextId_ = 0;
  int invoking_ = 0;
};

// Sends each bound call with `arg`.
void InvokeCalls(const std::vector<UiCall>& calls, const MessageArg& arg = {});

}  // namespace engine
