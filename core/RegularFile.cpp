/*
 * Opens a file without following a link and without blocking, then checks its type and size
 * through the descriptor before any byte is read, and reads it with pread. ReadBoundedFile and
 * ReadFileHead build on RegularFile's Open and ReadAt. ReadRegularFile and ReadFileBytes narrow
 * ReadBoundedFile's outcome to fewer cases. Every refusal carries a Japanese reason, and every
 * failed read leaves the output empty.
 */
#include "core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/AtomicFile.h"

namespace velmora {
namespace {

FileReadResult Result(ReadOutcome outcome, std::string reason = {}, std::uint64_t size = 0) {
  return {outcome, size, std::move(reason)};
}

std::string Unreadable(int code) { return std::string("読めません (") + std::strerror(code) + ")"; }

std::string TooLarge(std::uint64_t size, std::uint64_t limit) {
  return "大きすぎます (" + std::to_string(size) + " バイト、上限 " + std::to_string(limit) + " バイト)";
}

// Reads until `count` bytes are in or the file ends.
std::optional<std::size_t> ReadFully(int fd, std::uint64_t offset, char* buffer, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::pread(fd, buffer + got, count - got, static_cast<off_t>(offset + got));
    // An interrupted read is retried; any other error gives nullopt with errno left for the
    // caller.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    // A zero read is the end of the file, so fewer than count bytes come back.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

}  // namespace

RegularFile::~RegularFile() { Close(); }

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), writtenNs_(other.writtenNs_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    writtenNs_ = other.writtenNs_;
  }
  return *this;
}

void RegularFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FileReadResult RegularFile::Open(const std::filesystem::path& path, std::uint64_t maxBytes) {
  return OpenAt(AT_FDCWD, path.c_str(), maxBytes);
}

FileReadResult RegularFile::OpenAt(int dir, const char* name, std::uint64_t maxBytes) {
  // Any earlier descriptor is closed first, so a refused open leaves the object closed.
  Close();
  // Not through a link, and not waiting for a FIFO's writer.
  int fd = -1;
  do {
    fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int code = errno;
    if (code == ENOENT || code == ENOTDIR) return Result(ReadOutcome::Missing);
    // With O_NOFOLLOW, a link as the last part of the name fails with ELOOP, whether or not it
    // points anywhere.
    if (code == ELOOP) return Result(ReadOutcome::NotAFile, "リンクです (リンクを通しては読みません)");
    if (code == ENXIO) return Result(ReadOutcome::NotAFile, "通常のファイルではありません");  // a socket
    return Result(ReadOutcome::Unreadable, Unreadable(code));
  }
  struct stat st {};
  // The checks go through the open descriptor, so they apply to the file actually opened and not
  // to whatever the name points to later.
  if (::fstat(fd, &st) != 0) {
    const int code = errno;
    ::close(fd);
    return Result(ReadOutcome::Unreadable, Unreadable(code));
  }
  // A FIFO opened with O_NONBLOCK opens at once and is turned away here, as are devices and
  // folders.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Result(ReadOutcome::NotAFile,
                  S_ISDIR(st.st_mode) ? "フォルダーです" : "通常のファイルではありません (FIFO や装置など)");
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // The limit is inclusive: a file of exactly maxBytes is opened.
  if (size > maxBytes) {
    ::close(fd);
    return Result(ReadOutcome::TooLarge, TooLarge(size, maxBytes), size);
  }
  fd_ = fd;
  size_ = size;
  // Seconds and nanoseconds combine into one count: 5 s and 20 ns give 5000000020.
  writtenNs_ = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return Result(ReadOutcome::Read, {}, size);
}

std::optional<std::size_t> RegularFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t count) const {
  if (fd_ < 0) {
    errno = EBADF;
    return std::nullopt;
  }
  return ReadFully(fd_, offset, buffer, count);
}

FileReadResult ReadBoundedFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes) {
  out.clear();
  RegularFile file;
  FileReadResult result = file.Open(path, maxBytes);
  if (!result.Ok()) return result;
  // Read to the end, whatever the size said: the file may grow or shrink meanwhile.
  out.resize(static_cast<std::size_t>(file.Size()));
  std::size_t got = 0;
  for (;;) {
    // When the buffer is full, it grows by 4096 bytes at a time up to maxBytes, for a file that
    // grew since fstat.
    if (got == out.size()) {
      if (out.size() >= maxBytes) break;
      out.resize(std::min(maxBytes, out.size() + 4096));
    }
    const std::optional<std::size_t> n = file.ReadAt(got, out.data() + got, out.size() - got);
    if (!n) {
      const int code = errno;
      out.clear();
      return Result(ReadOutcome::Unreadable, Unreadable(code), file.Size());
    }
    // A file that shrank ends early here, and out is cut to what was read.
    if (*n == 0) break;
    got += *n;
  }
  out.resize(got);
  char extra = 0;
  // With exactly maxBytes read, one more byte shows the file grew past the limit; a read error at
  // that point counts as no growth.
  if (got == maxBytes && file.ReadAt(got, &extra, 1).value_or(0) > 0) {  // grew past the limit
    out.clear();
    return Result(ReadOutcome::TooLarge, TooLarge(got + 1, maxBytes), got + 1);
  }
  result.size = got;
  return result;
}

FileReadResult ReadFileHead(const std::filesystem::path& path, std::string& out, std::size_t headBytes) {
  out.clear();
  RegularFile file;
  FileReadResult result = file.Open(path, UINT64_MAX);
  if (!result.Ok()) return result;
  // A file shorter than headBytes is read whole, and a short read shrinks out to the bytes
  // actually read.
  out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(headBytes, file.Size())));
  const std::optional<std::size_t> n = file.ReadAt(0, out.data(), out.size());
  if (!n) {
    const int code = errno;
    out.clear();
    return Result(ReadOutcome::Unreadable, Unreadable(code), file.Size());
  }
  out.resize(*n);
  return result;
}

std::string DescribeRefusal(const std::filesystem::path& path, const FileReadResult& result) {
  // A Missing result has an empty reason, so the line falls back to ありません.
  return PathToUtf8(path) + ": " + (result.reason.empty() ? std::string("ありません") : result.reason);
}

FileRead ReadRegularFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes) {
  // TooLarge and Unreadable become Failed, while NotAFile joins Missing.
  switch (ReadBoundedFile(path, out, maxBytes).outcome) {
    case ReadOutcome::Read:
      return FileRead::Read;
    case ReadOutcome::Missing:
    case ReadOutcome::NotAFile:
      return FileRead::Missing;
    default:
      return FileRead::Failed;
  }
}

bool ReadFileBytes(const std::filesystem::path& path, std::string& out, std::size_t maxBytes) {
  return ReadRegularFile(path, out, maxBytes) == FileRead::Read;
}

}  // namespace velmora
