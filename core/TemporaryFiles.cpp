/*
 * Names temporary files so that their owning process can be read back, and removes the ones left
 * by processes that have ended. A name is the target name, ".tmp", the process id, "-" and 12
 * random letters or digits; TemporaryFileOwner parses the id back out. The walks never enter
 * linked folders and delete only regular files of the effective user.
 */
#include "core/TemporaryFiles.h"

#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <random>

namespace velmora {
namespace {

constexpr std::string_view kMarker = ".tmp";
constexpr std::size_t kRandomLength = 12;
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string RandomPart() {
  std::array<unsigned char, kRandomLength> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    // getrandom may return fewer bytes than asked or be interrupted. The loop goes on filling from
    // where it stopped and gives up on any other failure.
    const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got < bytes.size()) {  // no getrandom: the O_EXCL create still refuses a planted name
    std::random_device device;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
  }
  std::string out;
  for (unsigned char b : bytes) out += kAlphabet[b % kAlphabet.size()];
  return out;
}

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether the process is gone: the name of a live process (ours, or one we
// may not signal) is kept.
bool ProcessGone(long pid) {
  if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
  // Signal 0 only checks the process. ESRCH means none exists; EPERM means it lives under another
  // user, and its file is kept.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool RemoveIfLeftover(const std::filesystem::path& file) {
  const std::optional<long> owner = TemporaryFileOwner(file.filename().string());
  if (!owner || !ProcessGone(*owner)) return false;
  struct stat st {};
  // lstat does not follow links, so a link named like a leftover is left alone, and so is a file
  // another user owns.
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
  return ::unlink(file.c_str()) == 0;
}

}  // namespace

std::string TemporaryFileName(std::string_view fileName) {
  return std::string(fileName) + std::string(kMarker) + std::to_string(::getpid()) + "-" + RandomPart();
}

std::optional<long> TemporaryFileOwner(std::string_view name) {
  const std::size_t dash = name.rfind('-');
  // The part after the last '-' must be 1 to 12 letters or digits. For example,
  // "odds.html.tmp4821-Ab3" gives 4821.
  if (dash == std::string_view::npos || dash + 1 >= name.size() || name.size() - dash - 1 > kRandomLength)
    return std::nullopt;
  for (char c : name.substr(dash + 1))
    if (!IsAlnum(c)) return std::nullopt;
  const std::size_t marker = name.rfind(kMarker, dash);
  // A name that starts with ".tmp" has no target name before it and is not taken.
  if (marker == std::string_view::npos || marker == 0) return std::nullopt;
  const std::string_view digits = name.substr(marker + kMarker.size(), dash - marker - kMarker.size());
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  long pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder, int depth) {
  namespace fs = std::filesystem;
  std::size_t removed = 0;
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code typeError;
    const fs::file_type type = entry.symlink_status(typeError).type();
    // Folders are entered while depth lasts: depth 1 checks the folder and its direct subfolders.
    // A link to a folder reports as a link and is not entered.
    if (type == fs::file_type::directory && depth > 0) {
      removed += RemoveLeftoverTemporaries(entry.path(), depth - 1);
    } else if (type == fs::file_type::regular && RemoveIfLeftover(entry.path())) {
      ++removed;
    }
  }
  return removed;
}

std::size_t RemoveLeftoverTemporariesOfRecentDays(const std::filesystem::path& dataFolder, std::chrono::hours window) {
  namespace fs = std::filesystem;
  const auto since = fs::file_time_type::clock::now() - window;
  auto folders = [](const fs::path& parent, auto&& each) {
    std::error_code ec;
    fs::directory_iterator it(parent, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::error_code typeError;
      if (it->symlink_status(typeError).type() == fs::file_type::directory) each(*it);
    }
  };
  // The data folder and each year folder are checked without going deeper. Only day folders
  // written within window are checked, along with their direct subfolders.
  std::size_t removed = RemoveLeftoverTemporaries(dataFolder, 0);
  folders(dataFolder, [&](const fs::directory_entry& year) {
    removed += RemoveLeftoverTemporaries(year.path(), 0);
    folders(year.path(), [&](const fs::directory_entry& day) {
      std::error_code timeError;
      const auto changed = day.last_write_time(timeError);
      if (!timeError && changed >= since) removed += RemoveLeftoverTemporaries(day.path(), 1);
    });
  });
  return removed;
}

}  // namespace velmora
