#include "spat4/OddsPages.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The pages as the site offers them, written out apart from the bet-type
// table they are computed from: bet type, mask bit, fewest runners.
struct Page {
  int type;
  int bit;
  int minField;
};
constexpr Page kPages[] = {{1, 1, 0}, {3, 2, 9}, {5, 3, 3}, {6, 5, 0}, {7, 4, 4}, {8, 6, 4}, {9, 7, 0}};

TEST(OddsPages, EachBetTypeFollowsItsMaskBitAndFieldSize) {
  for (int t = 0; t <= 10; ++t) {
    const Page* page = nullptr;
    for (const Page& p : kPages)
      if (p.type == t) page = &p;
    for (int bit = 1; bit <= 8; ++bit) {
      for (int tou : {0, 2, 3, 4, 8, 9, 16, 18}) {
        const bool expected = page != nullptr && page->bit == bit && tou >= page->minField;
        EXPECT_EQ(IsOddsPageWanted(t, 1 << (bit - 1), tou), expected)
            << "type " << t << " bit " << bit << " tou " << tou;
      }
    }
  }
}

TEST(OddsPages, CountsASinglePagePerTypeAndAPagePerFirstHorseForTheTriples) {
  struct Case {
    int mask;
    int tou;
    int pages;
  } const cases[] = {
      {255, 16, 5 + 16 + 16}, {255, 8, 4 + 8 + 8}, {255, 3, 3 + 0 + 3}, {31, 12, 5},
      {69, 12, 1 + 1 + 12},   {64, 20, 18},        {32, 3, 0},          {0, 16, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CountOddsPages(c.mask, c.tou), c.pages) << c.mask << " " << c.tou;
}

}  // namespace
}  // namespace velmora
