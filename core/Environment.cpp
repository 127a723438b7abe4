#include "core/Environment.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace velmora {

std::filesystem::path ResolveProgramFolder(const std::filesystem::path& home) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!home.empty()) return fs::absolute(home, ec);
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path dir = exe.parent_path();
    if (::access(dir.c_str(), W_OK) == 0 && dir.string().rfind("/usr/", 0) != 0) return dir;
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "velmora";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local" / "share" / "velmora";
  return fs::current_path(ec);
}

}  // namespace velmora
