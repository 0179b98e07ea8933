#pragma once
// The phone side of the application, as the bridge sees it: static methods called by name
// with plain arguments, and answers sent back later as callbacks by method name with one
// text argument to the object "__zpapplication__".
//
// A backend may answer from any thread: SendCallback() only queues; the application object
// drains the queue once a frame on the main thread and delivers each callback there.
// Backends: DesktopPlatformBackend (the desktop build) and RecordingPlatformBackend (tests).
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// An argument or result of a bridge call; std::monostate is the null value.
using BridgeValue = std::variant<std::monostate, bool, int, int64_t, float, std::string>;

class PlatformBridgeBackend {
 public:
  struct Callback {
    std::string method;
    std::string argument;
  };

  virtual ~PlatformBridgeBackend();

  // Calls the static method `method`; a void method answers null.
  virtual BridgeValue CallStatic(std::string_view method, const std::vector<BridgeValue>& args) = 0;
  // Once a frame on the main thread, before the callbacks are drained.
  virtual void Tick(double /*realDeltaSeconds*/) {}

  // Queues an answer for "__zpapplication__" (any thread).
  void SendCallback(std::string method, std::string argument = {});
  // Everything queued so far, oldest first (main thread).
  std::vector<Callback> TakeCallbacks();

 private:
  std::mutex mutex_;
  std::deque<Callback> queue_;
};

// Text form of a value for logs and records: null, True/False, numbers, the text.
std::string BridgeValueText(const BridgeValue& v);

}  // namespace game
