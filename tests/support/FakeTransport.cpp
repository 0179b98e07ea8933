/*
 * Replaces the current UDP transport for its lifetime, logs every resolve and exchange, and
 * answers from prepared data. Count reads that log by kind.
 */
#include "tests/support/FakeTransport.h"

namespace testing_support {

FakeTransport::FakeTransport() : previous_(&engine::UdpTransport::Current()) { engine::UdpTransport::SetCurrent(this); }

FakeTransport::~FakeTransport() { engine::UdpTransport::SetCurrent(previous_); }

int FakeTransport::Count(Call::Kind kind) const {
  int n = 0;
  for (auto& c : calls_) n += c.kind == kind;
  return n;
}

std::optional<std::string> FakeTransport::ResolveIPv4(const std::string& host, int timeoutMs) {
  Call c;
  c.kind = Call::Kind::Resolve;
  c.host = host;
  c.timeoutMs = timeoutMs;
  calls_.push_back(std::move(c));
  auto it = resolve_.find(host);
  return it == resolve_.end() ? std::nullopt : it->second;
}

FakeTransport::Reply FakeTransport::Exchange(const std::string& address, uint16_t port,
                                             const std::vector<uint8_t>& request, int sendTimeoutMs,
                                             int receiveTimeoutMs) {
  Call c;
  c.kind = Call::Kind::Exchange;
  c.address = address;
  c.port = port;
  c.request = request;
  c.sendTimeoutMs = sendTimeoutMs;
  c.receiveTimeoutMs = receiveTimeoutMs;
  // Logged before a reply is chosen, so timeouts count too; copied because the handler below still
  // needs it.
  calls_.push_back(c);
  // Queued replies go first, one per exchange in order. The handler answers only once the queue is
  // empty, and without one the exchange yields nothing.
  if (!replies_.empty()) {
    Scripted next = std::move(replies_.front());
    replies_.pop_front();
    if (next.timeout) return std::nullopt;
    return std::move(next.bytes);
  }
  return handler_ ? handler_(c) : std::nullopt;
}

}  // namespace testing_support
