/*
 * Serves the files of one folder over HTTP/1.0 and 1.1 from a single thread with non-blocking
 * sockets. Listen fixes the real folder, binds the socket and works out how many connections the
 * descriptors allow; Run, which needs that done, then repeats rounds of poll, serving and
 * accepting. A connection alternates between two states: reading until TryAnswer finds a whole
 * request head, and writing until OnWritable has sent the response head and the file. The shared
 * State has no locks, so connections are touched only from Run's loop.
 */
#include "app/StaticServer.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace app {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxRequestHead = 16 * 1024;
constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kSendChunk = 256 * 1024;

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values other than EOF, and bytes above 0x7f are negative
  // where char is signed; hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The parts are views into text, which must outlive them. Empty parts are kept, so the result has
// at least one: a,,b gives three and an empty text gives one.
std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto at = text.find(by);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

const char* MimeType(const std::string& extension) {
  static const std::map<std::string, const char*> kTypes = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".ttf", "font/ttf"},
      {".woff2", "font/woff2"},
  };
  const auto it = kTypes.find(Lower(extension));
  return it == kTypes.end() ? "application/octet-stream" : it->second;
}

// The request target's path as a relative path in the folder; nullopt for one that is malformed or
// climbs out ("..").
std::optional<fs::path> TargetPath(std::string_view target) {
  // Cut before decoding, so that an encoded %3F stays part of the name.
  target = target.substr(0, target.find_first_of("?#"));
  if (target.empty() || target.front() != '/') return std::nullopt;
  std::string decoded;
  // Decoding comes before the split, so the checks below see %2e%2e as .. and %2f as a separator.
  // A % needs two hex digits after it: /a%2 is refused.
  for (std::size_t i = 0; i < target.size(); ++i) {
    char c = target[i];
    if (c == '%') {
      if (i + 2 >= target.size() || !std::isxdigit(static_cast<unsigned char>(target[i + 1])) ||
          !std::isxdigit(static_cast<unsigned char>(target[i + 2]))) {
        return std::nullopt;
      }
      c = static_cast<char>(std::stoi(std::string(target.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    }
    // This catches decoded bytes too, such as %00, which would end the name early in system calls.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\') return std::nullopt;
    decoded += c;
  }
  fs::path relative;
  for (std::string_view part : Split(decoded, '/')) {
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    relative /= std::string(part);
  }
  // decoded starts with a slash, so back() has something to return. / gives index.html and /docs/
  // gives docs/index.html.
  if (decoded.back() == '/' || relative.empty()) relative /= "index.html";
  return relative;
}

// Compares whole path components: with the root /srv/web, /srv/web2/x is outside although its text
// begins alike. The root itself does not count as inside. Both paths must be canonical, or a link
// could hide where a file really lies.
bool Inside(const fs::path& real, const fs::path& root) {
  auto r = root.begin();
  auto p = real.begin();
  for (; r != root.end(); ++r, ++p) {
    if (p == real.end() || *p != *r) return false;
  }
  return p != real.end();
}

// The address without its port is the key of the per-address count; peers whose address cannot be
// written out share the key ?.
std::string PeerAddress(const sockaddr_storage& addr, socklen_t len) {
  char host[NI_MAXHOST] = {};
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&addr), len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) {
    return "?";
  }
  return host;
}

// While writing is false, in collects bytes until a whole request head is there; while it is true,
// out is sent first and then the file from file_offset to file_end. The destructor closes both
// descriptors, so a connection is built in place in the list and must not be copied.
struct Connection {
  int fd = -1;
  std::string peer;
  bool writing = false;
  std::string in;                   // bytes of requests not yet answered
  Clock::time_point read_deadline;  // the current request must be whole by then
  std::string out;                  // the response head (and a short body) still to send
  std::size_t out_sent = 0;
  int file = -1;
  off_t file_offset = 0;
  off_t file_end = 0;
  Clock::time_point last_progress;
  bool close_after = false;

  ~Connection() {
    if (file >= 0) ::close(file);
    if (fd >= 0) ::close(fd);
  }
};

struct Request {
  std::string method;
  std::string target;
  std::string version;
  std::map<std::string, std::string> headers;  // names in lower case
};

// Parses a request head (up to the blank line, not included); false when malformed.
bool ParseHead(std::string_view head, Request* request) {
  const auto lines = Split(head, '\n');
  if (lines.empty()) return false;
  auto strip_cr = [](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  };
  const auto first = Split(strip_cr(lines[0]), ' ');
  if (first.size() != 3 || first[0].empty() || first[1].empty()) return false;
  request->method = std::string(first[0]);
  request->target = std::string(first[1]);
  request->version = std::string(first[2]);
  if (request->version != "HTTP/1.1" && request->version != "HTTP/1.0") return false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = strip_cr(lines[i]);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string name = Lower(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    // Repeated headers are joined into one list. Two Content-Length lines of 0 become 0, 0, which
    // TryAnswer does not accept as 0.
    auto [it, added] = request->headers.emplace(name, std::string(value));
    if (!added) it->second += ", " + std::string(value);
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Content Too Large";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

std::string HexOf(unsigned long long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%llx", value);
  return text;
}

}  // namespace

// Decides which names may be cached for good. game.1a2b3c4d.js has a middle part of eight hex
// digits and qualifies; game.js and deadbeef.js do not. This relies on the build giving changed
// content a new name, since a browser will not ask again.
bool NameHasContentHash(const std::string& file_name) {
  const auto parts = Split(file_name, '.');
  // The hash is a middle part: neither the name's start nor its extension.
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    const auto part = parts[i];
    if (part.size() >= 8 && std::all_of(part.begin(), part.end(),
                                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
      return true;
    }
  }
  return false;
}

// How much a client wants a coding, 0 for not at all. An entry of its own beats the wildcard in
// either order: with gzip;q=0, *;q=0.5, gzip gets 0 and br gets 0.5. coding has to be in lower
// case, as the header's names are lowered before comparing.
double AcceptedQuality(const std::string& accept_encoding, const std::string& coding) {
  std::optional<double> exact, any;
  for (std::string_view item : Split(accept_encoding, ',')) {
    const auto fields = Split(item, ';');
    const std::string name = Lower(Trim(fields[0]));
    if (name.empty()) continue;
    double q = 1.0;
    for (std::size_t i = 1; i < fields.size(); ++i) {
      const std::string_view param = Trim(fields[i]);
      if (param.size() > 2 && (param[0] == 'q' || param[0] == 'Q') && param[1] == '=') {
        q = std::strtod(std::string(param.substr(2)).c_str(), nullptr);
      }
    }
    if (name == coding) exact = q;
    if (name == "*") any = q;
  }
  if (exact) return std::max(0.0, *exact);
  if (any) return std::max(0.0, *any);
  return 0.0;
}

// per_address counts the open connections of each peer, so it has to change together with
// connections: Accept adds to both and Close takes from both.
struct StaticServer::State {
  StaticServerOptions options;
  fs::path real_root;
  int listener = -1;
  int port = 0;
  int max_connections = 0;
  std::list<Connection> connections;
  std::map<std::string, int> per_address;

  ~State() {
    connections.clear();
    if (listener >= 0) ::close(listener);
  }

  // The real path of `relative` when it is a regular file inside the folder (links followed).
  std::optional<fs::path> Resolve(const fs::path& relative) const {
    std::error_code ec;
    // canonical follows links, so Inside judges where the file really is, and a link out of the
    // folder ends as a 404 like a missing file.
    fs::path real = fs::canonical(real_root / relative, ec);
    if (ec || !Inside(real, real_root)) return std::nullopt;
    if (fs::is_directory(real, ec)) {
      // index.html can be a link of its own, so the new path is checked again.
      real = fs::canonical(real / "index.html", ec);
      if (ec || !Inside(real, real_root)) return std::nullopt;
    }
    if (!fs::is_regular_file(real, ec)) return std::nullopt;
    return real;
  }

  void Error(Connection& c, int status, bool close) {
    const std::string body = std::to_string(status) + " " + Reason(status) + "\n";
    c.out = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
            "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nCache-Control: no-store\r\n";
    if (status == 405) c.out += "Allow: GET, HEAD\r\n";
    if (close) c.out += "Connection: close\r\n";
    c.out += "\r\n" + body;
    c.close_after = c.close_after || close;
  }

  // Works out the answer to one whole request into `c`.
  void Answer(Connection& c, const Request& request) {
    const bool head_only = request.method == "HEAD";
    const auto header = [&request](const char* name) {
      const auto it = request.headers.find(name);
      return it == request.headers.end() ? std::string() : it->second;
    };
    const std::string connection = Lower(header("connection"));
    // HTTP/1.0 closes unless keep-alive is asked for, HTTP/1.1 stays open unless close is. Settled
    // first, so it holds for the error answers too.
    if (request.version == "HTTP/1.0" ? connection.find("keep-alive") == std::string::npos
                                      : connection.find("close") != std::string::npos) {
      c.close_after = true;
    }
    if (request.method != "GET" && !head_only) return Error(c, 405, false);
    const auto relative = TargetPath(request.target);
    if (!relative) return Error(c, 400, false);
    const auto real = Resolve(*relative);
    if (!real) return Error(c, 404, false);

    // The precompressed copy the client takes best, when the build made one.
    const std::string accept = header("accept-encoding");
    std::string coding;
    fs::path send = *real;
    std::vector<std::pair<double, std::string>> choices;
    // br comes first and the sort is stable, so br wins a tie. With gzip;q=1, br;q=0.5 the order
    // is gzip, br; if neither copy exists, the plain file is sent.
    for (const char* name : {"br", "gzip"}) {
      const double q = AcceptedQuality(accept, name);
      if (q > 0) choices.emplace_back(q, name);
    }
    std::stable_sort(choices.begin(), choices.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [q, name] : choices) {
      fs::path variant = *relative;
      variant += name == "br" ? ".br" : ".gz";
      if (auto found = Resolve(variant)) {
        send = *found;
        coding = name;
        break;
      }
    }

    // O_NOFOLLOW makes the open fail if the resolved name has since become a link. fstat then asks
    // the open file, not the name, so size and time belong to the file that is sent.
    const int file = ::open(send.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat info {};
    if (file < 0 || ::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
      if (file >= 0) ::close(file);
      return Error(c, 404, false);
    }
    const unsigned long long mtime_ns = static_cast<unsigned long long>(info.st_mtim.tv_sec) * 1000000000ull +
                                        static_cast<unsigned long long>(info.st_mtim.tv_nsec);
    // The coding is part of the tag because each copy has other bytes. A gzip copy of 4096 bytes
    // gives 1000-, the time in hex and -gzip.
    const std::string etag = "\"" + HexOf(static_cast<unsigned long long>(info.st_size)) + "-" + HexOf(mtime_ns) +
                             (coding.empty() ? "" : "-" + coding) + "\"";
    bool unchanged = false;
    const std::string if_none_match = header("if-none-match");
    for (std::string_view tag : Split(if_none_match, ',')) {
      tag = Trim(tag);
      if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
      if (tag == etag || tag == "*") unchanged = true;
    }
    const std::string name = relative->filename().string();
    // Taken from the name asked for, not from the file opened, or app.js.br would go out as
    // application/octet-stream.
    std::string common = "Content-Type: " + std::string(MimeType(relative->extension().string())) + "\r\n";
    common += "ETag: " + etag + "\r\nVary: Accept-Encoding\r\n";
    common += NameHasContentHash(name) ? "Cache-Control: public, max-age=31536000, immutable\r\n"
                                       : "Cache-Control: no-cache\r\n";
    common += "X-Content-Type-Options: nosniff\r\n";
    if (c.close_after) common += "Connection: close\r\n";
    if (unchanged) {
      ::close(file);
      c.out = "HTTP/1.1 304 Not Modified\r\n" + common + "\r\n";
      return;
    }
    c.out = "HTTP/1.1 200 OK\r\n" + common + "Content-Length: " + std::to_string(info.st_size) + "\r\n";
    if (!coding.empty()) c.out += "Content-Encoding: " + coding + "\r\n";
    c.out += "\r\n";
    if (head_only) {
      ::close(file);
      return;
    }
    // From here the connection owns the file; the early returns above had to close it themselves.
    // file_end is the size announced in Content-Length, so a file that grows is not sent past it.
    c.file = file;
    c.file_offset = 0;
    c.file_end = info.st_size;
  }

  // Takes what the connection's peer sent; answers a whole request. False: close it.
  bool OnReadable(Connection& c, Clock::time_point now) {
    char buffer[kReadChunk];
    while (true) {
      const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        c.in.append(buffer, static_cast<std::size_t>(n));
        if (c.in.size() > 2 * kMaxRequestHead) break;  // read enough for now: the head is judged below
        continue;
      }
      if (n == 0) return false;
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      return false;
    }
    return TryAnswer(c, now);
  }

  // Called when bytes arrive and again after each finished answer. It answers at most one request
  // and leaves the rest in in, which keeps the answers to pipelined requests in order. A refused
  // request is no reason to return false: its answer still has to go out, and close_after ends the
  // connection then.
  bool TryAnswer(Connection& c, Clock::time_point now) {
    if (c.writing) return true;
    const auto end = c.in.find("\r\n\r\n");
    if (end == std::string::npos) {
      // Here the end of the head has not arrived, so all of in belongs to it; below, in may hold
      // further requests and only end is measured.
      if (c.in.size() > kMaxRequestHead) {
        Error(c, 431, true);
        StartWriting(c, now);
      }
      return true;
    }
    if (end > kMaxRequestHead) {
      Error(c, 431, true);
      StartWriting(c, now);
      return true;
    }
    Request request;
    const std::string head = c.in.substr(0, end);
    c.in.erase(0, end + 4);
    if (!ParseHead(head, &request)) {
      Error(c, 400, true);
    } else if (request.headers.count("transfer-encoding") != 0 ||
               (request.headers.count("content-length") != 0 && request.headers["content-length"] != "0")) {
      // The connection closes, as the body's bytes would otherwise be read as the next request.
      Error(c, 413, true);  // nothing here takes a body
    } else {
      Answer(c, request);
    }
    StartWriting(c, now);
    return true;
  }

  static void StartWriting(Connection& c, Clock::time_point now) {
    c.writing = true;
    c.out_sent = 0;
    c.last_progress = now;
  }

  // Sends what the peer takes now. False: close the connection.
  bool OnWritable(Connection& c, Clock::time_point now) {
    while (c.out_sent < c.out.size()) {
      const ssize_t n = ::send(c.fd, c.out.data() + c.out_sent, c.out.size() - c.out_sent, MSG_NOSIGNAL);
      if (n > 0) {
        c.out_sent += static_cast<std::size_t>(n);
        c.last_progress = now;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      return false;
    }
    while (c.file >= 0 && c.file_offset < c.file_end) {
      const auto left = static_cast<std::size_t>(c.file_end - c.file_offset);
      const ssize_t n = ::sendfile(c.fd, c.file, &c.file_offset, std::min(left, kSendChunk));
      if (n > 0) {
        c.last_progress = now;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      return false;  // an error, or the file shrank under us: the response cannot be whole
    }
    // The response is out.
    if (c.file >= 0) {
      ::close(c.file);
      c.file = -1;
    }
    c.out.clear();
    c.out_sent = 0;
    if (c.close_after) return false;
    c.writing = false;
    // Set only here and in Accept, not when bytes arrive, so a request that trickles in cannot
    // extend its time.
    c.read_deadline = now + options.read_timeout;
    return TryAnswer(c, now);  // a pipelined request may be waiting already
  }

  void Close(std::list<Connection>::iterator it) {
    auto count = per_address.find(it->peer);
    if (count != per_address.end() && --count->second <= 0) per_address.erase(count);
    connections.erase(it);
  }

  void Accept(Clock::time_point now) {
    while (true) {
      sockaddr_storage addr{};
      socklen_t len = sizeof addr;
      const int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;  // EAGAIN, or out of descriptors for now (the next round tries again)
      }
      const std::string peer = PeerAddress(addr, len);
      // A new peer gets an entry of 0, which is removed again below if it is refused. The
      // reference stays valid, as a map does not move its elements.
      int& held = per_address[peer];
      if (held >= options.connections_per_address || static_cast<int>(connections.size()) >= max_connections) {
        static const char kBusy[] =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nRetry-After: 1\r\nConnection: close\r\n\r\n";
        // One try without waiting: a refused peer may miss the answer, but the loop is not held
        // up.
        [[maybe_unused]] const ssize_t sent = ::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(fd);
        if (held == 0) per_address.erase(peer);
        continue;
      }
      ++held;
      const int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      Connection& c = connections.emplace_back();
      c.fd = fd;
      c.peer = peer;
      c.read_deadline = now + options.read_timeout;
    }
  }
};

StaticServer::StaticServer(StaticServerOptions options) : state_(std::make_unique<State>()) {
  state_->options = std::move(options);
}

StaticServer::~StaticServer() = default;

int StaticServer::Port() const { return state_->port; }

// Hands the socket to listener only once bind and listen have succeeded, so after a false return
// none stays open. error must not be null; it is written on each failure.
bool StaticServer::Listen(std::string* error) {
  State& s = *state_;
  std::error_code ec;
  s.real_root = fs::canonical(s.options.root, ec);
  if (ec || !fs::is_directory(s.real_root, ec)) {
    *error = "cannot serve " + s.options.root.string() + ": not a folder";
    return false;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(s.options.port);
  if (getaddrinfo(s.options.host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
    *error = "--host " + s.options.host +
             " is not an IP address of this machine (give one such as 127.0.0.1, 0.0.0.0 or ::1)";
    return false;
  }
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> hold(found, freeaddrinfo);
  const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::string("cannot open a socket: ") + std::strerror(errno);
    return false;
  }
  // SO_REUSEADDR lets a restart bind while old connections linger in TIME_WAIT; it never lets a
  // second server listen on a port that one already listens on (SO_REUSEPORT would, and is not set).
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, 128) != 0) {
    // Kept before close, which may change errno.
    const int why = errno;
    ::close(fd);
    *error = why == EADDRINUSE      ? "port " + port + " on " + s.options.host + " is in use; give another --port"
             : why == EADDRNOTAVAIL ? s.options.host + " is not an address of this machine"
                                    : "cannot listen on " + s.options.host + ":" + port + ": " + std::strerror(why);
    return false;
  }
  sockaddr_storage bound{};
  socklen_t len = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
  // Read back from the socket, because with port 0 the system has chosen it.
  s.port = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  s.listener = fd;
  // Each connection holds a socket and, while it sends, a file: stay within the descriptors we have.
  rlimit files{};
  long budget = 1024;
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
    budget = static_cast<long>(files.rlim_cur);
  // Two descriptors for each connection and 32 left for the rest: a limit of 1024 allows (1024 -
  // 32) / 2 = 496, or options.connections if that is lower. The result is at least 1 even under a
  // tiny limit.
  s.max_connections = static_cast<int>(std::max(1L, std::min<long>(s.options.connections, (budget - 32) / 2)));
  return true;
}

void StaticServer::Run(const std::function<bool()>& stop) {
  State& s = *state_;
  assert(s.listener >= 0);
  std::vector<pollfd> polled;
  std::vector<std::list<Connection>::iterator> order;
  while (!stop()) {
    polled.clear();
    order.clear();
    // The listener is entry 0, so order[i] belongs to polled[i + 1].
    polled.push_back({s.listener, POLLIN, 0});
    for (auto it = s.connections.begin(); it != s.connections.end(); ++it) {
      // One direction at a time: nothing is read while an answer goes out, so a client that sends
      // without reading cannot fill in.
      polled.push_back({it->fd, static_cast<short>(it->writing ? POLLOUT : POLLIN), 0});
      order.push_back(it);
    }
    // Waits at most 100 ms, so stop() and the time limits are looked at even when no socket stirs.
    const int ready = ::poll(polled.data(), polled.size(), 100);
    const auto now = Clock::now();
    if (ready < 0 && errno != EINTR) {
      std::fprintf(stderr, "swingrun: poll failed: %s\n", std::strerror(errno));
      return;
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
      auto it = order[i];
      // After a timeout or a signal revents is not used, but the loop still runs for the time
      // limits.
      const short events = ready > 0 ? polled[i + 1].revents : 0;
      bool keep = true;
      if (events & (POLLERR | POLLNVAL)) {
        keep = false;
      } else if (it->writing && (events & (POLLOUT | POLLHUP))) {
        keep = s.OnWritable(*it, now);
      } else if (!it->writing && (events & (POLLIN | POLLHUP))) {
        keep = s.OnReadable(*it, now);
        if (keep && it->writing) keep = s.OnWritable(*it, now);
      }
      // The bounds: a request that has not arrived whole in time, a reader that took nothing for long.
      if (keep && !it->writing && now >= it->read_deadline) keep = false;
      // last_progress moves whenever the peer takes bytes, so a slow reader is kept and only a
      // stalled one is cut.
      if (keep && it->writing && now - it->last_progress >= s.options.write_stall) keep = false;
      // Erasing from a list leaves the other iterators held in order valid.
      if (!keep) s.Close(it);
    }
    // Comes after the loop, as new connections have no entry in polled yet.
    if (ready > 0 && (polled[0].revents & POLLIN)) s.Accept(now);
  }
}

}  // namespace app
