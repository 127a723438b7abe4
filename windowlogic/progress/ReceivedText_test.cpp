/*
 * Checks ReceivedText where tenths are cut, at the switch to megabytes, and past 32 bits.
 */
#include "windowlogic/progress/ReceivedText.h"

#include <gtest/gtest.h>

namespace velmora::windowlogic {
namespace {

TEST(ReceivedText, KilobytesWithOneDecimalThenMegabytes) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "受信：0.0KB"},
      {102, "受信：0.0KB"},  // cut, not rounded: 0.099...
      {103, "受信：0.1KB"},
      {1024, "受信：1.0KB"},
      {52 * 1024 + 700, "受信：52.6KB"},
      {10 * 1024 * 1024 - 1, "受信：10239.9KB"},
      {10 * 1024 * 1024, "受信：10.0MB"},
      {std::uint64_t{5} << 32, "受信：20480.0MB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(ReceivedText(bytes), text) << bytes;
}

}  // namespace
}  // namespace velmora::windowlogic
