/*
 * Parses a fixture results page once per test and then checks single changes to the copy against
 * CheckRaceResult. Each case either keeps the page as it was or breaks one rule, and states
 * whether the check should pass.
 */
#include "racefiles/ResultCheck.h"

#include <gtest/gtest.h>

#include "racefiles/SeisekiConverter.h"
#include "racefiles/testsupport/RaceFilesTestSupport.h"

namespace velmora {
namespace {

struct ResultCheckFixture : ::testing::Test, test::RaceFilesEnv {
  RaceResult result;  // 大井5R: a dead heat for first, horse 9 中止
  ResultCheckFixture() {
    SeisekiConverter converter{env};
    // The fixture page has 12 rows, a dead heat for first and horse 9 recorded as 中止.
    EXPECT_TRUE(converter.AnalyseSeisekiPage(test::FixtureText("seiseki_oi05.htm")));
    result = converter.GetRaceResult();
  }
};

TEST_F(ResultCheckFixture, WhatAResultMustHoldTo) {
  struct Case {
    const char* name;
    std::int32_t fieldSize;
    void (*change)(RaceResult&);
    bool ok;
  };
  const Case cases[] = {
      {"as the page was", 12, [](RaceResult&) {}, true},
      {"field size not known", 0, [](RaceResult&) {}, true},
      {"a field smaller than the rows", 11, [](RaceResult&) {}, false},
      {"a full-width digit in a jockey", 12, [](RaceResult& r) { r.Jocky[0] = "１／２"; }, false},
      {"a jockey with a Latin initial", 12, [](RaceResult& r) { r.Jocky[0] = "M.デムーロ"; }, true},
      {"a 馬連 on the same horse twice", 12,
       [](RaceResult& r) { r.Payments.Umaren[0] = {3, 3, 0, 500}; }, false},
      {"a 複勝 on a horse that did not finish", 12,
       [](RaceResult& r) { r.Payments.Fukusho[0] = {9, 0, 0, 200}; }, false},
      {"a bracket 9", 12, [](RaceResult& r) { r.Payments.Wakuren[0] = {1, 9, 0, 700}; }, false},
      {"a payout on a horse without a row", 12,
       [](RaceResult& r) { r.Payments.Tansho[0] = {17, 0, 0, 300}; }, false},
      {"no rows at all", 12, [](RaceResult& r) { r = RaceResult{}; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case works on a fresh copy, so changes never leak from one case into the next.
    RaceResult r = result;
    c.change(r);
    const std::string why = CheckRaceResult(r, c.fieldSize);
    EXPECT_EQ(why.empty(), c.ok) << why;
  }
}

}  // namespace
}  // namespace velmora
