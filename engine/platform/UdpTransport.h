#pragma once
// Host-name resolution and one-datagram exchanges (the time-server query). Game code asks
// UdpTransport::Current(); tests install a scripted fake (tests/support/FakeTransport.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class UdpTransport {
 public:
  virtual ~UdpTransport();
  // First IPv4 address of the host (dotted text), or nullopt on failure or after timeoutMs.
  virtual std::optional<std::string> ResolveIPv4(const std::string& host, int timeoutMs) = 0;
  // Sends one datagram to address:port (dotted IPv4) and waits for one reply from that peer;
  // nullopt on send failure or time-out. The reply may be shorter than the caller expects.
  virtual std::optional<std::vector<uint8_t>> Exchange(const std::string& address, uint16_t port,
                                                       const std::vector<uint8_t>& request, int sendTimeoutMs,
                                                       int receiveTimeoutMs) = 0;

  // Real sockets unless a fake is set.
  static UdpTransport& Current();
  // nullptr restores the real one. Not owned.
  static void SetCurrent(UdpTransport* t);
};

}  // namespace engine
