#include "platform/x_display_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// X servers listen on this TCP port plus the display number.
constexpr int kXTcpPort = 6000;

// Where a DISPLAY value leads.
struct DisplayAddress {
  bool local = false;        // the local socket of the display number
  bool tcpFallback = false;  // and TCP on the local host when that fails (":0" with no protocol)
  int family = AF_UNSPEC;    // for TCP
  std::string host;          // for TCP; empty: the local host
  int number = 0;
};

// "[protocol/][host]:number[.screen]", as Xlib reads it; nothing for other forms (a socket path,
// a DECnet "host::0").
std::optional<DisplayAddress> ParseDisplay(std::string_view display) {
  if (display.empty() || display.front() == '/') return std::nullopt;
  std::string_view protocol;
  if (const auto slash = display.find('/'); slash != std::string_view::npos) {
    protocol = display.substr(0, slash);
    display.remove_prefix(slash + 1);
  }
  const auto colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view host = display.substr(0, colon);
  if (!host.empty() && host.back() == ':') return std::nullopt;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  std::string_view rest = display.substr(colon + 1);
  DisplayAddress address;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), address.number);
  if (ec != std::errc{} || end == rest.data() || address.number < 0 ||
      address.number > 65535 - kXTcpPort) {
    return std::nullopt;
  }
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  if (!rest.empty() && (rest.front() != '.' || rest.size() == 1 ||
                        rest.find_first_not_of("0123456789", 1) != std::string_view::npos)) {
    return std::nullopt;
  }
  if (protocol == "unix" || protocol == "local" || (protocol.empty() && host == "unix")) {
    address.local = true;
  } else if (protocol.empty() && host.empty()) {
    address.local = address.tcpFallback = true;
  } else if (protocol.empty() || protocol == "tcp" || protocol == "inet" || protocol == "inet6") {
    address.family = protocol == "inet" ? AF_INET : protocol == "inet6" ? AF_INET6 : AF_UNSPEC;
    address.host = host;
  } else {
    return std::nullopt;
  }
  return address;
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

// The events seen on fd before the deadline, or 0.
short WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd watched{fd, events, 0};
    const int ready = ::poll(&watched, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 ? watched.revents : 0;
  }
}

class Socket {
 public:
  explicit Socket(int family)
      : fd_(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

enum class Connection { Made, Failed, TimedOut };

Connection Connect(int fd, const sockaddr* address, socklen_t length, Clock::time_point deadline) {
  if (fd < 0) return Connection::Failed;
  if (::connect(fd, address, length) == 0) return Connection::Made;
  // A local socket whose queue is full says EAGAIN: busy, as good as refused for now.
  if (errno != EINPROGRESS) return Connection::Failed;
  if (WaitFor(fd, POLLOUT, deadline) == 0) return Connection::TimedOut;
  int error = 0;
  socklen_t size = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
    return Connection::Failed;
  }
  return Connection::Made;
}

// The connection setup without authorisation, least significant byte first: protocol 11.0. Any
// server answers it at once, be it with success, failure or a request to authenticate.
DisplayAnswer Converse(int fd, Clock::time_point deadline) {
  static constexpr unsigned char kSetup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (::send(fd, kSetup, sizeof kSetup, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof kSetup)) {
    return DisplayAnswer::Refused;
  }
  if (WaitFor(fd, POLLIN, deadline) == 0) return DisplayAnswer::Silent;
  unsigned char first = 0;
  return ::recv(fd, &first, 1, 0) == 1 ? DisplayAnswer::Answered : DisplayAnswer::Refused;
}

// One address: what the server there said, or nothing when no connection could be made.
std::optional<DisplayAnswer> Probe(int family, const sockaddr* address, socklen_t length,
                                   Clock::time_point deadline) {
  const Socket socket(family);
  switch (Connect(socket.get(), address, length, deadline)) {
    case Connection::Failed:
      return std::nullopt;
    case Connection::TimedOut:
      return DisplayAnswer::Silent;
    case Connection::Made:
      break;
  }
  return Converse(socket.get(), deadline);
}

std::optional<DisplayAnswer> ProbeLocal(int number, bool abstract, Clock::time_point deadline) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t start = abstract ? 1 : 0;  // an abstract name starts with a NUL byte
  if (start + path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path + start, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + path.size() +
                                             (abstract ? 0 : 1));
  return Probe(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, deadline);
}

std::optional<DisplayAnswer> ProbeTcp(const DisplayAddress& display, Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_family = display.family;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string host = display.host.empty() ? "localhost" : display.host;
  const std::string port = std::to_string(kXTcpPort + display.number);
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return std::nullopt;
  std::optional<DisplayAnswer> answer;
  for (const addrinfo* a = found; a != nullptr && !answer; a = a->ai_next) {
    answer = Probe(a->ai_family, a->ai_addr, a->ai_addrlen, deadline);
  }
  ::freeaddrinfo(found);
  return answer;
}

}  // namespace

DisplayAnswer ProbeXDisplay(std::string_view display, Clock::time_point deadline) {
  const std::optional<DisplayAddress> address = ParseDisplay(display);
  if (!address) return DisplayAnswer::NotProbed;
  std::optional<DisplayAnswer> answer;
  if (address->local) {
    answer = ProbeLocal(address->number, /*abstract=*/true, deadline);
    if (!answer) answer = ProbeLocal(address->number, /*abstract=*/false, deadline);
  }
  if (!answer && (!address->local || address->tcpFallback)) answer = ProbeTcp(*address, deadline);
  return answer.value_or(DisplayAnswer::Refused);
}

}  // namespace platform
