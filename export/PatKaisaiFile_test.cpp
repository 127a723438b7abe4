/*
 * Tests RaceStatus with scratches, small fields, fields too large for the bracket tables and races
 * with no field. A ten-race record is checked for its length and field offsets in both layouts.
 */
#include "export/PatKaisaiFile.h"

#include <gtest/gtest.h>

#include "export/PatFormat.h"

namespace velmora {
namespace {

// Only races 1 to `races` get field size `tou`; the other slots keep what KaisaiRecord starts them
// at.
KaisaiRecord Meeting(std::int32_t races, std::int16_t tou) {
  KaisaiRecord m;
  m.Date = DateTime::FromDate(2007, 3, 13);
  m.Course = 61;
  m.Kai = 10;
  m.Nichi = 3;
  m.RaceNo = races;
  for (int r = 1; r <= races; ++r) m.Tou[KaisaiRecord::Slot(r)] = tou;
  return m;
}

TEST(PatKaisaiFileTest, RaceStatus) {
  KaisaiRecord m = Meeting(12, 9);
  m.Scratch[KaisaiRecord::Slot(1)] = "000000001";  // horse 9 shares bracket 8 with horse 8
  EXPECT_EQ(PatKaisaiFile::RaceStatus(m, 1),
            "777777771000000000"
            "77777775"
            "77777775");
  m.Tou[KaisaiRecord::Slot(2)] = 11;
  // With 11 runners, horses 10 and 11 are scratched and both are in bracket 8, so none of its
  // horses run and it shows '1'.
  m.Scratch[KaisaiRecord::Slot(2)] = "00000000011";  // both horses of bracket 8
  EXPECT_EQ(PatKaisaiFile::RaceStatus(m, 2),
            "777777777110000000"
            "77777771"
            "77777771");
  m.Tou[KaisaiRecord::Slot(3)] = 5;
  // Five runners fill brackets 1 to 5 with one horse each and leave brackets 6 to 8 empty ('0').
  EXPECT_EQ(PatKaisaiFile::RaceStatus(m, 3),
            "777770000000000000"
            "77777000"
            "77777000");
  // More runners than the bracket tables know: no bracket is counted.
  m.Tou[KaisaiRecord::Slot(4)] = 19;
  EXPECT_EQ(PatKaisaiFile::RaceStatus(m, 4), std::string(18, '7') + std::string(16, '0'));
  EXPECT_EQ(PatKaisaiFile::RaceStatus(m, 13), std::string(34, '0'));
}

TEST(PatKaisaiFileTest, TenRaceMeeting) {
  const KaisaiRecord m = Meeting(10, 12);
  // `codes` is the sale-code section: 12×2 + 4 = 28 in PAT98 and 12×3 + 6 = 42 in PAT V50.
  for (auto [format, size, codes] : {std::tuple{kPat98, 651u, 28}, std::tuple{kPatV50, 665u, 42}}) {
    PatKaisaiFile file(format, false);
    const std::string record = file.Record(m, 1);
    ASSERT_EQ(record.size(), size);
    // Offset 56 comes after the date (8), "0000900000" (10), the four zero fields (6 + 3×8) and
    // "00000000" (8).
    EXPECT_EQ(record.substr(56, 13), "2061200710037");  // index + 1, "0", course, year, meeting, day, "7"
    // Races 11 and 12 are coded from their field size of 0.
    const std::string last = format == kPat98 ? "01010000" : "001001000000";
    EXPECT_EQ(record.substr(69 + static_cast<std::size_t>(codes) - last.size(), last.size()), last);
    const std::size_t status = 69 + static_cast<std::size_t>(codes);
    // Races 11 to 14 have field size 0, so their four statuses are all zeros.
    EXPECT_EQ(record.substr(status + 10 * 34, 4 * 34), std::string(4 * 34, '0'));
    // 476 = 14×34 skips every status. The 14 race flags follow, then "10".
    EXPECT_EQ(record.substr(status + 476, 16), "1111111111000010");
    EXPECT_EQ(file.FileText(m, 1).substr(size), "A\r");
  }
}

}  // namespace
}  // namespace velmora
