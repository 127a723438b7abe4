// timeline.idx: any bytes as the day's index. Saving a snapshot must end as
// a result, leave an index of 120 records, count the race's snapshot after
// a sound index whose count fits the files, and otherwise never replace a
// snapshot that exists (the count is rebuilt from the files).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/RacePaths.h"
#include "core/clsHorseRace.h"
#include "fuzz/FuzzSupport.h"
#include "racefiles/Timeline.h"
#include "racefiles/TimelineFiles.h"

using velmora::fuzz::Check;

namespace {

constexpr std::int32_t kCourses[] = {50, 51, 55, 56, 61, 57, 62, 5, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::filesystem::path root =
      // In memory where the system has it: every run syncs a file.
      (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path()) /
      ("velmora-timeline-fuzz-" + std::to_string(::getpid()));
  static const struct Cleanup {
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    }
  } cleanup;
  static velmora::ManualClock clock(velmora::DateTime(45000.5));
  static velmora::UserInterface* ui = new velmora::TerminalUserInterface();
  static velmora::Environment env{root, clock, *ui};
  static velmora::Timeline timeline(env);
  timeline.SetFolder(root / "Data");

  velmora::KaisaiRecord meeting;
  meeting.Date = velmora::DateTime(45000);
  meeting.Course = kCourses[data[0] % 9];
  const std::int32_t race = data[0] / 9 % 15;  // 0 and 13..14 are beyond the meeting table
  const std::string_view index(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The in-memory repair alone.
  const std::string repaired = velmora::Timeline::Repaired(std::string(index));
  Check(repaired.size() == velmora::Timeline::kIndexBytes);
  const std::int32_t r = velmora::Timeline::RecordNumber(meeting.Course, race);
  velmora::TimelineRecord before;
  const bool inIndex = velmora::Timeline::ReadRecord(repaired, r, before);

  const std::filesystem::path file = timeline.IndexPath(meeting.Date);
  const std::string course = velmora::clsHorseRace().GetCourse(meeting.Course);
  const std::vector<velmora::timeline::SnapshotFile> files =
      velmora::timeline::ListRaceSnapshots(file.parent_path(), course, race);
  // A sound index whose count fits the files is followed; anything else is
  // rebuilt from the files, and then no file that exists is replaced.
  const bool followed =
      index.size() == velmora::Timeline::kIndexBytes && velmora::timeline::CountFits(before.Count, files);
  Check(velmora::WriteFileAtomic(file, index));
  const bool saved = timeline.SaveTimeline(meeting, race, "odds");
  Check(saved == inIndex);
  std::string after;
  Check(velmora::ReadFileBytes(file, after));
  if (saved) {
    Check(after.size() == velmora::Timeline::kIndexBytes);
    velmora::TimelineRecord now;
    Check(velmora::Timeline::ReadRecord(after, r, now));
    if (followed) Check(now.Count == (before.Count == INT32_MAX ? before.Count : before.Count + 1));
    const int name = velmora::timeline::NameOf(now.Count);
    if (!followed && files.size() < 256)
      for (const velmora::timeline::SnapshotFile& f : files) Check(f.Name != name);
    std::string snapshot;
    Check(velmora::ReadFileBytes(
        file.parent_path() / velmora::PathFromUtf8(velmora::Timeline::SnapshotName(course, race, now.Count)),
        snapshot));
    Check(snapshot == "odds");
    Check(now.Time == clock.Now());
  } else {
    Check(after == index);
  }
  // Runs add a snapshot each; a race whose files have piled up starts over,
  // so every run costs about the same and the rebuild still sees files.
  if (files.size() >= 24)
    for (const velmora::timeline::SnapshotFile& f : files) std::filesystem::remove(f.Path);
  return 0;
}
