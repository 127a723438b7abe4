// The site's request checks without the network: the login form, fault
// rules and the command line.

#include <gtest/gtest.h>

#include <ctime>

#include "core/Clock.h"
#include "core/testsupport/ScopedZone.h"
#include "tools/spat4sim/SimCommandLine.h"
#include "tools/spat4sim/SimFaults.h"
#include "tools/spat4sim/SimForm.h"
#include "tools/spat4sim/SimLogin.h"
#include "tools/spat4sim/SimRequestLog.h"

namespace velmora::spat4sim {
namespace {

// The login form around the two credential fields; each Malformed case below changes one detail of
// this text.
const std::string kHead = "HANDLERR=WP001S&LOGINR=TRUE&BEFOREHANDLERR=WP001&K_LOGIN_INFO=null&LOGIN_KIND=&NUM6FLG=";
const std::string kTail = "&B1.x=41&B1.Y=24&B1=%83%8D%83O%83C%83%93";

std::string LoginBody(const std::string& member, const std::string& birth) {
  return kHead + "&MEMBERNUMR=" + member + "&MEMBERIDR=" + birth + kTail;
}

TEST(SimLogin, AcceptsOnlyTheExactFormOfTheConfiguredMember) {
  // Only bodies differing in these two values give WrongCredentials; any change to padding, date
  // shape, field order, extra fields, name case or escape case gives Malformed.
  SimCredentials who{"00012345", "19700101"};
  struct Case {
    std::string body;
    LoginCheck expected;
  } cases[] = {
      {LoginBody("00012345", "19700101"), LoginCheck::Accepted},
      {LoginBody("00012346", "19700101"), LoginCheck::WrongCredentials},
      {LoginBody("00012345", "19700102"), LoginCheck::WrongCredentials},
      {LoginBody("12345", "19700101"), LoginCheck::Malformed},     // not padded to eight digits
      {LoginBody("00012345", "1970/1/1"), LoginCheck::Malformed},  // not yyyymmdd
      {"LOGINR=TRUE&HANDLERR=WP001S&BEFOREHANDLERR=WP001&K_LOGIN_INFO=null&LOGIN_KIND=&NUM6FLG=&MEMBERNUMR="
       "00012345&MEMBERIDR=19700101" +
           kTail,
       LoginCheck::Malformed},  // reordered
      {kHead + "&MEMBERIDR=19700101&MEMBERNUMR=00012345" + kTail, LoginCheck::Malformed},
      {LoginBody("00012345", "19700101") + "&PIN=1234", LoginCheck::Malformed},
      {kHead + "&MEMBERNUMR=00012345&MEMBERIDR=19700101&B1.X=41&B1.Y=24&B1=%83%8D%83O%83C%83%93",
       LoginCheck::Malformed},  // B1.x, not B1.X
      {kHead + "&MEMBERNUMR=00012345&MEMBERIDR=19700101&B1.x=41&B1.Y=24&B1=%83%8d%83O%83C%83%93",
       LoginCheck::Malformed},  // the button text exactly as encoded
      {"", LoginCheck::Malformed},
  };
  // The body is printed with a failure so the broken case can be identified.
  for (const auto& c : cases) EXPECT_EQ(CheckLoginForm(c.body, who), c.expected) << c.body;
}

TEST(SimForm, KeepsOrderAndRawValuesAndDecodesOnRequest) {
  // Five fields: the duplicate A and the valueless B and C are all kept as separate entries in
  // order.
  SimForm f = SimForm::Parse("A=1&B=&C&B1=%83%8D+x&A=2");
  ASSERT_EQ(f.Fields().size(), 5u);
  EXPECT_EQ(f.Fields()[2].name, "C");
  // RawValue keeps the escapes and '+' as sent, while Value turns %XX into bytes and '+' into a
  // space.
  EXPECT_EQ(f.RawValue("B1"), "%83%8D+x");
  EXPECT_EQ(f.Value("B1"), "\x83\x8D x");
  // With A present twice, Value gives the first occurrence.
  EXPECT_EQ(f.Value("A"), "1");
  // An incomplete escape is left as it is rather than rejected.
  EXPECT_EQ(SimForm::Decode("%4"), "%4");
}

TEST(SimFaults, ParsesRulesAndFiresThemAsTold) {
  EXPECT_FALSE(FaultRule::Parse("explode"));
  EXPECT_FALSE(FaultRule::Parse("delay"));  // a delay needs its ms
  EXPECT_FALSE(FaultRule::Parse("error,n=0"));
  EXPECT_FALSE(FaultRule::Parse("error,colour=red"));
  EXPECT_FALSE(FaultRule::Parse("redirect"));  // a redirect needs its address
  EXPECT_FALSE(FaultRule::Parse("redirect,to=http://x/,status=200"));
  // Options after the kind are read by name, so their order does not matter.
  auto moved = FaultRule::Parse("redirect,status=307,to=http://127.0.0.1:9/keiba/pc,handler=WP001S");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->redirectStatus, 307);
  EXPECT_EQ(moved->redirectTo, "http://127.0.0.1:9/keiba/pc");
  // A redirect without a status uses 302.
  EXPECT_EQ(FaultRule::Parse("redirect,to=/x")->redirectStatus, 302);
  EXPECT_EQ(FaultRule::Parse("trickle")->delayMs, 1000);  // a byte a second unless said
  EXPECT_EQ(FaultRule::Parse("trickle,ms=50")->delayMs, 50);
  auto rule = FaultRule::Parse("drop,handler=WP110S,times=2");
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->kind, FaultKind::Drop);

  // Rules are tried in the order added, and the 5 ms latency is added to the delay of a decision.
  SimFaults faults;
  faults.SetLatency(5);
  faults.Add(*rule);
  faults.Add(*FaultRule::Parse("error,n=3"));
  faults.Add(*FaultRule::Parse("delay,ms=20,path=RACER=05"));
  auto request = [](int seq, std::string handler, std::string query) {
    RecordedRequest r;
    r.sequence = seq;
    r.path = "/keiba/pc";
    r.handler = std::move(handler);
    r.query = std::move(query);
    return r;
  };
  EXPECT_EQ(faults.Decide(request(1, "WP110S", "")).action, FaultKind::Drop);
  // WP103S matches no rule, so it is passed through and does not count against the drop rule's two
  // times.
  EXPECT_FALSE(faults.Decide(request(2, "WP103S", "")).action.has_value());
  // The error rule for n=3 also applies here, but the drop rule was added first and takes it,
  // using its second time.
  EXPECT_EQ(faults.Decide(request(3, "WP110S", "")).action, FaultKind::Drop);  // first match wins
  // times=2 is used up, so this WP110S request passes.
  EXPECT_FALSE(faults.Decide(request(4, "WP110S", "")).action.has_value());    // used up
  // The delay rule finds RACER=05 in the query and adds its 20 ms to the latency: 20 + 5 = 25,
  // with no action.
  FaultDecision slow = faults.Decide(request(5, "WP105S", "HANDLERR=WP105S&RACER=05"));
  EXPECT_EQ(slow.delayMs, 25);
  EXPECT_FALSE(slow.action.has_value());
}

TEST(SimCommandLine, ReadsTheOptionsAndRefusesBadValues) {
  // Machine time 2024-05-20 08:00, used for the default date and to build the simulated clock.
  ManualClock machine(DateTime::FromDate(2024, 5, 20).AddMinutes(8 * 60));
  std::string error;
  auto line = SimCommandLine::Parse(
      {"--port", "0", "--seed", "42", "--date", "2024-06-01", "--clock", "start=14:30,speed=60", "--member", "1234",
       "--birth", "19800229", "--fault", "error,n=2", "--fault", "drop", "--service-stopped"},
      machine, error);
  ASSERT_TRUE(line) << error;
  const Spat4SimOptions& o = line->options;
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.date, DateTime::FromDate(2024, 6, 1));
  // A short member number is left-padded with zeros to eight digits.
  EXPECT_EQ(o.credentials.memberNumber, "00001234");
  EXPECT_EQ(o.credentials.birthDate, "19800229");
  EXPECT_EQ(o.faults.size(), 2u);
  EXPECT_TRUE(o.serviceStopped);
  ASSERT_TRUE(o.clock);
  // The simulated clock starts at 14:30 on the chosen date. Serials count days, so the tolerance
  // of 60/86400 is one minute.
  EXPECT_NEAR(o.clock->Now().Serial(), o.date.AddMinutes(14 * 60 + 30).Serial(), 60.0 / 86400);

  auto defaults = SimCommandLine::Parse({}, machine, error);
  ASSERT_TRUE(defaults);
  // Without --date, the simulated day is the machine's today.
  EXPECT_EQ(defaults->options.date, machine.Today());

  // Each vector is a whole command line that must be refused: a missing value, a port above 65535,
  // an impossible date or time, zero speed, a nine-digit member, month 13, an unknown fault, and
  // --cert, --hours and --frobnicate as given.
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--port"},
                                                                            {"--port", "70000"},
                                                                            {"--date", "2024-02-30"},
                                                                            {"--clock", "start=25:00"},
                                                                            {"--clock", "start=10:00,speed=0"},
                                                                            {"--member", "123456789"},
                                                                            {"--birth", "19801301"},
                                                                            {"--fault", "nonsense"},
                                                                            {"--cert", "a.pem"},
                                                                            {"--hours", "23:00-06:00"},
                                                                            {"--frobnicate", "1"}}) {
    EXPECT_FALSE(SimCommandLine::Parse(bad, machine, error)) << bad[0];
  }
}

TEST(SimClockSpec, RealTimeOnAnotherDateKeepsTheTimeOfDay) {
  ManualClock machine(DateTime::FromDate(2024, 5, 20).AddMinutes(17 * 60 + 5));
  // Real time moved onto another date keeps the machine's 17:05, now on 2024-01-03, within five
  // seconds.
  auto clock = SimClockSpec::Parse("real")->Make(DateTime::FromDate(2024, 1, 3), machine);
  EXPECT_NEAR(clock->Now().Serial(), DateTime::FromDate(2024, 1, 3).AddMinutes(17 * 60 + 5).Serial(), 5.0 / 86400);
}

// The site keeps Japan's day and hours, as the real one does, wherever the
// machine it runs on is.
TEST(SimClockSpec, RealTimeIsJapanTimeInEveryZone) {
  for (const char* zone : test::kTestZones) {
    test::ScopedZone inZone(zone);
    SystemClock machine;
    // Japan's civil time is computed apart from the process zone: UTC seconds shifted by nine
    // hours, then broken down with gmtime_r.
    const std::time_t shifted = std::time(nullptr) + 9 * 3600;
    std::tm tm{};
    gmtime_r(&shifted, &tm);
    const DateTime japan =
        DateTime::FromCivil({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
    std::string error;
    auto line = SimCommandLine::Parse({}, machine, error);
    ASSERT_TRUE(line) << error;
    ASSERT_TRUE(line->options.clock);
    EXPECT_NEAR(line->options.clock->Now().Serial(), japan.Serial(), 5.0 / 86400) << zone;
    const DateTime day = line->options.date;
    // The date and the clock are read at different moments, so a midnight within the five-second
    // tolerance may give either day.
    EXPECT_TRUE(day == japan.DatePart() || day == japan.AddSeconds(5).DatePart()) << zone << ": " << FormatYmd(day);
  }
}

TEST(SimRequestLog, MasksTheMemberInTheFileButNotInMemory) {
  SimRequestLog log;
  RecordedRequest r;
  r.method = "POST";
  r.path = "/keiba/pc";
  r.body = LoginBody("00012345", "19700101");
  // Record takes its own copy. The stored body stays exact and the first sequence is 1, while
  // Format turns both eight-character credentials into eight asterisks.
  log.Record(r);
  EXPECT_EQ(log.All().at(0).body, r.body);
  EXPECT_EQ(log.All().at(0).sequence, 1);
  std::string line = SimRequestLog::Format(log.All().at(0));
  EXPECT_EQ(line.find("00012345"), std::string::npos);
  EXPECT_EQ(line.find("19700101"), std::string::npos);
  EXPECT_NE(line.find("MEMBERNUMR=********&MEMBERIDR=********"), std::string::npos);
}

}  // namespace
}  // namespace velmora::spat4sim
