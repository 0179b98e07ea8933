#pragma once
// Input as a stream of commands. The window host turns device events into these, tests and
// `--input FILE` write them directly; the frame loop applies them first, in order.
// Screen positions are pixels with the origin at the bottom-left corner, y up.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Keys for developer aids; the window host maps device keys onto these.
enum class Key : uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Return, Escape, Tab, Backspace, Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// "A", "Num1", "Escape", ...; Key::None when unknown.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class InputCommandType : uint8_t {
  TouchDown,
  TouchMove,
  TouchUp,
  TouchCancel,  // the device took the touch away (no click, no release over anything)
  KeyDown,
  KeyUp,
  SetMultiTouch,
};

struct InputCommand {
  InputCommandType type = InputCommandType::TouchDown;
  int touchId = 0;
  Vec2 position{0};
  Key key = Key::None;
  bool flag = false;  // SetMultiTouch: on or off

  static InputCommand Down(int id, Vec2 p) { return {InputCommandType::TouchDown, id, p, Key::None, false}; }
  static InputCommand Move(int id, Vec2 p) { return {InputCommandType::TouchMove, id, p, Key::None, false}; }
  static InputCommand Up(int id, Vec2 p) { return {InputCommandType::TouchUp, id, p, Key::None, false}; }
  static InputCommand Cancel(int id, Vec2 p) { return {InputCommandType::TouchCancel, id, p, Key::None, false}; }
  static InputCommand KeyPress(Key k) { return {InputCommandType::KeyDown, 0, Vec2(0), k, false}; }
  static InputCommand KeyRelease(Key k) { return {InputCommandType::KeyUp, 0, Vec2(0), k, false}; }
  static InputCommand MultiTouch(bool on) { return {InputCommandType::SetMultiTouch, 0, Vec2(0), Key::None, on}; }
};

// A command due at a moment of unscaled time since the world began (seconds).
struct TimedInputCommand {
  double at = 0;
  InputCommand command;
};

}  // namespace engine
