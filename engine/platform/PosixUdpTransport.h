#pragma once
// The real transport: POSIX sockets, and getaddrinfo on a helper thread because it has no
// time-out of its own. A lookup that outlives its wait finishes on its own thread and is then
// forgotten; at most kMaxPendingLookups such threads exist at once.
#include "engine/platform/UdpTransport.h"

#include <functional>

namespace engine {

class PosixUdpTransport : public UdpTransport {
 public:
  // Answers the first IPv4 address of a name, blocking; getaddrinfo unless a test sets another.
  using Lookup = std::function<std::optional<std::string>(const std::string& host)>;
  static constexpr int kMaxPendingLookups = 4;

  PosixUdpTransport();
  explicit PosixUdpTransport(Lookup lookup);

  std::optional<std::string> ResolveIPv4(const std::string& host, int timeoutMs) override;
  std::optional<std::vector<uint8_t>> Exchange(const std::string& address, uint16_t port,
                                               const std::vector<uint8_t>& request, int sendTimeoutMs,
                                               int receiveTimeoutMs) override;

  static std::optional<std::string> SystemLookup(const std::string& host);
  // Lookups whose helper thread has not finished yet, across every transport.
  static int PendingLookups();

 private:
  Lookup lookup_;
};

}  // namespace engine
