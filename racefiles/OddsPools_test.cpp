/*
 * Tests the pool file's exact text and its round trip, the cases where Read refuses a pool file,
 * the mapping from bet type to pool, and how CopyPool and MarkHorsesOut affect a single pool.
 */
#include "racefiles/OddsPools.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Text.h"

namespace velmora {
namespace {

// The first five pools share one time, then Waku is emptied. The last two pools get an earlier
// time, so the file must keep both distinct times.
OddsPoolTimes SomeTimes() {
  OddsPoolTimes t;
  for (std::size_t p = 0; p < 5; ++p) t.fetched[p] = DateTime::FromCivil({2024, 3, 15, 14, 20, 10});
  t[OddsPool::Waku] = DateTime();  // no odds: a field below nine
  t[OddsPool::Sanrenpuku] = t[OddsPool::Sanrentan] = DateTime::FromCivil({2024, 3, 15, 14, 5, 30});
  return t;
}

TEST(OddsPoolFile, WritesEveryPoolAndReadsItBackForItsOddsFileOnly) {
  const std::string odds = ";ベルモラ for SPAT4 オッズファイル Version 1.20\r\n[Odds]\r\n";
  const std::string text = OddsPoolFile::Build(SomeTimes(), odds);
  // The full expected text: the empty Waku time appears as "Waku=" with nothing after it.
  EXPECT_EQ(text,
            ";ベルモラ for SPAT4 オッズ取得時刻\r\n[Pools]\r\nOdds=" + OddsPoolFile::Check(odds) +
                "\r\nTan=2024/03/15 14:20:10\r\nWaku=\r\nUmaren=2024/03/15 14:20:10\r\nWide=2024/03/15 14:20:10\r\n"
                "Umatan=2024/03/15 14:20:10\r\nSanrenpuku=2024/03/15 14:05:30\r\nSanrentan=2024/03/15 14:05:30\r\n");
  EXPECT_EQ(OddsPoolFile::Check(odds).size(), 16u);
  const std::optional<OddsPoolTimes> read = OddsPoolFile::Read(text, odds);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, SomeTimes());

  // Not believed beside another odds file, nor when a line is lost or garbled.
  auto without = [&](std::string_view line) { return text::ReplaceAll(text, line, ""); };
  const struct {
    const char* why;
    std::string pools;
    std::string odds;
  } refused[] = {
      {"another odds file", text, odds + "\r\n"},
      {"no check", without("Odds=" + OddsPoolFile::Check(odds) + "\r\n"), odds},
      {"a pool missing", without("Wide=2024/03/15 14:20:10\r\n"), odds},
      {"a time that is no time", text::ReplaceAll(text, "Tan=2024/03/15 14:20:10", "Tan=14時"), odds},
      {"empty", "", odds},
  };
  for (const auto& r : refused) EXPECT_FALSE(OddsPoolFile::Read(r.pools, r.odds)) << r.why;
  // Keys are read without regard to case, as in the program's other files.
  EXPECT_TRUE(OddsPoolFile::Read(text::ReplaceAll(text, "Sanrentan=", "SANRENTAN="), odds));
}

TEST(OddsPools, EachBetTypeFillsItsPool) {
  // Fuku and Wakutan map to no pool, so each shared pool is named by one bet type only: Tan or
  // Wakufuku.
  const std::pair<BetType, std::optional<OddsPool>> cases[] = {
      {BetType::Tan, OddsPool::Tan},
      {BetType::Fuku, std::nullopt},
      {BetType::Wakufuku, OddsPool::Waku},
      {BetType::Wakutan, std::nullopt},
      {BetType::Umaren, OddsPool::Umaren},
      {BetType::Umatan, OddsPool::Umatan},
      {BetType::Wide, OddsPool::Wide},
      {BetType::Sanrenpuku, OddsPool::Sanrenpuku},
      {BetType::Sanrentan, OddsPool::Sanrentan},
  };
  for (const auto& [type, pool] : cases) EXPECT_EQ(PoolOfBetType(type), pool) << static_cast<int>(type);
}

// A pool copied over takes its flags with it and leaves the other pools alone.
TEST(OddsPools, CopyTakesOnePoolWholeAndMarkingOutSparesEmptyValues) {
  RaceOdds from{};
  from.TanFukuWaku.Tansho[0] = 25;
  from.TanFukuWaku.TanshoOK = true;
  from.TanFukuWaku.Wakuren[0][1] = 41;
  from.TanFukuWaku.WakurenOK = true;
  from.Sanrentan.Odds[0][1][2] = 1234;
  from.Sanrentan.OK = true;
  RaceOdds to{};
  to.TanFukuWaku.Tansho[0] = 30;
  to.TanFukuWaku.TanshoOK = true;
  // Copying Waku and Sanrentan must leave the destination's own Tansho value of 30 untouched.
  CopyPool(from, to, OddsPool::Waku);
  CopyPool(from, to, OddsPool::Sanrentan);
  EXPECT_EQ(to.TanFukuWaku.Tansho[0], 30);
  EXPECT_EQ(to.TanFukuWaku.Wakuren[0][1], 41);
  EXPECT_TRUE(to.TanFukuWaku.WakurenOK);
  EXPECT_EQ(to.Sanrentan.Odds[0][1][2], 1234);
  EXPECT_TRUE(PoolHasOdds(to, OddsPool::Sanrentan));
  // The zero-initialised destination has no Sanrenpuku flag, and copying other pools does not set
  // it.
  EXPECT_FALSE(PoolHasOdds(to, OddsPool::Sanrenpuku));

  // Index 1 is horse 2, so these entries have horse 2 first, with no value, and third.
  to.Sanrentan.Odds[1][0][3] = 560;
  to.Sanrentan.Odds[0][1][3] = kNoOdds;
  to.Sanrentan.Odds[0][2][1] = 870;
  MarkHorsesOut(to, OddsPool::Sanrentan, [](int h) { return h == 2; });
  // Marking the Waku pool changes nothing, so the bracket value 41 survives.
  MarkHorsesOut(to, OddsPool::Waku, [](int h) { return h == 2; });
  EXPECT_EQ(to.Sanrentan.Odds[0][1][2], kOddsOut);  // horse 2 second
  EXPECT_EQ(to.Sanrentan.Odds[1][0][3], kOddsOut);  // horse 2 first
  EXPECT_EQ(to.Sanrentan.Odds[0][2][1], kOddsOut);  // horse 2 third
  EXPECT_EQ(to.Sanrentan.Odds[0][1][3], kNoOdds);   // no value stays no value
  EXPECT_EQ(to.TanFukuWaku.Wakuren[0][1], 41);      // a bracket runs on with its other horses
}

}  // namespace
}  // namespace velmora
