#include "windowlogic/main/MainTitle.h"

#include <gtest/gtest.h>

namespace velmora::windowlogic {
namespace {

TEST(MainTitle, SaysJapanTimeOnlyWhereTheMachineKeepsAnotherTime) {
  struct Case {
    int offset;
    const char* title;
  } const cases[] = {
      {9 * 3600, "ベルモラ SPAT4"},                    // Japan (and Korea: the same clock)
      {0, "ベルモラ SPAT4 [日本時間]"},                // UTC
      {-12 * 3600, "ベルモラ SPAT4 [日本時間]"},       // a day behind
      {14 * 3600, "ベルモラ SPAT4 [日本時間]"},        // ahead of Japan
      {9 * 3600 + 1800, "ベルモラ SPAT4 [日本時間]"},  // half an hour off
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MainWindowTitle(c.offset), c.title) << c.offset;
    EXPECT_EQ(JapanTimeNote(c.offset).has_value(), c.offset != 9 * 3600) << c.offset;
  }
}

}  // namespace
}  // namespace velmora::windowlogic
