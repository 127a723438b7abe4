/*
 * Tests for RaceformFile, run through a helper that seeds the stamp before reading. They cover how
 * Read takes keys, applies meeting post times and stops at malformed lines, and how Build flattens
 * text values and writes the scratch list and creation line.
 */
#include "racefiles/RaceformFile.h"

#include <gtest/gtest.h>

#include "racefiles/testsupport/RaceFilesTestSupport.h"

namespace velmora {
namespace {

// Collects every output of one RaceformFile::Read call so that each test can check them together.
struct ReadResult {
  bool ok;
  RaceInfo info;
  DateTime stamp;
  std::string error;
};

ReadResult ReadText(std::string_view text, int race = 10) {
  ReadResult r{};
  // The seed lets a test tell a stamp the file set apart from one it left alone.
  r.stamp = DateTime(1.5);  // an older stamp stays unless the file has one
  // The default race 10 is the race whose post time the meeting record supplies when the file
  // gives 00:00.
  r.ok = RaceformFile::Read(text, test::OiMeeting(), race, r.info, r.stamp, r.error);
  return r;
}

TEST(RaceformFileRead, KeysAndTheirRules) {
  // Key names are matched regardless of case ("date"), the misspelt "Truck" is ignored as an
  // unknown key, and the Sex line before any Uma shows where horse keys go before the first horse
  // number.
  const ReadResult r = ReadText(
      ";comment line\r\n"
      "[RaceInfo]\r\n"
      "date=2010/03/13\r\n"
      "Course=61\r\n"
      "RaceNo=10\r\n"
      "Tou=3\r\n"
      "Kaisai=1303\r\n"
      "Name=Spring cup ; trailing comment\r\n"
      "Truck=ダ\r\n"
      "Distance=1600\r\n"
      "StartTime=00:00\r\n"
      "Weather=1\r\n"
      "Scratch=01\r\n"
      "[HorseInfo]\r\n"
      "Sex=before uma\r\n"
      "Uma=02\r\n"
      "Name=\"abc\"\r\n"
      "Hande=540\r\n"
      "Weight2=初\r\n"
      "Uma=03\r\n"
      "Weight2=+4\r\n"
      "Weight2=?\r\n");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.info.Date, DateTime::FromDate(2010, 3, 13));
  EXPECT_EQ(r.info.Course, 61);
  EXPECT_EQ(r.info.Tou, 3);
  // Kaisai=1303 splits into Kai 13 and Nichi 3.
  EXPECT_EQ(r.info.Kai, 13);
  EXPECT_EQ(r.info.Nichi, 3);
  EXPECT_EQ(r.info.Name, "SPRING CUP");  // upper-cased, comment stripped
  EXPECT_EQ(r.info.Track, "ダ");
  EXPECT_EQ(r.info.Distance, 1600);
  EXPECT_EQ(r.info.Weather, 1);
  // 00:00 takes the post time from the meeting record.
  EXPECT_EQ(r.info.StartTime, DateTime::FromCivil({2010, 3, 13, 20, 10, 0}));
  // The file has no Update key, so the seeded stamp is unchanged.
  EXPECT_EQ(r.stamp, DateTime(1.5));
  EXPECT_EQ(r.info.Horse.Sex[0], "BEFORE UMA");  // horse keys before Uma go to horse 1
  EXPECT_EQ(r.info.Horse.Name[1], "ABC");
  EXPECT_EQ(r.info.Horse.Hande[1], 540);
  EXPECT_EQ(r.info.Horse.Weight2[1], kFirstWeighing);
  // Horse 3 took +4 first; the later "?" could not be read and left that value.
  EXPECT_EQ(r.info.Horse.Weight2[2], 4);  // an unreadable value leaves it
}

TEST(RaceformFileRead, StartTimeOnTheFileDate) {
  // No Uma line, so Read returns false even though Date, StartTime and Update were taken.
  const ReadResult r = ReadText("Date=2010/03/14\r\nStartTime=16:45\r\nUpdate=2010/03/13 19:45\r\n");
  EXPECT_FALSE(r.ok);  // no horse
  EXPECT_EQ(r.info.StartTime, DateTime::FromCivil({2010, 3, 14, 16, 45, 0}));
  EXPECT_EQ(r.stamp, DateTime::FromCivil({2010, 3, 13, 19, 45, 0}));
}

// A malformed line stops the read; what came before it stays.
TEST(RaceformFileRead, MalformedLineStopsTheRead) {
  const struct {
    const char* text;
    bool ok;
    const char* where;
  } cases[] = {
      {"[HorseInfo]\r\nUma=01\r\nName=before\r\nUma=19\r\nName=after\r\n", true, "4行目"},
      {"[HorseInfo]\r\nUma=01\r\nName=before\r\nUma=00\r\nName=after\r\n", true, "4行目"},
      {"[HorseInfo]\r\nUma=01\r\nName=before\r\nHande=abc\r\nName=after\r\n", true, "4行目"},
      {"[HorseInfo]\r\nUma=01\r\nName=before\r\nHande=\r\nName=after\r\n", true, "4行目"},
      {"Name=before\r\nTou=19\r\nName=after\r\n", false, "2行目"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ReadResult r = ReadText(c.text);
    EXPECT_EQ(r.ok, c.ok);
    // rfind with position 0 checks that the error text begins with the expected line prefix.
    EXPECT_EQ(r.error.rfind(c.where, 0), 0u) << r.error;
    EXPECT_EQ((c.ok ? r.info.Horse.Name[0] : r.info.Name), "BEFORE");
    // Tou is 0 in every case: the first four cases have no Tou line, and the last rejects Tou=19.
    EXPECT_EQ(r.info.Tou, 0);  // a malformed value is not taken
  }
}

TEST(RaceformFileBuild, OneLinePerValue) {
  RaceInfo info;
  info.Tou = 2;
  // Line breaks and tabs in text values are removed, and full-width katakana is written
  // half-width, so that every value stays on one line.
  info.Name = "ア\r\nイ";
  info.Horse.Name[0] = "ホース\nワン";
  info.Horse.Jockey[1] = "騎手\t二";
  // Index 1 is horse 2, so the scratch list is "02".
  info.Horse.Scratch[1] = 1;
  const std::string text = RaceformFile::Build(info, DateTime::FromCivil({2010, 3, 13, 9, 5, 0}));
  EXPECT_NE(text.find("\r\nName=ｱｲ\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nName=ﾎｰｽﾜﾝ\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nJockey=騎手二\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nScratch=02\r\n"), std::string::npos);
  EXPECT_NE(text.find(";作成日:2010/03/13  09:05\r\n"), std::string::npos);
  info.Horse.Scratch[1] = 0;
  EXPECT_EQ(RaceformFile::MakeScratchList(info), "00");
}

}  // namespace
}  // namespace velmora
