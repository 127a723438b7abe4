#include "racefiles/RaceFileCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/Text.h"
#include "core/testsupport/FileDamages.h"
#include "racefiles/OddsFile.h"
#include "racefiles/RaceformFile.h"
#include "racefiles/SeisekiFile.h"
#include "racefiles/testsupport/RaceFilesTestSupport.h"

namespace velmora {
namespace {

const DateTime kNow = DateTime::FromCivil({2010, 3, 13, 12, 0, 0});

// A file kind: its checker, and the figures its reader takes from a text
// (written back through the writer, so that two readings compare as text).
struct Kind {
  const char* fixture;
  std::function<std::string(std::string_view)> check;
  std::function<std::string(std::string_view)> figures;
};

// The figures of a text as the writer writes them: the lines of free text
// (names, margins, laps) left out, since a garbled character there keeps the
// form of the file.
std::string Figures(const std::string& written) {
  static const char* kTexts[] = {
      "Name=", "Joken=", "Sex=", "Jockey=", "Jocky=", "Trainer=", "Cyakusa=", "Time=", "Position=", "Lap=", "Corner"};
  std::string out;
  for (std::string_view line : text::SplitLines(written)) {
    const bool free =
        std::any_of(std::begin(kTexts), std::end(kTexts), [&](const char* k) { return line.rfind(k, 0) == 0; });
    if (!free) out += std::string(line) + "\n";
  }
  return out;
}

std::string RaceformFigures(std::string_view text) {
  RaceInfo info;
  DateTime stamp;
  std::string error;
  RaceformFile::Read(text, test::OiMeeting(), 10, info, stamp, error);
  return Figures(RaceformFile::Build(info, kNow)) + stamp.Format("yyyy/mm/dd hh:nn");
}

std::string OddsFigures(std::string_view text) {
  auto odds = std::make_unique<RaceOdds>();
  OddsFile::ClearOdds(*odds);
  DateTime stamp;
  OddsFile::Read(text, *odds, {}, &stamp);
  return Figures(OddsFile::Build(test::OiMeeting(), 5, *odds, kNow)) + stamp.Format("yyyy/mm/dd hh:nn");
}

std::string SeisekiFigures(std::string_view text) {
  RaceResult result;
  DateTime stamp;
  std::string error, out;
  SeisekiFile::Read(text, result, stamp, error);
  SeisekiFile::Build(result, result.Tou, kNow, out, error);
  return Figures(out) + std::to_string(result.Pay) + stamp.Format("yyyy/mm/dd hh:nn");
}

const Kind kKinds[] = {
    {"raceform_oi10.RF", racefile::CheckRaceformText, RaceformFigures},
    {"race4/expected_大井05Rオッズ.ODD", racefile::CheckOddsText, OddsFigures},
    {"seiseki_oi05.SEI", racefile::CheckSeisekiText, SeisekiFigures},
};

using test::Damage;
using test::JoinCrLf;
using test::kDamages;
using test::SplitCrLf;

TEST(RaceFileCheck, WhatTheWritersWriteIsIntact) {
  for (const Kind& kind : kKinds) EXPECT_EQ(kind.check(test::FixtureText(kind.fixture)), "") << kind.fixture;
}

// Every damage the check lets through leaves every figure as it was; a
// damage it finds is named with its line.
TEST(RaceFileCheck, EveryDamageThatChangesAFigureIsFound) {
  for (const Kind& kind : kKinds) {
    const std::string bytes = test::Fixture(kind.fixture);
    const std::string intact = kind.figures(text::DecodeCp932(bytes));
    const std::size_t lineCount = SplitCrLf(bytes).size();
    int found = 0;
    for (const auto& [name, damage] : kDamages) {
      for (std::size_t k = 0; k<lineCount; k += lineCount> 200 ? 7 : 1) {
        std::vector<std::string> lines = SplitCrLf(bytes);
        if (!damage(lines, k)) continue;
        const std::string text = text::DecodeCp932(JoinCrLf(lines));
        const std::string problem = kind.check(text);
        if (problem.empty()) {
          EXPECT_TRUE(kind.figures(text) == intact) << kind.fixture << " " << name << " at line " << k + 1;
        } else {
          EXPECT_EQ(problem.rfind("行 ", 0), 0u) << problem;
          ++found;
        }
      }
    }
    EXPECT_GT(found, 0) << kind.fixture;
  }
}

}  // namespace
}  // namespace velmora
