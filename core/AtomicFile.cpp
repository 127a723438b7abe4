#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace velmora {
namespace {

// The sentence and errno of the call that just failed.
WriteError ErrnoError(const char* what, const std::filesystem::path& p) {
  const int code = errno;
  return {std::string(what) + " " + PathToUtf8(p) + ": " + std::strerror(code), code};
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

bool WriteError::DiskFull() const { return code == ENOSPC || code == EDQUOT; }

bool CreateFolders(const std::filesystem::path& folder, std::error_code& ec) {
  namespace fs = std::filesystem;
  ec.clear();
  fs::path running;
  for (const fs::path& part : folder) {
    running /= part;
    if (fs::is_directory(running, ec)) continue;
    if (::mkdir(running.c_str(), 0755) != 0 && !(errno == EEXIST && fs::is_directory(running, ec))) {
      ec.assign(errno == EEXIST ? ENOTDIR : errno, std::generic_category());
      return false;
    }
  }
  ec.clear();
  return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error,
                     const WriteOptions& options) {
  WriteError why;
  if (WriteFileAtomic(path, bytes, why, options)) return true;
  if (error) *error = std::move(why.text);
  return false;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, WriteError& error,
                     const WriteOptions& options) {
  return WriteFileAtomic(
      path, [bytes](int fd, WriteError&) { return WriteAll(fd, bytes); }, error, options);
}

bool WriteFileAtomic(const std::filesystem::path& path, const FileFiller& fill, WriteError& error,
                     const WriteOptions& options) {
  namespace fs = std::filesystem;
  auto fail = [&](WriteError why) {
    error = std::move(why);
    return false;
  };
  if (path.empty() || !path.has_filename()) return fail({"no file name", 0});
  std::error_code ec;
  fs::path parent = path.parent_path();
  if (!parent.empty() && options.createParents && !CreateFolders(parent, ec))
    return fail({"cannot create folder " + PathToUtf8(parent) + ": " + ec.message(), ec.value()});
  static std::atomic<unsigned> counter{0};
  fs::path tmp = path;
  tmp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  mode_t mode = options.ownerOnly ? 0600 : 0666;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return fail(ErrnoError("cannot create", tmp));
  if (options.ownerOnly) ::fchmod(fd, 0600);
  WriteError why;
  bool ok = fill(fd, why);
  if (!ok && why.text.empty()) why = ErrnoError("cannot write", tmp);
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    why = ErrnoError("cannot write", tmp);
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = ErrnoError("cannot close", tmp);
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = ErrnoError("cannot replace", path);
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return fail(std::move(why));
  }
  return true;
}

}  // namespace velmora
