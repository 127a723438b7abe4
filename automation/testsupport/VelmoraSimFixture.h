/*
 * Gives each test a temporary folder, a manual clock fixed at the fixture's day, a simulated site
 * seeded in Start, and a clsVelmora over its own settings and meeting table. Start must run before
 * the other helpers: it logs in once to copy the day's meetings into the table, then clears the
 * site's request record. Request marks the race files a pass should fetch; OddsPages,
 * CountHandler, Log and StateOf then read back what the site was asked and what was written.
 */
#pragma once
// Test fixture: a clsVelmora over a program state of its own, talking to the
// simulated site on loopback, with the day's meeting table fetched from it
// as the main window would.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/clsVelmora.h"
#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/clsHorseRace.h"
#include "core/testsupport/TempDir.h"
#include "tools/spat4sim/Spat4SimServer.h"

namespace velmora::test {

// A user interface whose event pump can run a handler, as a window's timer
// or a second click would during a pass.
class EventUserInterface : public ScriptedUserInterface {
 public:
  std::function<void()> onEvents;
  void ProcessEvents() override {
    ScriptedUserInterface::ProcessEvents();
    // A handler that pumps events again would re-enter here; the flag keeps each outer pump to at
    // most one run of the handler.
    if (onEvents && !inHandler_) {
      inHandler_ = true;
      onEvents();
      inHandler_ = false;
    }
  }

 private:
  bool inHandler_ = false;
};

struct VelmoraSimFixture : ::testing::Test {
  static constexpr int kYear = 2024;
  test::TempDir dir;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil({kYear, 5, 20, 23, 0, 0}));
  EventUserInterface ui;
  Environment env{dir.path(), *clock, ui};
  std::unique_ptr<spat4sim::Spat4SimServer> sim;
  SiteConfig site;
  Settings settings;
  MeetingTable table;
  std::unique_ptr<clsVelmora> velmora;
  std::filesystem::path data = dir / "data";

  void Start(std::uint64_t seed) {
    spat4sim::Spat4SimOptions o;
    o.seed = seed;
    o.date = DateTime::FromDate(kYear, 5, 20);
    o.clock = clock;
    o.keepAliveSeconds = 1;
    sim = std::make_unique<spat4sim::Spat4SimServer>(o);
    std::string error;
    ASSERT_TRUE(sim->Start(&error)) << error;
    ASSERT_TRUE(site.SetSiteUrl(sim->BaseUrl(), error));
    ASSERT_TRUE(site.SetCaFile(sim->CaPath().string(), error));
    std::filesystem::create_directories(data);
    settings.ID = 12345678;
    settings.Birth = DateTime::FromDate(1970, 1, 1);
    settings.Data = PathToUtf8(data);
    settings.Archive = PathToUtf8(dir / "archive");

    clsSPAT4 meetings(env, site);
    meetings.SetFolder(data);
    meetings.SetMemberID(settings.ID);
    meetings.SetMemberBirthday(settings.Birth);
    // On failure the message shows the login failure code and the network failure text.
    ASSERT_TRUE(meetings.Login()) << static_cast<int>(meetings.LastLoginFailure()) << " "
                                  << meetings.LastNetworkFailure();
    meetings.Logout();
    std::vector<KaisaiRecord> day;
    // The table gets the meetings the login session read, just as the main window would fill it.
    for (int i = 0; i < meetings.KaisaiNo(); ++i) day.push_back(meetings.GetKaisai(i));
    table.Replace(day);
    velmora = std::make_unique<clsVelmora>(env, site, ProgramState{settings, table});
    // No pause between pages, so tests don't wait on the session.
    velmora->Session().SetPagePause(std::chrono::milliseconds(0));
    // Later request counts then see only the pass under test, not the login or the meeting fetch.
    sim->ClearRequests();
  }

  const KaisaiRecord& Meeting(int i) const { return table[i]; }
  static int Slot(int race) { return KaisaiRecord::Slot(race); }
  int FieldSize(int i, int race) const {
    // Races are numbered from 1, so race 3 is index 2 in the simulated meeting.
    return sim->Day().Meetings()[static_cast<std::size_t>(i)].races[static_cast<std::size_t>(race - 1)].FieldSize();
  }

  void Request(int i, int race, bool raceform, bool seiseki, bool odds) {
    table.Request(i, race, RaceFileKind::Raceform, raceform);
    table.Request(i, race, RaceFileKind::Seiseki, seiseki);
    table.Request(i, race, RaceFileKind::Odds, odds);
  }

  std::filesystem::path RaceFile(int i, int race, std::string_view suffix) {
    const KaisaiRecord& m = Meeting(i);
    return DayFolder(data, m.Date) / PathFromUtf8(RaceFileName(clsHorseRace().GetCourse(m.Course), race, suffix));
  }

  // The odds pages asked for, in order: "1", "3", ... for single pages,
  // "8/01", "9/12" for the first-horse pages of 三連複 and 三連単.
  std::vector<std::string> OddsPages() const {
    std::vector<std::string> pages;
    for (const spat4sim::RecordedRequest& r : sim->Requests()) {
      if (r.handler != "WP110S") continue;
      // The page kind comes from the POST body when it holds KINDINFOR=, otherwise from the query.
      const std::string& source = r.body.find("KINDINFOR=") != std::string::npos ? r.body : r.query;
      const std::size_t k = source.find("KINDINFOR=");
      // The 10 skips the length of "KINDINFOR=", and only one character is kept.
      const std::string kind = source.substr(k + 10, 1);
      if (kind != "8" && kind != "9") {
        pages.push_back(kind);
        continue;
      }
      int h = 1;
      // Without UMANUM= the first horse is assumed; horse 12 of kind 9 gives "9/12", horse 3 gives
      // "9/03".
      if (const std::size_t u = r.body.find("UMANUM="); u != std::string::npos) h = std::stoi(r.body.substr(u + 7));
      pages.push_back(kind + "/" + (h < 10 ? "0" : "") + std::to_string(h));
    }
    return pages;
  }

  // The pages a race of n runners needs for the mask.
  static std::vector<std::string> ExpectedPages(int n, int mask) {
    std::vector<std::string> pages;
    // Bit b is mask bit b-1: mask 5 sets bits 1 and 3, giving "1" and, with at least 3 runners,
    // "5".
    auto bit = [mask](int b) { return (mask >> (b - 1) & 1) != 0; };
    if (bit(1)) pages.push_back("1");
    if (bit(2) && n >= 9) pages.push_back("3");
    if (bit(3) && n >= 3) pages.push_back("5");
    // Bit 5's page comes before bit 4's, matching the order the pass asks for them.
    if (bit(5)) pages.push_back("6");
    if (bit(4) && n >= 4) pages.push_back("7");
    for (int t : {8, 9}) {
      // Kinds 8 and 9 follow bits 6 and 7; kind 8 needs 4 runners. With 16 runners and bit 7, this
      // adds 9/01 to 9/16.
      if (!bit(t - 2) || (t == 8 && n < 4)) continue;
      for (int h = 1; h <= n; ++h) pages.push_back(std::to_string(t) + "/" + (h < 10 ? "0" : "") + std::to_string(h));
    }
    return pages;
  }

  int CountHandler(std::string_view handler) const {
    int n = 0;
    for (const spat4sim::RecordedRequest& r : sim->Requests()) n += r.handler == handler ? 1 : 0;
    return n;
  }

  std::string Log() const {
    return text::DecodeCp932(
        test::TempDir::Read(dir / ("log/" + std::to_string(kYear) + "/Log" + std::to_string(kYear) + "0520.txt")));
  }
};

// A file's bytes and its identity as last written, to tell that it was left alone.
struct FileState {
  std::string bytes;
  std::filesystem::file_time_type written{};
  // Two states are equal only if both the bytes and the write time match.
  bool operator==(const FileState&) const = default;
};

inline FileState StateOf(const std::filesystem::path& file) {
  std::error_code ec;
  // If the file can't be stat'ed, the error code takes the failure and the time is
  // file_time_type::min().
  return {test::TempDir::Read(file), std::filesystem::last_write_time(file, ec)};
}

}  // namespace velmora::test
