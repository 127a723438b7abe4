/*
 * Checks that ReadCheckedOdds agrees with OddsFile::Read on every .ODD file of a generated
 * simulated day. Each text must first pass racefile::CheckOddsText, since the quick reader trusts
 * its fields. Both readers start from cleared tables and the same start time.
 */
#include "history/CheckedOddsReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/AtomicFile.h"
#include "core/RegularFile.h"
#include "core/clsCommon.h"
#include "program/testsupport/SimOddsDay.h"
#include "racefiles/OddsFile.h"
#include "racefiles/RaceFileCheck.h"

namespace velmora::history {
namespace {

// SCOPED_TRACE tags every failure with the file name; OK flags are grouped into arrays so one
// message shows all of them.
void ExpectSame(const RaceOdds& a, const RaceOdds& b, const std::string& file) {
  SCOPED_TRACE(file);
  const auto& x = a.TanFukuWaku;
  const auto& y = b.TanFukuWaku;
  EXPECT_EQ(x.Tansho, y.Tansho);
  EXPECT_EQ(x.Fukusho, y.Fukusho);
  EXPECT_EQ(x.Wakuren, y.Wakuren);
  EXPECT_EQ(x.Wakutan, y.Wakutan);
  EXPECT_EQ((std::array{x.TanshoOK, x.FukushoOK, x.WakurenOK, x.WakutanOK}),
            (std::array{y.TanshoOK, y.FukushoOK, y.WakurenOK, y.WakutanOK}));
  EXPECT_EQ(a.Umaren.Umaren, b.Umaren.Umaren);
  EXPECT_EQ(a.Wide.Lower, b.Wide.Lower);
  EXPECT_EQ(a.Wide.Upper, b.Wide.Upper);
  EXPECT_EQ(a.Umatan.Umatan, b.Umatan.Umatan);
  // The three-horse planes are compared with ==, so a mismatch reports only that they differ, not
  // their contents.
  EXPECT_TRUE(a.Sanrenpuku.Odds == b.Sanrenpuku.Odds);
  EXPECT_TRUE(a.Sanrentan.Odds == b.Sanrentan.Odds);
  EXPECT_EQ((std::array{a.Umaren.OK, a.Wide.OK, a.Umatan.OK, a.Sanrenpuku.OK, a.Sanrentan.OK}),
            (std::array{b.Umaren.OK, b.Wide.OK, b.Umatan.OK, b.Sanrenpuku.OK, b.Sanrentan.OK}));
}

// Every odds file and snapshot of a simulated day with the long-shot race
// (odds above 1000, pairs at the cap, scratched horses) and a pass limited
// to some pools: the quick reader gives what the store's reader gives.
TEST(CheckedOddsReader, ReadsWhatTheOddsFileReaderReads) {
  test::SimOddsDay day;
  test::SimOddsDayOptions o;
  o.longShotRace = true;
  o.races = {1, 2};
  o.snapshots = 2;
  o.mask = 5;
  ASSERT_TRUE(day.Make(o)) << day.Error();
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(day.DataFolder())) {
    if (e.path().extension() != ".ODD") continue;
    const std::string text = clsCommon::LoadFile(e.path(), filelimit::kRaceFile);
    ASSERT_EQ(racefile::CheckOddsText(text), "");
    auto slow = std::make_unique<RaceOdds>();
    auto quick = std::make_unique<RaceOdds>();
    OddsFile::ClearOdds(*slow);
    OddsFile::ClearOdds(*quick);
    // One fixed start time for both readers, so a sentinel Update is replaced the same way in
    // each.
    const DateTime start = DateTime::FromDate(2024, 5, 20).AddMinutes(600);
    DateTime slowStamp, quickStamp;
    std::int32_t tou = -1;
    // The quick reader's "some #ODDS value above 0" must match the full reader's return value.
    EXPECT_EQ(ReadCheckedOdds(text, *quick, start, quickStamp, tou), OddsFile::Read(text, *slow, start, &slowStamp));
    EXPECT_EQ(quickStamp, slowStamp);
    EXPECT_EQ(tou, OddsFile::ReadRaceHead(text)->tou);
    ExpectSame(*quick, *slow, PathToUtf8(e.path().filename()));
    ++files;
  }
  // Guards against the test passing with few or no files actually compared.
  EXPECT_GE(files, 6);
}

}  // namespace
}  // namespace velmora::history
