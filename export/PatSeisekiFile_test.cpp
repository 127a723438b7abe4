#include "export/PatSeisekiFile.h"

#include <gtest/gtest.h>

#include "core/Text.h"
#include "export/PatFormat.h"

namespace velmora {
namespace {

TEST(PatSeisekiFileTest, MarginsAsTheReadersExpectThem) {
  const std::pair<std::string, std::string> cases[] = {
      {"1 1/2馬身", "1.1/2"}, {"１　１／２馬身", "1.1/2"}, {"3/4馬身", "3/4"}, {"2馬身", "2"}, {"大差", "ﾀｲｻ"},
      {"同着", "ﾄﾞｳﾁｬｸ"},     {"降着", "ｺｳﾁｬｸ"},           {"クビ", "ｸﾋﾞ"},    {"", ""},
  };
  for (const auto& [margin, shown] : cases) EXPECT_EQ(PatSeisekiFile::Margin(margin), shown) << margin;
}

struct Race {
  KaisaiRecord meeting;
  RaceResult result;
  static constexpr std::int32_t kRace = 4;

  Race(std::vector<std::int32_t> places, std::string scratch = "") {
    const auto n = static_cast<std::int16_t>(places.size());
    meeting.Tou[KaisaiRecord::Slot(kRace)] = n;
    meeting.Scratch[KaisaiRecord::Slot(kRace)] = std::move(scratch);
    result.Tou = n;
    for (std::size_t i = 0; i < places.size(); ++i) result.Cyaku[i] = places[i];
  }
  std::vector<std::int32_t> Order() const { return PatSeisekiFile::FinishingOrder(meeting, kRace, result); }
};

TEST(PatSeisekiFileTest, FinishingOrder) {
  // Horses 7 and 3 dead-heat for second: the lower number comes first.
  // (The sort alone leaves 7 before 3.)
  EXPECT_EQ(Race({5, 3, 2, 4, 6, 8, 2, 1}).Order(), (std::vector<std::int32_t>{8, 3, 7, 2, 4, 1, 5, 6}));
  // Horses without a place (scratched, pulled up) and horses marked scratched
  // go last; without a dead heat they are the first run of equal keys.
  EXPECT_EQ(Race({2, -1, 1, 3, -3, 4}).Order(), (std::vector<std::int32_t>{3, 1, 4, 6, 2, 5}));
  EXPECT_EQ(Race({2, 3, 1}, "010").Order(), (std::vector<std::int32_t>{3, 1, 2}));
  EXPECT_TRUE(Race({}).Order().empty());
}

TEST(PatSeisekiFileTest, OnlyTheFirstRunOfEqualPlacesIsPutInHorseOrder) {
  // The sort leaves the dead heat as 6, 4 and the horses without a place as
  // 5, 2; only the first run is reordered.
  EXPECT_EQ(Race({1, -1, 3, 2, -3, 2}).Order(), (std::vector<std::int32_t>{1, 4, 6, 3, 5, 2}));
}

TEST(PatSeisekiFileTest, SalesCodesByFieldSize) {
  const PatSeisekiFile pat98(kPat98, false), v50(kPatV50, false);
  const std::tuple<std::int32_t, std::string, std::string> cases[] = {
      {0, "10000", "1000000"}, {2, "10000", "1000000"}, {3, "10100", "1010010"}, {4, "10100", "1010011"},
      {5, "11100", "1110011"}, {8, "11100", "1110011"}, {9, "11111", "1111111"}, {16, "11111", "1111111"},
  };
  for (const auto& [tou, a, b] : cases) {
    EXPECT_EQ(pat98.SalesCode(tou), a) << tou;
    EXPECT_EQ(v50.SalesCode(tou), b) << tou;
  }
}

TEST(PatSeisekiFileTest, FiveRunnersFillFiveSlots) {
  Race race({3, 1, 5, 2, 4});
  for (std::size_t e = 0; e < 5; ++e) race.result.HorseName[e] = "ﾊﾙ";
  PatSeisekiFile file(kPat98, false);
  const std::string body = text::EncodeCp932(file.Body(race.meeting, Race::kRace, race.result));
  EXPECT_EQ(body.size(), 280u + 5 + 298 + 17 + 1 + 19 + 1);
  EXPECT_EQ(body.substr(0, 4), "1  2");
  EXPECT_EQ(body.substr(4 * 40, 4), "5  3");
  EXPECT_EQ(body.substr(5 * 40, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace velmora
