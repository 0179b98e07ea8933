/*
 * Answers calls from a table of preset results and logs each call with its arguments, so that
 * tests can look up, count or list them afterwards.
 */
#include "game/framework/bridge/RecordingPlatformBackend.h"

namespace game {

BridgeValue RecordingPlatformBackend::CallStatic(std::string_view method, const std::vector<BridgeValue>& args) {
  calls_.push_back({std::string(method), args});
  if (!args.empty())
    if (auto* first = std::get_if<std::string>(&args[0])) {
      // An answer set for this first argument wins over the one for the whole method; the
      // separator keeps the two parts of the key apart.
      auto keyed = results_.find(std::string(method) + '\x1f' + *first);
      if (keyed != results_.end()) return keyed->second;
    }
  auto it = results_.find(method);
  return it == results_.end() ? BridgeValue{} : it->second;
}

// Returns copies, so the result outlives ClearCalls().
std::vector<RecordingPlatformBackend::Call> RecordingPlatformBackend::CallsOf(std::string_view method) const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.method == method) out.push_back(c);
  return out;
}

int RecordingPlatformBackend::CountOf(std::string_view method) const {
  int n = 0;
  for (const Call& c : calls_)
    if (c.method == method) ++n;
  return n;
}

std::vector<std::string> RecordingPlatformBackend::Methods() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const Call& c : calls_) out.push_back(c.method);
  return out;
}

}  // namespace game
