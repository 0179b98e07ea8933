/*
 * Runs the UDP transport against real sockets on the loopback interface and against lookup
 * functions supplied by the tests, then checks the scripted fake. LocalPeer plays the remote side
 * on its own thread, and its reply function decides what goes back. Exchange and ResolveIPv4
 * report failure as an empty optional, which is distinct from an empty reply. Lookups can outlive
 * both the call and the transport that began them, so the hanging test waits for them before its
 * local variables go away.
 */
#include "engine/platform/PosixUdpTransport.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/LogCapture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using engine::PosixUdpTransport;
using engine::UdpTransport;
using testing_support::FakeTransport;
using Bytes = std::vector<uint8_t>;

namespace {

// A UDP socket on 127.0.0.1 that answers each datagram with what `reply` makes of it (or
// nothing when it answers nullopt), on its own thread, for `count` datagrams.
class LocalPeer {
 public:
  LocalPeer(int count, std::function<std::optional<Bytes>(const Bytes&)> reply) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, so the system picks a free one, and getsockname below reads back
    // which.
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Starts only after the socket is bound, so the thread never sees a half-prepared descriptor.
    // The reply function is captured by copy because the constructor's parameter is gone once it
    // returns.
    thread_ = std::thread([this, count, reply] {
      for (int i = 0; i < count; ++i) {
        Bytes buf(2048);
        sockaddr_in from{};
        socklen_t fl = sizeof from;
        ssize_t n = recvfrom(fd_, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &fl);
        // Only a negative result ends the thread. Zero is a valid empty datagram and still reaches
        // the reply function.
        if (n < 0) return;
        buf.resize(static_cast<size_t>(n));
        if (auto r = reply(buf)) sendto(fd_, r->data(), r->size(), 0, reinterpret_cast<sockaddr*>(&from), fl);
      }
    });
  }
  ~LocalPeer() {
    shutdown(fd_, SHUT_RDWR);  // wakes the thread if it still waits
    // The join comes before the close, so the descriptor cannot be closed, and its number reused,
    // while the thread is still reading from it.
    thread_.join();
    close(fd_);
  }
  uint16_t port() const { return port_; }

 private:
  int fd_;
  uint16_t port_ = 0;
  std::thread thread_;
};

}  // namespace

TEST(PosixUdpTransport, ExchangesWithALocalPeer) {
  PosixUdpTransport t;
  // The count of 3 matches the three exchanges below; a fourth would get no answer. The empty
  // check must come first because the next line reads in[0].
  LocalPeer echo(3, [](const Bytes& in) -> std::optional<Bytes> {
    if (in.empty()) return Bytes{};
    if (in[0] == 1) return Bytes{in.rbegin(), in.rend()};
    return Bytes{9, 9, 9};  // short reply
  });
  Bytes request(48, 0);
  // The leading 1 selects the reversed reply. With 27 at the far end, the answer starts with 27
  // and ends with 1, so wrong order or lost bytes would show.
  request[0] = 1;
  request[47] = 27;
  auto reply = t.Exchange("127.0.0.1", echo.port(), request, 2000, 2000);
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, Bytes(request.rbegin(), request.rend()));
  // The reply keeps its own length of 3 instead of being padded to the request's 48. The extra
  // parentheses keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(t.Exchange("127.0.0.1", echo.port(), Bytes(48, 2), 2000, 2000), (Bytes{9, 9, 9}));
  // An empty datagram counts as a reply: the optional holds a vector with no bytes.
  EXPECT_EQ(t.Exchange("127.0.0.1", echo.port(), Bytes{}, 2000, 2000), Bytes{});
}

TEST(PosixUdpTransport, SilenceRefusalAndBadAddressesAnswerNothing) {
  testing_support::LogCapture log;
  PosixUdpTransport t;
  {
    LocalPeer silent(1, [](const Bytes&) { return std::nullopt; });
    // The last two arguments are the send and receive waits. The peer takes the datagram but stays
    // silent, so the 30 ms receive wait is the one that runs out and appears in the log.
    EXPECT_FALSE(t.Exchange("127.0.0.1", silent.port(), Bytes(48, 0), 100, 30));
    EXPECT_TRUE(log.Contains("no reply within 30 ms"));
  }
  uint16_t closedPort;
  {
    // Borrows a port that was free a moment ago: the peer expects no datagrams, and leaving the
    // block closes its socket.
    LocalPeer gone(0, [](const Bytes&) { return std::nullopt; });
    closedPort = gone.port();
  }
  EXPECT_FALSE(t.Exchange("127.0.0.1", closedPort, Bytes(48, 0), 100, 2000));  // refused, well before 2 s
  EXPECT_FALSE(t.Exchange("localhost", 123, Bytes(48, 0), 100, 100));  // names go through ResolveIPv4
  // 300 does not fit in one byte of an address, so this is no valid dotted form.
  EXPECT_FALSE(t.Exchange("300.1.1.1", 123, Bytes(48, 0), 100, 100));
}

TEST(PosixUdpTransport, ResolvesDottedAddressesWithoutALookupAndNamesThroughIt) {
  // Atomic because a lookup may run on a thread other than the test's.
  std::atomic<int> lookups{0};
  PosixUdpTransport t([&](const std::string& host) -> std::optional<std::string> {
    ++lookups;
    if (host == "time.example") return "10.1.2.3";
    return std::nullopt;
  });
  EXPECT_EQ(t.ResolveIPv4("127.0.0.1", 100), "127.0.0.1");
  EXPECT_EQ(lookups, 0);
  EXPECT_EQ(t.ResolveIPv4("time.example", 2000), "10.1.2.3");
  EXPECT_FALSE(t.ResolveIPv4("nowhere.example", 2000));
  EXPECT_FALSE(t.ResolveIPv4("", 2000));
  // Only the two .example names reached the lookup; the dotted address and the empty name were
  // settled without it.
  EXPECT_EQ(lookups, 2);

  // The system resolver answers this one from the hosts file, without any network.
  EXPECT_EQ(PosixUdpTransport().ResolveIPv4("localhost", 5000), "127.0.0.1");
}

// A lookup that hangs past its wait answers nothing; when it returns later, nothing breaks,
// and hanging lookups are capped instead of piling up threads.
TEST(PosixUdpTransport, AHangingLookupTimesOutAndMayFinishLate) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> started{0}, finished{0};
  // Each lookup holds its own copy of the shared future, but the counters are captured by
  // reference and must outlive the last lookup. The transport is on the heap so that the test can
  // destroy it while lookups are still blocked.
  auto* t = new PosixUdpTransport([released, &started, &finished](const std::string&) -> std::optional<std::string> {
    ++started;
    released.wait();
    ++finished;
    return "10.0.0.1";
  });
  EXPECT_FALSE(t->ResolveIPv4("slow.example", 20));
  // Starts at 1 because the call above already left one lookup hanging, so this fills the cap
  // exactly.
  for (int i = 1; i < PosixUdpTransport::kMaxPendingLookups; ++i) EXPECT_FALSE(t->ResolveIPv4("slow.example", 1));
  EXPECT_EQ(PosixUdpTransport::PendingLookups(), PosixUdpTransport::kMaxPendingLookups);
  // Begins capturing only now, so the message checked below comes from the refused call and not
  // from the earlier timeouts.
  testing_support::LogCapture log;
  EXPECT_FALSE(t->ResolveIPv4("slow.example", 1000));  // refused at once: the cap is reached
  EXPECT_TRUE(log.Contains("still hanging"));
  delete t;  // the transport may go before its lookups finish
  // Comes after the delete, so the lookups finish when their transport no longer exists.
  release.set_value();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Waits for the lookups to drain, with a limit so that a stuck one fails the test instead of
  // hanging it.
  while (PosixUdpTransport::PendingLookups() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  EXPECT_EQ(PosixUdpTransport::PendingLookups(), 0);
  EXPECT_EQ(finished.load(), PosixUdpTransport::kMaxPendingLookups);
  // Equal to the cap, not one more: the refused call never started its lookup.
  EXPECT_EQ(started.load(), PosixUdpTransport::kMaxPendingLookups);
}

TEST(FakeTransport, AnswersFromItsScriptAndRecordsCalls) {
  UdpTransport* real = &UdpTransport::Current();
  {
    FakeTransport fake;
    EXPECT_EQ(&UdpTransport::Current(), &fake);
    fake.SetResolve("time.a", "10.0.0.5");
    fake.SetResolve("time.b", std::nullopt);
    fake.QueueReply(Bytes(48, 7));
    fake.QueueReply(Bytes(10, 1));
    fake.QueueTimeout();
    // The handler is used only once the queue is empty, although it is set before the queue is
    // read. A queued timeout also takes its turn, so the fourth exchange is the first to reach the
    // handler, which returns port 77 as a byte.
    fake.SetReplyHandler([](const FakeTransport::Call& c) { return Bytes{static_cast<uint8_t>(c.port)}; });

    UdpTransport& t = UdpTransport::Current();
    EXPECT_EQ(t.ResolveIPv4("time.a", 2000), "10.0.0.5");
    EXPECT_FALSE(t.ResolveIPv4("time.b", 2000));
    EXPECT_FALSE(t.ResolveIPv4("unscripted", 2000));
    EXPECT_EQ(t.Exchange("10.0.0.5", 123, Bytes{27}, 2000, 1500), Bytes(48, 7));
    EXPECT_EQ(t.Exchange("10.0.0.5", 123, Bytes{27}, 2000, 1500), Bytes(10, 1));
    EXPECT_FALSE(t.Exchange("10.0.0.5", 123, Bytes{27}, 2000, 1500));
    EXPECT_EQ(t.Exchange("10.0.0.5", 77, Bytes{}, 1, 1), Bytes{77});

    // Three resolves and four exchanges, with the failed ones recorded as well. Calls stay in
    // order, so index 3 is the first exchange.
    ASSERT_EQ(fake.calls().size(), 7u);
    EXPECT_EQ(fake.Count(FakeTransport::Call::Kind::Resolve), 3);
    EXPECT_EQ(fake.calls()[0].host, "time.a");
    EXPECT_EQ(fake.calls()[0].timeoutMs, 2000);
    const auto& ex = fake.calls()[3];
    EXPECT_EQ(ex.kind, FakeTransport::Call::Kind::Exchange);
    EXPECT_EQ(ex.address, "10.0.0.5");
    EXPECT_EQ(ex.port, 123);
    EXPECT_EQ(ex.request, Bytes{27});
    EXPECT_EQ(ex.sendTimeoutMs, 2000);
    EXPECT_EQ(ex.receiveTimeoutMs, 1500);
  }
  EXPECT_EQ(&UdpTransport::Current(), real);
}
