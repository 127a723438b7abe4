#include "core/FolderLock.h"

#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "core/AtomicFile.h"

namespace velmora {
namespace {

// The holder's line, read through our own descriptor; empty when unknown.
std::string HolderText(int fd) {
  char buffer[256] = {};
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  std::string text = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// The holder's line fills a record of fixed width, padded with spaces: the
// file is written over in place and never truncated, so a lock file that
// is somehow not ours is never emptied.
constexpr std::size_t kHolderWidth = 128;

std::string HolderRecord(std::string_view what) {
  std::string line = std::to_string(::getpid()) + " " + std::string(what);
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  line.resize(kHolderWidth - 1, ' ');
  return line + "\n";
}

// A lock file is opened only as what it must be: a regular file of this
// user with no other name. A link, a FIFO or another user's file planted
// under its name is refused; empty when it is fine.
std::string LockFileProblem(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "通常のファイルではありません";
  if (st.st_uid != ::geteuid()) return "別のユーザー (uid " + std::to_string(st.st_uid) + ") のファイルです";
  if (st.st_nlink != 1) return "別の名前 (ハードリンク) を持つファイルです";
  return {};
}

std::string HeldMessage(const ProgramFolder& folder, const std::filesystem::path& file, const std::string& holder) {
  const std::size_t space = holder.find(' ');
  const std::string pid = holder.substr(0, space);
  const std::string what = space == std::string::npos ? std::string() : holder.substr(space + 1);
  const bool settings = file == folder.SettingsLockFile();
  std::string text = settings ? "設定ファイル " + PathToUtf8(folder.SettingsFile()) + " は別のプロセス"
                              : "プログラムフォルダ " + PathToUtf8(folder.Root()) + " は別のプロセス";
  if (!pid.empty()) text += " (PID " + pid + (what.empty() ? "" : ", " + what) + ")";
  return text + (settings ? " が保存中です。" : " が書き込み中です。") + "その処理が終わってからやり直してください";
}

}  // namespace

bool FolderLock::Acquire(const ProgramFolder& folder, std::string_view what, std::chrono::milliseconds wait,
                         std::string& error) {
  return AcquireFile(folder, folder.LockFile(), what, wait, error);
}

bool FolderLock::AcquireSettings(const ProgramFolder& folder, std::string_view what, std::chrono::milliseconds wait,
                                 std::string& error) {
  return AcquireFile(folder, folder.SettingsLockFile(), what, wait, error);
}

bool FolderLock::AcquireFile(const ProgramFolder& folder, const std::filesystem::path& file, std::string_view what,
                             std::chrono::milliseconds wait, std::string& error) {
  Release();
  // A new program folder (the first command of a first run) is made here.
  std::error_code made;
  CreateFolders(folder.Root(), made);
  const std::string path = PathToUtf8(file);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    error =
        "ロックファイル " + path + " を開けません: " +
        (errno == ELOOP ? std::string("シンボリックリンクです。削除してからやり直してください") : std::strerror(errno));
    return false;
  }
  if (const std::string problem = LockFileProblem(fd); !problem.empty()) {
    error = "ロックファイル " + path + " を使えません: " + problem + "。削除してからやり直してください";
    ::close(fd);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error = "ロックファイル " + path + " をロックできません: " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      error = HeldMessage(folder, file, HolderText(fd));
      ::close(fd);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::string holder = HolderRecord(what);
  if (::pwrite(fd, holder.data(), holder.size(), 0) < 0) {
    // The lock holds all the same; only the holder's name is missing.
  }
  fd_ = fd;
  return true;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  const std::string blank(kHolderWidth - 1, ' ');
  if (::pwrite(fd_, (blank + "\n").data(), kHolderWidth, 0) < 0) {
    // Nothing to do: the next holder writes its own line.
  }
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace velmora
