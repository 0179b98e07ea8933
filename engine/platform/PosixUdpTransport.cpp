/*
 * Resolves a host name to an IPv4 address and exchanges one UDP request for one reply, with waits
 * limited by the caller's time-outs. The system lookup cannot be given a time-out, so it runs on a
 * detached thread while the caller waits on shared state. A lookup that outlives its caller stays
 * counted in gPendingLookups, which ResolveIPv4 checks before starting another. Exchange takes a
 * numeric address, such as ResolveIPv4 returns, and opens a new socket for each call. Failures
 * come back as nullopt.
 */
#include "engine/platform/PosixUdpTransport.h"

#include "engine/core/Log.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {
namespace {

// Lookups still running on their helper threads, across every transport.
std::atomic<int> gPendingLookups{0};

// Shared by the waiting caller and the helper thread; whichever lets go last frees it. m guards
// done and result, and done tells a lookup that found nothing from one still running.
struct PendingLookup {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::optional<std::string> result;
};

// Owns the descriptor, so that each return in Exchange closes it. Copies are barred because two
// owners would close it twice.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

timeval ToTimeval(int ms) {
  if (ms < 1) ms = 1;  // 0 would mean "wait forever" to the socket
  // 1500 ms becomes 1 s and 500000 us.
  return timeval{ms / 1000, static_cast<suseconds_t>((ms % 1000) * 1000)};
}

// Call it straight after the failed system call: the text comes from errno, which later calls may
// overwrite.
std::optional<std::vector<uint8_t>> Fail(const char* what, const std::string& address, uint16_t port) {
  Log::Warn("udp {}:{}: {} failed: {}", address, port, what, std::strerror(errno));
  return std::nullopt;
}

}  // namespace

UdpTransport::~UdpTransport() = default;

namespace {
UdpTransport*& Installed() {
  static UdpTransport* t = nullptr;
  return t;
}
}  // namespace

UdpTransport& UdpTransport::Current() {
  static PosixUdpTransport real;
  return Installed() ? *Installed() : real;
}

// Only the pointer is kept, so t must stay alive while installed; nullptr brings back the real
// transport.
void UdpTransport::SetCurrent(UdpTransport* t) { Installed() = t; }

PosixUdpTransport::PosixUdpTransport() : lookup_(&PosixUdpTransport::SystemLookup) {}
// The lookup given here is called on a helper thread, perhaps after the caller has given up.
PosixUdpTransport::PosixUdpTransport(Lookup lookup) : lookup_(std::move(lookup)) {}

int PosixUdpTransport::PendingLookups() { return gPendingLookups.load(); }

std::optional<std::string> PosixUdpTransport::SystemLookup(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) return std::nullopt;
  std::optional<std::string> out;
  for (addrinfo* a = list; a; a = a->ai_next) {
    if (a->ai_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN];
    auto* sin = reinterpret_cast<sockaddr_in*>(a->ai_addr);
    // The first address that converts to text wins.
    if (inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text)) {
      out = text;
      break;
    }
  }
  freeaddrinfo(list);
  return out;
}

std::optional<std::string> PosixUdpTransport::ResolveIPv4(const std::string& host, int timeoutMs) {
  if (host.empty()) return std::nullopt;
  in_addr numeric{};
  // A numeric address needs no lookup and comes back unchanged, without a thread.
  if (inet_pton(AF_INET, host.c_str(), &numeric) == 1) return host;

  if (gPendingLookups.load() >= kMaxPendingLookups) {
    Log::Warn("resolving '{}': {} earlier lookups are still hanging; not starting another", host,
              gPendingLookups.load());
    return std::nullopt;
  }
  auto state = std::make_shared<PendingLookup>();
  // Counted before the thread starts, so the helper's decrement cannot come first; the catch block
  // takes it back if no thread was started.
  ++gPendingLookups;
  try {
    // The thread owns copies of everything it touches, so it may finish after we stop waiting.
    std::thread([state, lookup = lookup_, host] {
      // Runs without the lock: a timed-out wait must take the mutex again before it returns, so
      // holding it here would make the caller wait for the whole lookup.
      std::optional<std::string> r = lookup(host);
      {
        std::lock_guard<std::mutex> l(state->m);
        state->result = std::move(r);
        state->done = true;
      }
      state->cv.notify_all();
      --gPendingLookups;
    }).detach();
  } catch (const std::system_error& e) {
    --gPendingLookups;
    Log::Warn("resolving '{}': cannot start a helper thread: {}", host, e.what());
    return std::nullopt;
  }
  std::unique_lock<std::mutex> l(state->m);
  // The predicate covers a helper that finished before the wait began, as well as spurious
  // wake-ups. A time-out of 0 or less only checks once.
  if (!state->cv.wait_for(l, std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0), [&] { return state->done; })) {
    Log::Warn("resolving '{}' took longer than {} ms", host, timeoutMs);
    return std::nullopt;
  }
  if (!state->result) Log::Warn("resolving '{}' found no IPv4 address", host);
  return state->result;
}

std::optional<std::vector<uint8_t>> PosixUdpTransport::Exchange(const std::string& address, uint16_t port,
                                                                const std::vector<uint8_t>& request,
                                                                int sendTimeoutMs, int receiveTimeoutMs) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) {
    Log::Warn("udp: '{}' is not an IPv4 address", address);
    return std::nullopt;
  }
  Socket s(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (s.fd() < 0) return Fail("socket", address, port);
  timeval sendTimeout = ToTimeval(sendTimeoutMs);
  setsockopt(s.fd(), SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
  // Connected: the kernel then only hands us datagrams from that peer.
  if (connect(s.fd(), reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) return Fail("connect", address, port);
  ssize_t sent = send(s.fd(), request.data(), request.size(), MSG_NOSIGNAL);
  if (sent != static_cast<ssize_t>(request.size())) return Fail("send", address, port);

  using Clock = std::chrono::steady_clock;
  // One deadline covers all retries: if a 1000 ms wait is interrupted after 400 ms, about 600 ms
  // remain. The steady clock ignores changes to the system time.
  const auto deadline = Clock::now() + std::chrono::milliseconds(receiveTimeoutMs > 0 ? receiveTimeoutMs : 0);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{s.fd(), POLLIN, 0};
    int ready = poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return Fail("poll", address, port);
    if (ready == 0) {
      Log::Warn("udp {}:{}: no reply within {} ms", address, port, receiveTimeoutMs);
      return std::nullopt;
    }
    // Larger than any IPv4 UDP payload, so a reply is not cut short.
    std::vector<uint8_t> reply(65536);
    // Linux may report a datagram as ready and then drop it for a bad checksum. Without
    // MSG_DONTWAIT, recv could then block past the deadline; instead EAGAIN returns to poll.
    ssize_t got = recv(s.fd(), reply.data(), reply.size(), MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) return Fail("receive", address, port);
    // An empty datagram is still a reply: it gives an empty vector, not nullopt.
    reply.resize(static_cast<size_t>(got));
    return reply;
  }
}

}  // namespace engine
