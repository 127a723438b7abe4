// timeline.idx: any bytes as the day's index. Saving a snapshot must end as
// a result, leave an index of 120 records and count the race's snapshot
// after whatever the damaged index said.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/RacePaths.h"
#include "fuzz/FuzzSupport.h"
#include "racefiles/Timeline.h"

using velmora::fuzz::Check;

namespace {

constexpr std::int32_t kCourses[] = {50, 51, 55, 56, 61, 57, 62, 5, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("velmora-timeline-fuzz-" + std::to_string(::getpid()));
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
  Check(velmora::WriteFileAtomic(file, index));
  const bool saved = timeline.SaveTimeline(meeting, race, "odds");
  Check(saved == inIndex);
  std::string after;
  Check(velmora::ReadFileBytes(file, after));
  if (saved) {
    Check(after.size() == velmora::Timeline::kIndexBytes);
    velmora::TimelineRecord now;
    Check(velmora::Timeline::ReadRecord(after, r, now));
    const std::int32_t n = before.Count < 0 ? 0 : before.Count;
    Check(now.Count == (n == INT32_MAX ? n : n + 1));
    Check(now.Time == clock.Now());
  } else {
    Check(after == index);
  }
  return 0;
}
