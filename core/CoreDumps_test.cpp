#include "core/CoreDumps.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace velmora {
namespace {

// Read back: no core file of any size, not even after raising the soft
// limit again, and the process is not dumpable.
TEST(CoreDumps, SwitchedOffForGood) {
  std::string error;
  ASSERT_TRUE(DisableCoreDumps(&error)) << error;
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &limit), 0);
  EXPECT_EQ(limit.rlim_cur, 0u);
  EXPECT_EQ(limit.rlim_max, 0u);
  if (::geteuid() != 0) {  // root may raise any limit
    const rlimit raise{RLIM_INFINITY, RLIM_INFINITY};
    EXPECT_NE(::setrlimit(RLIMIT_CORE, &raise), 0);
  }
  EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
  EXPECT_TRUE(DisableCoreDumps(&error)) << error;  // a second call is harmless
}

}  // namespace
}  // namespace velmora
