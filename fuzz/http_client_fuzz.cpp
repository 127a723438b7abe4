// The HTTP client against a site on loopback that answers with the input:
// the input is a list of raw answers (status line, headers, body) separated
// by a line "#NEXT#", served one per request over TLS. "{PORT}" in an answer
// stands for the site's port and "{OTHER}" for another port of loopback, so
// Location headers can point at the site and away from it. An input that
// starts with "POST\n" sends the login form instead of a GET.
//
// What must hold, whatever the answers:
// - no connection is ever made to another port or another loopback address,
//   and nothing but TLS reaches the site's port (no request leaves the
//   site's scheme, host and port);
// - every request names the site as its Host;
// - a call ends (short time-outs; libFuzzer's -timeout catches a hang), and a
//   refused redirect says where it led.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "fuzz/FuzzSupport.h"
#include "spat4/clsNet.h"
#include "tools/spat4sim/SimCertificates.h"

namespace {

using namespace velmora;
using fuzz::Check;

constexpr std::string_view kSeparator = "\n#NEXT#\n";
constexpr std::size_t kMaxAnswers = 24;
constexpr std::size_t kMaxRequestBytes = 1 << 16;

// A listening TCP socket on a loopback address; port 0 picks a free one.
int Listen(const char* address, int port, bool v6 = false) {
  const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  int bound = -1;
  if (v6) {
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET6, address, &a.sin6_addr);
    bound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  } else {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, address, &a.sin_addr);
    bound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  if (bound != 0 || ::listen(fd, 64) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int PortOf(int fd) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  return ntohs(a.sin_port);
}

// A listener nobody answers: a connection made to it waits in its queue,
// where a non-blocking accept finds it.
struct Decoy {
  explicit Decoy(int listening) : fd(listening) {
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  int fd = -1;
  bool Touched() const {
    if (fd < 0) return false;
    const int c = ::accept(fd, nullptr, nullptr);
    if (c < 0) return false;
    ::close(c);
    return true;
  }
};

// The site: TLS on 127.0.0.1, one answer per request, then the connection
// is closed.
class Site {
 public:
  Site() {
    auto certificates = spat4sim::SimCertificates::Generate();
    Check(certificates.has_value());
    ctx_ = SSL_CTX_new(TLS_server_method());
    Check(ctx_ != nullptr && certificates->Configure(*ctx_));
    caFile_ = std::filesystem::temp_directory_path() / ("velmora-http-fuzz-" + std::to_string(::getpid()) + ".pem");
    Check(WriteFileAtomic(caFile_, certificates->CaPem()));
    fd_ = Listen("127.0.0.1", 0);
    Check(fd_ >= 0);
    port_ = PortOf(fd_);
    std::thread([this] { Serve(); }).detach();
  }
  ~Site() {
    std::error_code ec;
    std::filesystem::remove(caFile_, ec);
  }

  int Port() const { return port_; }
  const std::filesystem::path& CaFile() const { return caFile_; }

  void SetAnswers(std::deque<std::string> answers) {
    std::lock_guard lock(mutex_);
    answers_ = std::move(answers);
    requests_ = 0;
    hosts_.clear();
    plainText_ = false;
  }
  // Waits until no connection is being served (at most a second).
  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait_for(lock, std::chrono::seconds(1), [this] { return busy_ == 0; });
  }
  int Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  bool PlainText() {
    std::lock_guard lock(mutex_);
    return plainText_;
  }
  std::vector<std::string> Hosts() {
    std::lock_guard lock(mutex_);
    return hosts_;
  }

 private:
  void Serve() {
    for (;;) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      {
        std::lock_guard lock(mutex_);
        ++busy_;
      }
      Answer(c);
      ::close(c);
      {
        std::lock_guard lock(mutex_);
        --busy_;
      }
      idle_.notify_all();
    }
  }

  void Answer(int c) {
    timeval limit{2, 0};
    ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    char first = 0;
    if (::recv(c, &first, 1, MSG_PEEK) == 1 && first != 0x16) {  // not a TLS handshake record
      std::lock_guard lock(mutex_);
      plainText_ = true;
      return;
    }
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, c);
    if (SSL_accept(ssl) == 1) {
      if (std::string request; ReadRequest(ssl, request)) Reply(ssl, request);
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
  }

  static bool ReadRequest(SSL* ssl, std::string& request) {
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    while ((headerEnd = request.find("\r\n\r\n")) == std::string::npos) {
      const int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0 || request.size() > kMaxRequestBytes) return false;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string head = text::ToLower(request.substr(0, headerEnd));
    std::size_t length = 0;
    if (const std::size_t at = head.find("\r\ncontent-length:"); at != std::string::npos) {
      length = std::strtoul(head.c_str() + at + 17, nullptr, 10);
    }
    while (request.size() < headerEnd + 4 + length && request.size() <= kMaxRequestBytes) {
      const int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) return false;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  void Reply(SSL* ssl, const std::string& request) {
    std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    {
      std::lock_guard lock(mutex_);
      ++requests_;
      const std::string head = text::ToLower(request.substr(0, request.find("\r\n\r\n")));
      const std::size_t host = head.find("\r\nhost:");
      hosts_.push_back(host == std::string::npos
                           ? std::string()
                           : std::string(text::Trim(head.substr(host + 7, head.find("\r\n", host + 7) - host - 7))));
      if (!answers_.empty()) {
        answer = std::move(answers_.front());
        answers_.pop_front();
      }
    }
    for (std::size_t sent = 0; sent < answer.size();) {
      const int n = SSL_write(ssl, answer.data() + sent, static_cast<int>(answer.size() - sent));
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  SSL_CTX* ctx_ = nullptr;
  std::filesystem::path caFile_;
  int fd_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable idle_;
  int busy_ = 0;
  std::deque<std::string> answers_;
  int requests_ = 0;
  std::vector<std::string> hosts_;
  bool plainText_ = false;
};

struct World {
  Site site;
  std::vector<Decoy> decoys;
  int otherPort = 0;

  World() {
    decoys.emplace_back(Listen("127.0.0.1", 0));
    otherPort = PortOf(decoys.back().fd);
    // The site's port on other loopback addresses, where the system has them.
    decoys.emplace_back(Listen("127.0.0.2", site.Port()));
    decoys.emplace_back(Listen("::1", site.Port(), true));
  }
};

std::deque<std::string> Answers(std::string_view input, const World& world) {
  std::deque<std::string> answers;
  for (std::string_view part : text::Split(input, kSeparator)) {
    if (answers.size() == kMaxAnswers) break;
    std::string a = text::ReplaceAll(part, "{PORT}", std::to_string(world.site.Port()));
    answers.push_back(text::ReplaceAll(a, "{OTHER}", std::to_string(world.otherPort)));
  }
  return answers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool post = input.substr(0, 5) == "POST\n";
  if (post) input.remove_prefix(5);
  world.site.SetAnswers(Answers(input, world));

  clsNet net(fuzz::QuietEnvironment());
  net.SetCaBundle(PathToUtf8(world.site.CaFile()));
  net.SetTimeouts(std::chrono::milliseconds(1000), std::chrono::milliseconds(300));
  std::string page;
  const std::string authority = "127.0.0.1:" + std::to_string(world.site.Port());
  HttpResult answer;
  if (post) {
    net.SetUseSSL(true);
    answer = net.PostHttp(authority, page, "/keiba/pc", "HANDLERR=WP001S&MEMBERNUMR=00000000");
  } else {
    answer = net.GetHttp("https://" + authority + "/keiba/pc", page);
  }
  const int result = answer.received;
  world.site.WaitIdle();

  Check(result == -1 ? page.empty() : result == static_cast<int>(page.size()));
  Check(!answer.RedirectRefused() || !answer.refusedRedirect.empty());
  Check(answer.Ok() == answer.reason.empty());
  for (const Decoy& decoy : world.decoys) Check(!decoy.Touched());
  Check(!world.site.PlainText());
  for (const std::string& host : world.site.Hosts()) Check(host == authority);
  return 0;
}
