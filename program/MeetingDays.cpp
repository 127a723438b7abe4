/*
 * Reads a day's meetings from its KaisaiInfo.KAI through clsKaisaiInfo with a user interface that
 * shows nothing. The calendar's reader, the loading of a day into the meeting table and the
 * file-time refresh are built on it. ReadMeetingDay turns each failure into nullopt: a serial
 * below 1, no day folder, a failed load or an exception.
 */
#include "program/MeetingDays.h"

#include <exception>
#include <system_error>

#include "core/RacePaths.h"
#include "spat4/clsKaisaiInfo.h"

namespace velmora {
namespace {

// Answers every box without showing it: a scan over many days must not stop
// at a broken file's message.
class SilentUserInterface final : public UserInterface {
 public:
  // Ok for Ok and OkCancel boxes and No for any other buttons, so every question is declined.
  MessageAnswer ShowMessage(std::string_view, std::string_view, MessageIcon, MessageButtons buttons) override {
    return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel ? MessageAnswer::Ok : MessageAnswer::No;
  }
};

}  // namespace

std::optional<std::vector<KaisaiRecord>> ReadMeetingDay(const Environment& env, const std::filesystem::path& dataFolder,
                                                        DateTime day, std::string* damage) {
  // Serials below 1 count as no date.
  if (day.Serial() < 1.0) return std::nullopt;
  std::error_code ec;
  // The error_code overload keeps this check from throwing; a folder that cannot be checked counts
  // as absent.
  if (!std::filesystem::is_directory(DayFolder(dataFolder, day.DatePart()), ec)) return std::nullopt;
  try {
    SilentUserInterface silent;
    // Keeps env's folder and clocks but swaps in the silent interface for this read only.
    const Environment quiet{env.programFolder, env.clock, silent, env.logClock};
    clsKaisaiInfo info(quiet);
    info.SetFolder(dataFolder);
    if (!info.LoadKaisaiInfo(day.DatePart())) {
      if (damage && !info.Damage().empty()) *damage = MeetingFileDamageText(info.Damage());
      return std::nullopt;
    }
    std::vector<KaisaiRecord> loaded;
    // At most kMaxMeetings meetings are taken, however many the file names.
    for (int i = 0; i < std::min(info.KaisaiNo(), kMaxMeetings); ++i) loaded.push_back(info.GetKaisai(i));
    info.CheckFileState(loaded);
    return loaded;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

MeetingDayReader MeetingDayReaderOf(const mMain& main, std::vector<std::string>* damaged) {
  return [&main, damaged](DateTime day) {
    std::string damage;
    auto meetings = ReadMeetingDay(main.Env(), main.Env().programFolder.DataFolder(main.Settings), day, &damage);
    if (damaged && !damage.empty()) damaged->push_back(std::move(damage));
    return meetings;
  };
}

std::filesystem::path ScheduleFolder(const Environment& env) { return env.programFolder.DefaultData(); }

bool LoadMeetingDay(mMain& main, DateTime day, std::string* damage) {
  const Environment& env = main.Env();
  const std::optional<std::vector<KaisaiRecord>> meetings =
      ReadMeetingDay(env, env.programFolder.DataFolder(main.Settings), day, damage);
  if (!meetings) return false;
  main.Meetings().Replace(*meetings);
  return true;
}

void RefreshFileTimes(mMain& main) {
  clsKaisaiInfo info(main.Env());
  info.SetFolder(main.Env().programFolder.DataFolder(main.Settings));
  main.Meetings().RefreshFileTimes([&info](const KaisaiRecord& k) { return info.FileTimesOf(k); });
}

}  // namespace velmora
