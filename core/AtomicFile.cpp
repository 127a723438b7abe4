/*
 * Writes a file by filling a freshly created temporary file beside the target, flushing it with
 * fsync, closing it and renaming it over the target. The string overloads hand their bytes to the
 * FileFiller overload, which does all the work. CreateFolders makes the missing parents first when
 * the options ask for it. On any failure after the temporary file is open, it is unlinked and the
 * old target stays as it was.
 */
#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/TemporaryFiles.h"

namespace velmora {
namespace {

// The sentence and errno of the call that just failed.
WriteError ErrnoError(const char* what, const std::filesystem::path& p) {
  // errno is saved first because building the message allocates and may change it.
  const int code = errno;
  return {std::string(what) + " " + PathToUtf8(p) + ": " + std::strerror(code), code};
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  // Short writes move the pointer on and loop; EINTR retries the same write.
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

// EDQUOT, a used-up quota, counts as a full disk too.
bool WriteError::DiskFull() const { return code == ENOSPC || code == EDQUOT; }

bool CreateFolders(const std::filesystem::path& folder, std::error_code& ec) {
  namespace fs = std::filesystem;
  ec.clear();
  fs::path running;
  for (const fs::path& part : folder) {
    running /= part;
    // Existing folders are skipped; mkdir at 0755 can only lose bits to the umask.
    if (fs::is_directory(running, ec)) continue;
    // EEXIST from a race is fine if a folder now stands there; a file there reports ENOTDIR (for
    // example "plain/sub" when plain is a file).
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
  // A fresh name nobody can have planted, created only if it is not there
  // and never through a link: a link or file of that name fails the open.
  mode_t mode = options.ownerOnly ? 0600 : 0666;
  fs::path tmp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
    tmp = path.parent_path() / TemporaryFileName(path.filename().string());
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // Only a name clash retries, up to eight names; any other error stops at once.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail(ErrnoError("cannot create", tmp));
  // fchmod gives exactly 0600 whatever the umask did to the create mode.
  if (options.ownerOnly) ::fchmod(fd, 0600);
  WriteError why;
  bool ok = fill(fd, why);
  if (!ok && why.text.empty()) why = ErrnoError("cannot write", tmp);
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    why = ErrnoError("cannot write", tmp);
  }
  // A close error replaces the reason only when nothing failed before, so the first cause is kept.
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
