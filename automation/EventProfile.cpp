/*
 * Fills the fixed and floating time-event tables from an INI profile. Load first opens the path as
 * a size-capped regular file and gives up with false when that fails; only then does clsIniFile
 * read it. Section names are listed once. Each of the 60 slots per table is reset to an enabled,
 * all-races default and filled by ReadFixed or ReadFloating only when its section exists.
 */
#include "automation/EventProfile.h"

#include <limits>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/clsIniFile.h"

namespace velmora {
namespace {

constexpr std::string_view kHeading = "LoadEventProfile";

// True for -32768..32767: 40000 fails, -32768 passes.
bool FitsInt16(std::int32_t v) {
  return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

// Section names present in the file, upper-cased: sections that are absent
// need no reading (every read goes through the whole file again).
std::set<std::string> PresentSections(const clsIniFile& ini) {
  std::vector<std::string> names;
  ini.EmnumSection(names);
  std::set<std::string> present;
  for (const std::string& n : names) present.insert(text::ToUpper(n));
  return present;
}

// The keys both kinds of event share; the section is already chosen.
void ReadCommonKeys(const clsIniFile& ini, TimeEvent& e, clsLog& log) {
  // A missing key or one without a number gives 0, which means no event.
  e.Action = ini.GetInteger("action", 0);
  e.Param = ini.GetString("param", "");
  const std::int32_t sound = ini.GetInteger("sound", 0);
  // A sound of 70000 is logged, and Sound keeps the entry's default of 0.
  if (FitsInt16(sound)) {
    e.Sound = static_cast<std::int16_t>(sound);
  } else {
    log.WriteLog(kHeading, 0, ini.Section() + ": sound=" + std::to_string(sound) + "は範囲外のため0とします");
  }
}

void ReadFixed(const clsIniFile& ini, TimeEvent& e, clsLog& log) {
  if (auto t = DateTime::Parse(ini.GetString("time", ""))) e.Time = *t;
  ReadCommonKeys(ini, e, log);
}

void ReadFloating(const clsIniFile& ini, TimeEvent& e, clsLog& log) {
  const std::int32_t diff = ini.GetInteger("timediff", 0);
  // The common keys come first so that an out-of-range timediff can still set Action to 0
  // afterwards; reading them later would bring the action back.
  ReadCommonKeys(ini, e, log);
  if (FitsInt16(diff)) {
    e.TimeDiff = static_cast<std::int16_t>(diff);
  } else {
    log.WriteLog(kHeading, 0,
                 ini.Section() + ": timediff=" + std::to_string(diff) + "は範囲外のためイベントを無効にします");
    e.Action = 0;
  }
}

}  // namespace

bool EventProfile::Load(const std::filesystem::path& path, clsLog& log) {
  {
    // Looked at as the INI reader will take it: a regular file, not a link, of a profile's size.
    RegularFile file;
    // The file is opened only to test it, inside its own scope, so the RegularFile is gone before
    // clsIniFile reads the path; Missing returns false without a log line, while other refusals
    // are logged.
    const FileReadResult opened = file.Open(path, kMaxBytes);
    if (opened.outcome == ReadOutcome::Missing) return false;
    if (opened.outcome == ReadOutcome::TooLarge) {
      log.WriteLog(kHeading, 0, PathToUtf8(path) + "はイベントプロファイルとして大きすぎます");
      return false;
    }
    if (!opened.Ok()) {
      log.WriteLog(kHeading, 0, DescribeRefusal(path, opened));
      return false;
    }
  }
  clsIniFile ini(path);
  const std::set<std::string> present = PresentSections(ini);
  // read is passed as auto so that one lambda serves ReadFixed and ReadFloating alike.
  auto load = [&](std::array<TimeEvent, kTimeEvents>& table, std::string_view prefix, auto read) {
    for (int n = 1; n <= kTimeEvents; ++n) {
      TimeEvent e;
      e.RaceMask = kAllRaces;
      e.Enabled = 1;
      const std::string section = std::string(prefix) + std::to_string(n);
      // The match is made upper-cased, so letter case does not matter, but a section written as
      // TimeStatic07 never fills slot 7.
      if (present.count(text::ToUpper(section)) != 0) {
        ini.SetSection(section);
        read(ini, e, log);
      }
      // Every slot is overwritten, so a successful load replaces whatever the tables held before.
      table[static_cast<std::size_t>(n - 1)] = std::move(e);
    }
  };
  load(Fixed, "TimeStatic", ReadFixed);
  load(Floating, "TimeVariable", ReadFloating);
  return true;
}

}  // namespace velmora
