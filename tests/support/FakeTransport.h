#pragma once
// A transport that answers from a script and records every call. Installed as
// UdpTransport::Current() while it lives (the one before it comes back afterwards).
#include "engine/platform/UdpTransport.h"

#include <deque>
#include <functional>
#include <map>

namespace testing_support {

class FakeTransport : public engine::UdpTransport {
 public:
  using Reply = std::optional<std::vector<uint8_t>>;
  struct Call {
    enum class Kind { Resolve, Exchange };
    Kind kind = Kind::Resolve;
    std::string host;  // Resolve
    int timeoutMs = 0;
    std::string address;  // Exchange
    uint16_t port = 0;
    std::vector<uint8_t> request;
    int sendTimeoutMs = 0;
    int receiveTimeoutMs = 0;
  };

  FakeTransport();
  ~FakeTransport() override;
  FakeTransport(const FakeTransport&) = delete;
  FakeTransport& operator=(const FakeTransport&) = delete;

  // An unscripted host does not resolve (as after a time-out); nullopt scripts that too.
  void SetResolve(const std::string& host, std::optional<std::string> address) { resolve_[host] = std::move(address); }
  // Replies are used one per Exchange, in order; any bytes, short ones too.
  void QueueReply(std::vector<uint8_t> bytes) { replies_.push_back({false, std::move(bytes)}); }
  // One Exchange that times out (or fails to send: the caller sees the same).
  void QueueTimeout() { replies_.push_back({true, {}}); }
  // Answers once the queue is empty; without one an Exchange then times out.
  void SetReplyHandler(std::function<Reply(const Call&)> handler) { handler_ = std::move(handler); }

  const std::vector<Call>& calls() const { return calls_; }
  int Count(Call::Kind kind) const;
  void ClearCalls() { calls_.clear(); }

  std::optional<std::string> ResolveIPv4(const std::string& host, int timeoutMs) override;
  Reply Exchange(const std::string& address, uint16_t port, const std::vector<uint8_t>& request, int sendTimeoutMs,
                 int receiveTimeoutMs) override;

 private:
  engine::UdpTransport* previous_;
  std::map<std::string, std::optional<std::string>> resolve_;
  struct Scripted {
    bool timeout;
    std::vector<uint8_t> bytes;
  };
  std::deque<Scripted> replies_;
  std::function<Reply(const Call&)> handler_;
  std::vector<Call> calls_;
};

}  // namespace testing_support
