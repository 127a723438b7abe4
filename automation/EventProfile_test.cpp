// Reading VelmoraTimeEvent.txt: the keys, their defaults and what the INI
// rules make of a profile written by hand with mistakes.
#include <gtest/gtest.h>

#include <random>

#include "automation/EventProfile.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

// Each test gets a fresh temporary folder; the log writes through env into it, and the clock fixes
// which day's log file LogText reads.
struct ProfileFixture : ::testing::Test {
  test::TempDir dir;
  ManualClock clock{DateTime::FromCivil({2024, 5, 20, 8, 0, 0})};
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};
  clsLog log{env};
  EventProfile profile;

  // The profile as the user writes it: code page 932, CR LF.
  std::filesystem::path Write(std::string_view utf8) {
    // Line ends become CR LF before the CP932 encoding, so the reader sees the bytes that a
    // profile written by hand has.
    return dir.Write("VelmoraTimeEvent.txt", text::EncodeCp932(text::ReplaceAll(utf8, "\n", "\r\n")));
  }
  std::string LogText() { return text::DecodeCp932(test::TempDir::Read(log.TodayFile())); }
};

TEST_F(ProfileFixture, EveryKeyOfBothKindsWithItsDefault) {
  // Section and key names written in another letter case (timestatic60, TIME, Action) still match.
  ASSERT_TRUE(profile.Load(Write(";comment\n"
                                 "[TimeStatic1]\ntime=10:30\naction=1\nparam=朝の取得\nsound=3\n"
                                 "[timestatic60]\nTIME=23:59:59\nAction=8\n"
                                 "[TimeVariable1]\ntimediff=-10\naction=3\n"
                                 "[TimeVariable60]\ntimediff=15\naction=4\nparam=x\nsound=-2\n"),
                           log));
  const TimeEvent& f1 = profile.Fixed[0];
  EXPECT_EQ(f1.Time, DateTime::FromTime(10, 30));
  EXPECT_EQ(f1.Action, 1);
  EXPECT_EQ(f1.Param, "朝の取得");
  EXPECT_EQ(f1.Sound, 3);
  EXPECT_EQ(profile.Fixed[59].Time, DateTime::FromTime(23, 59, 59));
  EXPECT_EQ(profile.Fixed[59].Action, 8);
  EXPECT_EQ(profile.Floating[0].TimeDiff, -10);
  EXPECT_EQ(profile.Floating[0].Action, 3);
  EXPECT_EQ(profile.Floating[59].TimeDiff, 15);
  // -2 fits in 16 bits, so it is kept; only sound values outside -32768..32767 are replaced.
  EXPECT_EQ(profile.Floating[59].Sound, -2);
  // Absent sections: every default, yet enabled with all races.
  for (const TimeEvent* e : {&profile.Fixed[1], &profile.Floating[30]}) {
    EXPECT_EQ(e->Action, 0);
    EXPECT_TRUE(e->Time.IsEmpty());
    EXPECT_EQ(e->TimeDiff, 0);
    EXPECT_EQ(e->Param, "");
    EXPECT_EQ(e->Sound, 0);
    EXPECT_EQ(e->Enabled, 1);
    EXPECT_EQ(e->RaceMask, kAllRaces);
    EXPECT_FALSE(e->Done);
  }
}

TEST_F(ProfileFixture, AMissingProfileLeavesTheTablesAsTheyWere) {
  // A value set before a failed Load must survive it.
  profile.Fixed[0].Action = 5;
  EXPECT_FALSE(profile.Load(dir / "VelmoraTimeEvent.txt", log));
  // A folder with a file's name is not read as a profile.
  std::filesystem::create_directories(dir / "folder.txt");
  EXPECT_FALSE(profile.Load(dir / "folder.txt", log));
  EXPECT_EQ(profile.Fixed[0].Action, 5);
  // Still 0: no Load has succeeded, so the enabled defaults were never written.
  EXPECT_EQ(profile.Fixed[1].Enabled, 0);
}

TEST_F(ProfileFixture, MistakesReadAsTheIniRulesGive) {
  // Each section holds one mistake; TimeStatic61 lies beyond the 60 slots and is never read.
  ASSERT_TRUE(profile.Load(Write("[TimeStatic1]\ntime=25:00\naction=1\n"
                                 "[TimeStatic2]\ntime=ten thirty\naction=1\n"
                                 "[TimeStatic3]\ntime=-9:00\naction=99\n"
                                 "[TimeStatic4]\ntime=9:00\naction=99999999999\n"
                                 "[TimeStatic5]\ntime=9:00\naction=2x\n"
                                 "[TimeStatic6]\ntime=9:00\naction=first\naction=1\n"
                                 "[TimeStatic6]\ntime=10:00\naction=8\n"
                                 "[TimeStatic07]\ntime=9:00\naction=1\n"
                                 "[TimeStatic61]\ntime=9:00\naction=1\n"
                                 "[TimeVariable1]\ntimediff=40000\naction=3\n"
                                 "[TimeVariable2]\ntimediff=-32768\naction=3\nsound=70000\n"
                                 "[TimeVariable3]\ntimediff=abc\naction=-3\n"),
                           log));
  EXPECT_TRUE(profile.Fixed[0].Time.IsEmpty()) << "25:00 is no time";
  EXPECT_TRUE(profile.Fixed[1].Time.IsEmpty());
  // A negative time is no time either, yet the action of 99 is kept as written.
  EXPECT_TRUE(profile.Fixed[2].Time.IsEmpty());
  EXPECT_EQ(profile.Fixed[2].Action, 99);
  // A number too large for 32 bits reads as the largest int32, 2147483647.
  EXPECT_EQ(profile.Fixed[3].Action, 2147483647);
  // Trailing letters are ignored: 2x reads as 2.
  EXPECT_EQ(profile.Fixed[4].Action, 2);
  // The first of two keys and of two sections of the same name.
  EXPECT_EQ(profile.Fixed[5].Action, 0);
  EXPECT_EQ(profile.Fixed[5].Time, DateTime::FromTime(9, 0));
  EXPECT_EQ(profile.Fixed[6].Action, 0) << "TimeStatic07 is not TimeStatic7";
  EXPECT_EQ(profile.Floating[0].Action, 0) << "a timediff that does not fit leaves the event out";
  // -32768 is the lowest 16-bit value, so it fits and the event stays.
  EXPECT_EQ(profile.Floating[1].TimeDiff, -32768);
  EXPECT_EQ(profile.Floating[1].Action, 3);
  // sound=70000 does not fit and reads 0, while the event itself is kept.
  EXPECT_EQ(profile.Floating[1].Sound, 0);
  // A timediff that is not a number reads 0; the negative action is kept as written.
  EXPECT_EQ(profile.Floating[2].TimeDiff, 0);
  EXPECT_EQ(profile.Floating[2].Action, -3);
  // Both out-of-range values leave a log line naming the section, the key and the value.
  const std::string logText = LogText();
  EXPECT_NE(logText.find("TimeVariable1: timediff=40000"), std::string::npos) << logText;
  EXPECT_NE(logText.find("TimeVariable2: sound=70000"), std::string::npos) << logText;
}

TEST_F(ProfileFixture, BinaryAndOversizedFiles) {
  // The fixed seed gives the same random bytes on each run.
  std::mt19937 rng(7);
  std::string bytes(64 * 1024, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  // A valid section after 64 KiB of random bytes, still well under kMaxBytes, must still be found.
  bytes += "\r\n[TimeStatic2]\r\ntime=9:00\r\naction=1\r\n";
  ASSERT_TRUE(profile.Load(dir.Write("bin.txt", bytes), log));
  EXPECT_EQ(profile.Fixed[1].Action, 1);

  // One byte over kMaxBytes is refused before any parsing.
  std::string huge(EventProfile::kMaxBytes + 1, ' ');
  EXPECT_FALSE(profile.Load(dir.Write("huge.txt", huge), log));
  EXPECT_EQ(profile.Fixed[1].Action, 1) << "the tables stay as they were";
}

TEST_F(ProfileFixture, TheExampleProfile) {
  // VELMORA_EXAMPLES names the folder that holds the example VelmoraTimeEvent.txt.
  ASSERT_TRUE(profile.Load(std::filesystem::path(VELMORA_EXAMPLES) / "VelmoraTimeEvent.txt", log));
  EXPECT_EQ(profile.Fixed[0].Action, 1);
  EXPECT_EQ(profile.Fixed[0].Time, DateTime::FromTime(8, 30));
  EXPECT_EQ(profile.Fixed[1].Action, 8);
  EXPECT_EQ(profile.Fixed[2].Action, 7);
  // The first five floating events in section order; the sixth is expected to be empty.
  const std::int16_t diffs[] = {-40, -30, -10, -3, 15};
  const std::int32_t actions[] = {2, 3, 3, 3, 4};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(profile.Floating[i].TimeDiff, diffs[i]);
    EXPECT_EQ(profile.Floating[i].Action, actions[i]);
  }
  EXPECT_EQ(profile.Floating[5].Action, 0);
}

}  // namespace
}  // namespace velmora
