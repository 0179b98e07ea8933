#pragma once
// A phone side for tests: every call is recorded with its arguments, answers are set per
// method beforehand, and the test pushes callbacks in any order at any time (they are
// delivered when the application object next drains its queue, once a frame).
//
//   auto backend = std::make_shared<RecordingPlatformBackend>();
//   backend->SetResult("IsIncentivizedAdAvailableForTag", true);
//   ZPApplicationAndroidImp::SetBackend(world, backend);
//   ...
//   backend->SendCallback("callback_didShowAdWithTag", "reborn");
#include "game/framework/bridge/PlatformBridgeBackend.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class RecordingPlatformBackend : public PlatformBridgeBackend {
 public:
  struct Call {
    std::string method;
    std::vector<BridgeValue> args;
  };

  BridgeValue CallStatic(std::string_view method, const std::vector<BridgeValue>& args) override;

  // The answer of a method from now on (null until set).
  void SetResult(std::string method, BridgeValue value) { results_[std::move(method)] = std::move(value); }
  // The answer of a method when its first argument is this text ("GetRemoteValueString" by key).
  void SetResult(const std::string& method, const std::string& firstArgument, BridgeValue value) {
    results_[method + '\x1f' + firstArgument] = std::move(value);
  }

  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> CallsOf(std::string_view method) const;
  int CountOf(std::string_view method) const;
  // Method names in call order, queries included.
  std::vector<std::string> Methods() const;
  void ClearCalls() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  std::map<std::string, BridgeValue, std::less<>> results_;
};

}  // namespace game
