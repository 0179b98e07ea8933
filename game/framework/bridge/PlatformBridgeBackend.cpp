/*
 * Queues answers from the phone side under a mutex until they are taken as one batch, and turns
 * bridge values into text for logs.
 */
#include "game/framework/bridge/PlatformBridgeBackend.h"

#include <fmt/format.h>

namespace game {

PlatformBridgeBackend::~PlatformBridgeBackend() = default;

void PlatformBridgeBackend::SendCallback(std::string method, std::string argument) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back({std::move(method), std::move(argument)});
}

std::vector<PlatformBridgeBackend::Callback> PlatformBridgeBackend::TakeCallbacks() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Callback> out(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
  // Moving leaves emptied entries in the deque, so without this the next call would deliver them
  // again.
  queue_.clear();
  return out;
}

std::string BridgeValueText(const BridgeValue& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    // Gives the shortest text that reads back as the same float: 0.1f gives 0.1, where
    // std::to_string gives 0.100000.
    std::string operator()(float f) const { return fmt::format("{}", f); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, v);
}

}  // namespace game
