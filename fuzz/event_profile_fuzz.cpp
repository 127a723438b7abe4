// Bytes as VelmoraTimeEvent.txt: the profile reader must end on any input,
// and the scheduler, ticking through a meeting day and another day with it,
// must run only the actions its events name: every call to the actions
// belongs to the event reported with it, and an unknown code calls nothing.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation/TimeEventScheduler.h"
#include "core/MeetingTable.h"
#include "core/ScriptedUserInterface.h"

namespace {

using namespace velmora;

// The call an action code may make: 0 for none.
int CallOf(std::int32_t action) {
  // Codes from kActionRaceform through kActionAllSeiseki all reach DownloadData, which records
  // kActionRaceform, so the whole range maps to that one call.
  if (action >= kActionRaceform && action <= kActionAllSeiseki) return kActionRaceform;
  if (action == kActionUpdateKaisaiInfo || action == kActionClose || action == kActionArchive ||
      action == kActionNankanKaisaiInfo)
    return action;
  return 0;
}

// Each override records the code that the listener then compares with CallOf of the reported
// action; the two refreshes return false.
struct Recording : TimeEventActions {
  std::vector<int> calls;
  bool UpdateKaisaiInfo() override {
    calls.push_back(kActionUpdateKaisaiInfo);
    return false;
  }
  void DownloadData(std::int32_t mask) override {
    // Any mask other than 255 is a finding.
    if (mask != 255) std::abort();
    calls.push_back(kActionRaceform);
  }
  void ArchiveFile() override { calls.push_back(kActionArchive); }
  bool DownloadNankanKaisaiInfo() override {
    calls.push_back(kActionNankanKaisaiInfo);
    return false;
  }
  void CloseProgram() override { calls.push_back(kActionClose); }
};

// Race r starts 600 + 30·(r − 1) minutes after day: race 1 at 600 minutes (10:00), race 5 at 720.
KaisaiRecord Meeting(DateTime day) {
  KaisaiRecord k;
  k.Date = day;
  k.Course = 61;
  k.RaceNo = kMaxRaces;
  for (int r = 1; r <= kMaxRaces; ++r) k.StartTime[KaisaiRecord::Slot(r)] = day.AddMinutes(600 + 30 * (r - 1));
  return k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // These statics outlive a single run, so the clock, folder and environment are shared by every
  // input of the process.
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("velmora-profile-fuzz-" + std::to_string(::getpid()));
  // Removes the scratch folder when the process exits.
  static const struct Cleanup {
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    }
  } cleanup;
  static const DateTime day = DateTime::FromDate(2024, 5, 20);
  static ManualClock clock(day);
  static ScriptedUserInterface ui;
  static Environment env{root, clock, ui};
  std::filesystem::create_directories(root);
  const std::filesystem::path file = root / "VelmoraTimeEvent.txt";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  MeetingTable table;
  // Two identical meetings, so the table holds two entries for the same day.
  table.Replace({Meeting(day), Meeting(day)});
  Recording actions;
  bool otherDay = false;
  TimeEventScheduler scheduler(env, actions, table);
  // Each report must match what the actions recorded since the last report: nothing for code 0,
  // otherwise exactly the one call. Clearing afterwards lets the next report start fresh.
  scheduler.SetListener([&](const TimeEventReport& r) {
    if (r.number < 1 || r.number > kTimeEvents) std::abort();
    if (!r.fixed && (r.meeting < 0 || r.meeting >= kMaxMeetings || r.race < 1 || r.race > kMaxRaces)) std::abort();
    if (otherDay && r.action != kActionUpdateKaisaiInfo && r.action != kActionNankanKaisaiInfo) std::abort();
    const int call = CallOf(r.action);
    if (call == 0 ? !actions.calls.empty() : actions.calls != std::vector<int>{call}) std::abort();
    actions.calls.clear();
  });
  // Refusal is allowed only for a file larger than EventProfile::kMaxBytes.
  if (!scheduler.LoadEventProfile(file)) {
    if (size <= EventProfile::kMaxBytes) std::abort();
    return 0;
  }
  scheduler.InitializeEventFlag();
  // The ticks cover before, at and after the first start time. A call still recorded after a run
  // was never claimed by a report.
  for (double minutes : {0.0, 599.5, 600.0, 720.0, 1439.99}) {
    clock.Set(day.AddMinutes(minutes));
    scheduler.RunTimeEvents();
    if (!actions.calls.empty()) std::abort();
  }
  // Another day: only the meeting refresh may run.
  std::vector<KaisaiRecord> yesterday(table.Entries().begin(), table.Entries().begin() + table.Count());
  // Only the first meeting moves to yesterday; the second stays today.
  yesterday[0].Date = day.AddDays(-1);
  table.Replace(yesterday);
  otherDay = true;
  clock.Set(day.AddMinutes(1439));
  scheduler.RunTimeEvents();
  if (!actions.calls.empty()) std::abort();
  return 0;
}
