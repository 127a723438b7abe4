/*
 * Checks base names and file names against worked examples, with and without the JRA-style codes.
 * Each case drives RaceBaseName and SeisekiBaseName from the same course, meeting number and day.
 */
#include "export/PatFileNames.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PatFileNamesTest, RaceAndResultsBaseNames) {
  struct Case {
    std::int32_t course;
    std::int16_t kai, nichi;
    std::int32_t race;
    bool jra;
    std::string race_base, results_base;
  };
  // Tracing the first results name: "3D" (61) + "7" (2007 % 10) + "A" (meeting 10) + "3" + "B"
  // (race 11) = "3D7A3B". The JRA rows fix what ToJraCourse and ToJraKaisai return for these
  // inputs.
  const Case cases[] = {
      {61, 10, 3, 11, false, "3D3B", "3D7A3B"},
      {61, 10, 3, 11, true, "53B", "5753B"},
      {57, 7, 2, 3, true, "623", "67223"},
      {56, 1, 1, 12, false, "381C", "38711C"},
      // A course below 16 is padded to two hexadecimal digits in the results name.
      {5, 1, 12, 9, false, "5129", "0571129"},
  };
  for (const Case& c : cases) {
    KaisaiRecord m;
    m.Course = c.course;
    m.Kai = c.kai;
    m.Nichi = c.nichi;
    RaceResult r;
    // The date supplies the year digit 7 in every results name.
    r.Date = DateTime::FromDate(2007, 3, 13);
    r.Course = c.course;
    r.Kai = c.kai;
    r.Nichi = c.nichi;
    EXPECT_EQ(PatFileNames::RaceBaseName(m, c.race, c.jra), c.race_base);
    EXPECT_EQ(PatFileNames::SeisekiBaseName(r, c.race, c.jra), c.results_base);
  }
}

TEST(PatFileNamesTest, FileNames) {
  EXPECT_EQ(PatFileNames::FileName(PatFileNames::kTanFukuWaku, "3D3B"), "Zo-3D3B.jra");
  EXPECT_EQ(PatFileNames::FileName(PatFileNames::kBodyWeight, "53B"), "UT-53B.jra");
  EXPECT_EQ(PatFileNames::MeetingFileName(0), "Uy-A.jra");
  EXPECT_EQ(PatFileNames::MeetingFileName(5), "Uy-F.jra");
}

}  // namespace
}  // namespace velmora
