/*
 * Switches off core files and dumpability with two separate calls. The second call is made even
 * when the first fails, and both failures are joined into one message.
 */
#include "core/CoreDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace velmora {

bool DisableCoreDumps(std::string* error) {
  const rlimit none{0, 0};
  bool ok = true;
  std::string why;
  if (::setrlimit(RLIMIT_CORE, &none) != 0) {
    ok = false;
    why = std::string("setrlimit(RLIMIT_CORE): ") + std::strerror(errno);
  }
  if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
    ok = false;
    why += (why.empty() ? "" : "; ") + std::string("prctl(PR_SET_DUMPABLE): ") + std::strerror(errno);
  }
  // The caller's string is written only on failure.
  if (!ok && error) *error = why;
  return ok;
}

}  // namespace velmora
