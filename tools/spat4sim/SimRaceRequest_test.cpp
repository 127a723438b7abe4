// The race page requests, through the site without the network: the forms
// the program sends are answered with their pages, anything else with the
// error page.

#include "tools/spat4sim/SimRaceRequest.h"

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "tools/spat4sim/SimBasicPages.h"
#include "tools/spat4sim/SimOddsMenuPage.h"
#include "tools/spat4sim/SimRacePages.h"
#include "tools/spat4sim/SimResultPage.h"

namespace velmora::spat4sim {
namespace {

const DateTime kDate = DateTime::FromDate(2024, 5, 20);
constexpr const char* kForm = "application/x-www-form-urlencoded";

class SimRaceRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimRacePages::Register(site_);
    cookie_ = std::string(SimSessions::kCookieName) + "=" + site_.Sessions().Open();
    // The day's second meeting opens with sixteen runners; the first meeting's
    // first race has thirteen.
    ASSERT_EQ(site_.Day().Meetings().size(), 2u);
    ASSERT_EQ(site_.Day().Meetings()[1].races[0].FieldSize(), 16);
    ASSERT_EQ(site_.Day().Meetings()[0].races[0].FieldSize(), 13);
  }

  std::string Get(const std::string& query) { return site_.Handle({"GET", "/keiba/pc", query, "", cookie_, ""}).html; }
  std::string Post(const std::string& query, const std::string& body, const std::string& type = kForm) {
    return site_.Handle({"POST", "/keiba/pc", query, body, cookie_, type}).html;
  }
  static bool IsError(const std::string& page) { return page.find(SimBasicPages::kError) != std::string::npos; }
  std::string FollowUp(int kind) const {
    return "HANDLERR=WP110S&PLACEIDR=2&RACER=" + rr_ + "&KINDINFOR=" + std::to_string(kind);
  }
  static std::string FirstHorse(int h) {
    return "UMANUM=" + std::to_string(h) + "&sanrenLink" + std::to_string(h - 1) + "-1=" + std::to_string(h) +
           "&sanrenLink" + std::to_string(h - 1) + "-2=";
  }

  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>(kDate.AddMinutes(9 * 60));
  SimSite site_{SimDay::Generate(6, kDate), clock_};
  std::string cookie_;
  const int race_ = 1;
  const std::string rr_ = "01";
};

TEST_F(SimRaceRequestTest, TheProgramsRequestsGetTheirPages) {
  EXPECT_NE(Get("HANDLERR=WP103S&PLACEIDR=2&RACER=" + rr_).find("川崎 第1競走"), std::string::npos);
  EXPECT_NE(Get("HANDLERR=WP103S&PLACEIDR=1&RACER=" + rr_).find("浦和 第1競走"), std::string::npos);
  EXPECT_NE(Get("HANDLERR=WP105S&PLACEIDR=2&RACER=" + rr_).find(SimResultPage::kNotFinal), std::string::npos);
  EXPECT_NE(Get("HANDLERR=WP109S&PLACEIDR=2&RACER=" + rr_).find("SHIKILINK"), std::string::npos);
  for (int kind : SimOddsMenuPage::kKinds) {
    std::string page = Post("", SimOddsMenuPage::RequestBody(2, race_, kind));
    EXPECT_FALSE(IsError(page)) << kind;
    EXPECT_NE(page.find(std::string(SimOddsMenuPage::KindName(kind)) + "オッズ"), std::string::npos) << kind;
  }
  for (int kind : {8, 9}) {
    for (int h : {1, 2, 9, 16}) {
      std::string page = Post(FollowUp(kind), FirstHorse(h));
      EXPECT_FALSE(IsError(page)) << kind << " " << h;
      EXPECT_NE(page.find("1頭目：" + std::to_string(h) + "番"), std::string::npos) << kind << " " << h;
    }
  }
  // The meeting page's race-card buttons.
  EXPECT_FALSE(IsError(Post("", "HANDLERR=WP103S&PLACEIDR=2&RACER" + rr_ + "=%8Fo%94n%95%5C")));
  // After the final the results page shows the payouts.
  clock_->Set(site_.Day().Meetings()[1].Race(race_)->postTime.AddMinutes(SimDay::kMinutesToFinal));
  EXPECT_NE(Get("HANDLERR=WP105S&PLACEIDR=2&RACER=" + rr_).find("払　戻　金"), std::string::npos);
}

TEST_F(SimRaceRequestTest, MalformedRequestsGetTheErrorPage) {
  const std::string body = SimOddsMenuPage::RequestBody(2, race_, 5);
  const std::string query = "HANDLERR=WP103S&PLACEIDR=2&RACER=" + rr_;
  auto replaced = [](std::string s, const std::string& from, const std::string& to) {
    return s.replace(s.find(from), from.size(), to);
  };
  const std::vector<std::string> gets = {
      query + "&X=1",                             // an extra field
      "PLACEIDR=2&HANDLERR=WP103S&RACER=" + rr_,  // reordered
      replaced(query, "RACER=01", "RACER=1"),
      replaced(query, "RACER=01", "RACER=12"),  // the meeting has eleven races
      replaced(query, "RACER=01", "RACER=00"),
      replaced(query, "PLACEIDR=2", "PLACEIDR=3"),  // two meetings
      replaced(query, "PLACEIDR=2", "PLACEIDR=02"),
      "HANDLERR=WP109S&PLACEIDR=2",
  };
  for (const auto& q : gets) EXPECT_TRUE(IsError(Get(q))) << q;
  EXPECT_TRUE(IsError(Post(query, "")));  // a race card by POST with the query

  const std::vector<std::pair<std::string, std::string>> posts = {
      {"", replaced(body, "KINDINFOR=5", "KINDINFOR=2")},  // 複勝 has no page of its own
      {"", replaced(replaced(body, "KINDINFOR=5", "KINDINFOR=4"), "SHIKILINK=5", "SHIKILINK=4")},
      {"", replaced(body, "SHIKILINK=5", "SHIKILINK=6")},  // kind and link disagree
      {"", replaced(body, "&PLACE=2", "&PLACE=1")},
      {"", replaced(body, "&RACE=01", "&RACE=02")},
      {"", body + "&UMANUM=2"},
      {FollowUp(8), FirstHorse(17)},  // no 17th horse
      {FollowUp(8), FirstHorse(0)},
      {FollowUp(9), replaced(FirstHorse(3), "sanrenLink2-1=3", "sanrenLink2-1=4")},
      {FollowUp(9), replaced(FirstHorse(3), "sanrenLink2-2=", "sanrenLink2-2=3")},
      {FollowUp(9), replaced(FirstHorse(3), "UMANUM=3", "UMANUM=03")},
      {FollowUp(5), FirstHorse(2)},  // 馬連 has one page only
      {FollowUp(8) + "&PLACE=2", FirstHorse(2)},
      {"HANDLERR=WP110S&PLACEIDR=2&KINDINFOR=8", FirstHorse(2)},
      {replaced(FollowUp(8), "PLACEIDR=2", "PLACEIDR=1"), FirstHorse(16)},  // thirteen runners there
  };
  for (const auto& [q, b] : posts) EXPECT_TRUE(IsError(Post(q, b))) << q << " | " << b;
  EXPECT_TRUE(IsError(Post("", body, "text/plain")));
  EXPECT_TRUE(IsError(Get(body)));  // an odds page by GET

  // Without the session the framework answers before the pages.
  EXPECT_TRUE(IsError(site_.Handle({"POST", "/keiba/pc", "", body, "", kForm}).html));
}

}  // namespace
}  // namespace velmora::spat4sim
