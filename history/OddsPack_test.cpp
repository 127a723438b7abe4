#include "history/OddsPack.h"

#include <gtest/gtest.h>

#include <random>

#include "racefiles/OddsFile.h"

namespace velmora::history::pack {
namespace {

// A race's odds with every pool filled from a seed; `drift` moves a share of
// the values as a later snapshot would.
std::unique_ptr<RaceOdds> MakeOdds(unsigned seed, int runners) {
  auto odds = std::make_unique<RaceOdds>();
  OddsFile::ClearOdds(*odds);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> value(11, 99999);
  for (int a = 0; a < runners; ++a)
    for (int b = 0; b < runners; ++b) {
      if (a == b) continue;
      odds->Umaren.Umaren[a][b] = value(rng);
      odds->Umatan.Umatan[a][b] = value(rng);
      odds->Wide.Lower[a][b] = value(rng);
      odds->Wide.Upper[a][b] = value(rng);
      for (int c = 0; c < runners; ++c) {
        if (c == a || c == b) continue;
        odds->Sanrentan.Odds[a][b][c] = value(rng);
        odds->Sanrenpuku.Odds[a][b][c] = b < c ? value(rng) : kNoOdds;
      }
    }
  odds->Sanrentan.Odds[0][1][2] = kOddsOut;
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b) odds->TanFukuWaku.Wakutan[a][b] = value(rng);
  return odds;
}

TEST(OddsPack, ChainOfSnapshotsGivesBackEveryCellOfEveryPool) {
  const std::vector<std::unique_ptr<RaceOdds>> snapshots = [] {
    std::vector<std::unique_ptr<RaceOdds>> v;
    for (unsigned s = 1; s <= 3; ++s) v.push_back(MakeOdds(s, 16));
    v.push_back(MakeOdds(3, 16));  // unchanged: no packs at all
    v.push_back(MakeOdds(9, 12));  // fewer runners: cells fall back to no value
    return v;
  }();
  for (int pool : kPools) {
    std::vector<std::int64_t> previous, current, rebuilt(CellCount(pool), 0);
    std::vector<std::string> packs;
    for (const auto& odds : snapshots) {
      Grid(*odds, pool, current);
      packs.push_back(PackDelta(current, previous));
      ASSERT_TRUE(ApplyDelta(packs.back(), rebuilt)) << pool;
      EXPECT_EQ(rebuilt, current) << pool;
      previous = current;
    }
    EXPECT_TRUE(packs[3].empty()) << pool;
    // One cell read through the chain, as odds_cell does.
    for (int index : {0, 19, CellCount(pool) / 2, CellCount(pool) - 1}) {
      std::int64_t sum = 0;
      for (const std::string& p : packs) sum += CellDelta(p, index);
      EXPECT_EQ(sum, current[static_cast<std::size_t>(index)]) << pool << " " << index;
    }
  }
  std::vector<std::int64_t> grid;
  Grid(*snapshots[0], 9, grid);
  EXPECT_EQ(Decode(grid[static_cast<std::size_t>(CellIndex(9, 1, 2, 3))]), kOddsOut);
  EXPECT_EQ(Decode(grid[static_cast<std::size_t>(CellIndex(9, 1, 1, 3))]), kNoOdds);
  EXPECT_EQ(Decode(grid[static_cast<std::size_t>(CellIndex(9, 2, 1, 3))]), snapshots[0]->Sanrentan.Odds[1][0][2]);
}

TEST(OddsPack, BrokenPacksAreRefused) {
  std::vector<std::int64_t> grid(CellCount(5), 0);
  EXPECT_FALSE(ApplyDelta(std::string("\x80", 1), grid));          // a token cut short
  EXPECT_FALSE(ApplyDelta(std::string("\xff\x7f", 2), grid));      // a run beyond the grid
  EXPECT_TRUE(ApplyDelta(std::string("\x05\x04", 2), grid));       // 3 unchanged, then +1
  EXPECT_EQ(grid[3], 1);
  EXPECT_EQ(CellDelta(std::string("\x80", 1), 0), 0);
}

TEST(OddsPack, ASnapshotPacksSmall) {
  // A 16-runner race's first snapshot and a moved one: the packs stay far
  // below the odds file's 6 to 7 bytes a value.
  auto first = MakeOdds(1, 16);
  auto moved = std::make_unique<RaceOdds>(*first);
  for (int a = 0; a < 16; ++a)
    for (int b = 0; b < 16; ++b)
      for (int c = 0; c < 16; ++c)
        if (moved->Sanrentan.Odds[a][b][c] > 0) moved->Sanrentan.Odds[a][b][c] += (a + b + c) % 7 - 3;
  std::vector<std::int64_t> g1, g2;
  Grid(*first, 9, g1);
  Grid(*moved, 9, g2);
  EXPECT_LT(PackDelta(g1, {}).size(), 3360u * 3 + 800);
  EXPECT_LT(PackDelta(g2, g1).size(), 3360u + 800);
}

}  // namespace
}  // namespace velmora::history::pack
