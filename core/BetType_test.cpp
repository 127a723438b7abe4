/*
 * Checks the bet-type, odds-pool and race-file-kind tables against each other. Each numbering in
 * them must be one to one, and each lookup must be undone by its inverse lookup.
 */
#include "core/BetType.h"

#include <gtest/gtest.h>

#include <set>

#include "core/RaceFileKind.h"

namespace velmora {
namespace {

TEST(BetTypeTable, EveryNumberingIsOnePerBetType) {
  std::set<int> keys;
  for (std::size_t i = 0; i < kBetTypes.size(); ++i) {
    const BetTypeTraits& t = kBetTypes[i];
    EXPECT_EQ(static_cast<std::size_t>(t.type), i + 1) << "the table is in BetType order";
    EXPECT_TRUE(keys.insert(t.oddsFileKey).second) << t.name;
    // A bet type has a matrix column (zero or above) exactly when it has a button, and only such
    // columns are checked to map back to their type.
    EXPECT_EQ(t.matrixColumn >= 0, !t.button.empty()) << t.name;
    if (t.matrixColumn >= 0) {
      EXPECT_EQ(BetTypeOfMatrixColumn(t.matrixColumn), t.type);
    }
  }
  // Since the keys are unique, the smallest being 1 and the largest kBetTypeCount pins the range
  // of the odds-file keys.
  EXPECT_EQ(*keys.begin(), 1);
  EXPECT_EQ(*keys.rbegin(), kBetTypeCount);
  // The odds file keeps ワイド before 馬単.
  EXPECT_EQ(Traits(BetType::Wide).oddsFileKey, 6);
  EXPECT_EQ(Traits(BetType::Umatan).oddsFileKey, 7);
  EXPECT_EQ(MatrixColumnOf(BetType::Tan), -1);
  // Type 0 lies outside the table, whose types start at 1, and still answers -1 rather than
  // reading a row.
  EXPECT_EQ(MatrixColumnOf(static_cast<BetType>(0)), -1);
}

TEST(BetTypeTable, EveryPoolHasOneBetTypeWithPagesOfItsOwn) {
  for (const OddsPoolTraits& p : kOddsPoolTable) {
    int owners = 0;
    // Counts the bet types that lead to this pool, so a pool reached by none or by two fails.
    for (const BetTypeTraits& t : kBetTypes) owners += PoolOfBetType(t.type) == p.pool ? 1 : 0;
    EXPECT_EQ(owners, 1) << p.key;
  }
  EXPECT_EQ(MaskBit(OddsPool::Tan), 1);
  EXPECT_EQ(MaskBit(OddsPool::Sanrentan), 64);
  EXPECT_EQ(PoolOfBetType(BetType::Fuku), std::nullopt);
  EXPECT_EQ(PoolOfBetType(BetType::Wakutan), std::nullopt);
  EXPECT_EQ(PoolOfBetType(BetType::Wide), OddsPool::Wide);
}

TEST(RaceFileKindTable, BitsNamesAndArguments) {
  int bits = 0;
  for (const RaceFileKindTraits& t : kRaceFileKindTable) {
    // Each kind must take a bit no earlier kind took; the constant for all kinds is then expected
    // to be 7.
    EXPECT_EQ(bits & t.bit, 0) << t.name;
    bits |= t.bit;
    EXPECT_EQ(RaceFileKindOfArgument(t.toolArgument), t.kind);
  }
  EXPECT_EQ(kAllRaceFileKinds, 7);
  EXPECT_EQ(RaceFileKindBit(RaceFileKind::Odds), 2);
  EXPECT_EQ(RaceFileKindName(RaceFileKind::Seiseki), "成績");
  EXPECT_EQ(RaceFileKindOfArgument("all"), std::nullopt);
}

}  // namespace
}  // namespace velmora
