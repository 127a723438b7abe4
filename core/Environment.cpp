/*
 * Picks the folder the program keeps its data in. An explicit home wins. Otherwise the
 * executable's folder is used when it is writable and not an installed location. After that come
 * the per-user data folders, and the current folder is the last resort.
 */
#include "core/Environment.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace velmora {

std::filesystem::path ChooseProgramFolder(const std::filesystem::path& exeDir, bool exeDirWritable,
                                          const char* xdgDataHome, const char* userHome) {
  namespace fs = std::filesystem;
  // rfind at position 0 tests whether the path string starts with "/usr/".
  const bool installed = exeDir.string().rfind("/usr/", 0) == 0 || exeDir.filename() == "bin";
  if (!exeDir.empty() && exeDirWritable && !installed) return exeDir;
  if (xdgDataHome && *xdgDataHome) return fs::path(xdgDataHome) / "velmora";
  if (userHome && *userHome) return fs::path(userHome) / ".local" / "share" / "velmora";
  return {};
}

std::filesystem::path ResolveProgramFolder(const std::filesystem::path& home) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!home.empty()) return fs::absolute(home, ec);
  // /proc/self/exe links to the running executable. On error the folder stays empty, so only the
  // environment paths are tried.
  fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec) dir.clear();
  const bool writable = !dir.empty() && ::access(dir.c_str(), W_OK) == 0;
  fs::path chosen = ChooseProgramFolder(dir, writable, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  // Without a usable folder or environment value, the current folder is used.
  return chosen.empty() ? fs::current_path(ec) : chosen;
}

}  // namespace velmora
