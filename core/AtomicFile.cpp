#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace velmora {
namespace {

std::string ErrnoText(const char* what, const std::filesystem::path& p) {
  return std::string(what) + " " + PathToUtf8(p) + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error,
                     const WriteOptions& options) {
  namespace fs = std::filesystem;
  auto fail = [&](std::string msg) {
    if (error) *error = std::move(msg);
    return false;
  };
  if (path.empty() || !path.has_filename()) return fail("no file name");
  std::error_code ec;
  fs::path parent = path.parent_path();
  if (!parent.empty() && options.createParents) {
    fs::create_directories(parent, ec);
    if (ec) return fail("cannot create folder " + PathToUtf8(parent) + ": " + ec.message());
  }
  static std::atomic<unsigned> counter{0};
  fs::path tmp = path;
  tmp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  mode_t mode = options.ownerOnly ? 0600 : 0666;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return fail(ErrnoText("cannot create", tmp));
  if (options.ownerOnly) ::fchmod(fd, 0600);
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  std::string why = ok ? std::string() : ErrnoText("cannot write", tmp);
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = ErrnoText("cannot close", tmp);
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = ErrnoText("cannot replace", path);
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return fail(why);
  }
  return true;
}

bool ReadFileBytes(const std::filesystem::path& path, std::string& out, std::size_t maxBytes) {
  out.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::size_t>(size) > maxBytes) return false;
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(out.data(), size)) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace velmora
