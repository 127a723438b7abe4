/*
 * Checks mark stripping and allowances, the weight-carried forms, and the body-weight slots
 * together with which changes are noted.
 */
#include "export/PatRaceformFile.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PatRaceformFileTest, JockeyMarksGiveTheAllowance) {
  struct Case {
    std::string jockey, name;
    std::int32_t allowance;
  };
  const Case cases[] = {
      {"的場文男", "的場文男", 0},
      {"☆張田京", "張田京", 10},
      {"△御神本訓史", "御神本訓史", 20},
      {"▲今野忠成", "今野忠成", 30},
      {" ▲今野忠成 ", "今野忠成", 30},
      {"", "", 0},
      // ☆ is looked for first, wherever it stands; the first character goes.
      {"▲☆森泰斗", "☆森泰斗", 10},
  };
  for (const Case& c : cases) {
    std::int32_t allowance = -1;
    EXPECT_EQ(PatRaceformFile::JockeyName(c.jockey, allowance), c.name) << c.jockey;
    EXPECT_EQ(allowance, c.allowance) << c.jockey;
  }
}

TEST(PatRaceformFileTest, WeightCarried) {
  EXPECT_EQ(PatRaceformFile::WeightCarried(540), "５４");
  EXPECT_EQ(PatRaceformFile::WeightCarried(550), "５５");
  EXPECT_EQ(PatRaceformFile::WeightCarried(545), "54.5");
  EXPECT_EQ(PatRaceformFile::WeightCarried(0), "　　");
}

TEST(PatRaceformFileTest, BodyWeightEntries) {
  RaceInfo info;
  // Five horses of 480 kg: a first weighing, a loss, no change, a gain, and a change too wide for
  // two bytes.
  const std::int32_t change[] = {1000, -12, 0, 8, 120};
  for (int h = 1; h <= 5; ++h) {
    info.Horse.Name[static_cast<std::size_t>(h - 1)] = "ﾊﾙ";
    info.Horse.Weight1[static_cast<std::size_t>(h - 1)] = 480;
    info.Horse.Weight2[static_cast<std::size_t>(h - 1)] = change[h - 1];
  }
  PatRaceformFile file(false);
  const std::string body = file.BodyWeightBody(info);
  // Horse 1 shows "00" with sign "1" for the first weighing; horse 5's 120 comes out as "20".
  EXPECT_EQ(body.substr(0, 50),
            " 1148000"
            "1 "
            " 21480122 "
            " 31480 03 "
            " 41480 81 "
            " 51480201 ");
  // The 13 unnamed horses add 10 spaces each; 18 slots plus "<" make 181.
  EXPECT_EQ(body.size(), 181u);
  // A first weighing is expected; a change of 120 kg is not, and is noted.
  ASSERT_EQ(file.Notes().size(), 1u);
  EXPECT_NE(file.Notes()[0].find("120"), std::string::npos);
}

}  // namespace
}  // namespace velmora
