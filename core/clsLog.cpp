/*
 * Writes the daily log one line per event: StartLog and WriteLog build the fields, and Append
 * quotes them, joins them with commas and appends the line to the file TodayFile names. The stamp
 * and the file name follow LogClock, while the elapsed milliseconds use clock's tick count, so the
 * two can come from different clocks. StartLog sets the tick that later WriteLog calls measure
 * from.
 */
#include "core/clsLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/Text.h"

namespace velmora {

clsLog::clsLog(const Environment& env) : env_(env), folder_(env.programFolder.LogFolder()) {}

void clsLog::SetLogFolder(const std::filesystem::path& folder) {
  if (!folder.empty()) folder_ = folder;
}

std::filesystem::path clsLog::TodayFile() const {
  DateTime now = env_.LogClock().Now();
  return folder_ / now.Format("yyyy") / ("Log" + now.Format("yyyymmdd") + ".txt");
}

void clsLog::StartLog(std::string_view mes, std::int32_t number) {
  Append({Stamp(), "■ProcessStart■", std::to_string(number), std::string(mes)});
  startTick_ = env_.clock.TickMs();
}

void clsLog::WriteLog(std::string_view head, std::int32_t number, std::string_view szMes) {
  // Without StartLog, startTick_ is 0 and this field is the raw tick count; the absolute value
  // keeps it non-negative if the tick is below the start.
  std::int64_t elapsed = std::llabs(env_.clock.TickMs() - startTick_);
  Append({Stamp(), std::string(head), std::to_string(number), std::string(szMes), std::to_string(elapsed)});
}

std::string clsLog::Stamp() const { return env_.LogClock().Now().Format("yyyy/mm/dd hh:nn:ss"); }

void clsLog::Append(std::initializer_list<std::string> fields) {
  // Every field in double quotes, separated by commas; quotes inside a
  // field are written as they are.
  std::string line;
  for (const std::string& f : fields) {
    if (!line.empty()) line += ',';
    line += '"';
    line += f;
    line += '"';
  }
  std::filesystem::path file = TodayFile();
  std::error_code ec;
  // Errors stay in ec; a folder that cannot be made shows up as a failed open below.
  CreateFolders(file.parent_path(), ec);
  // A line is written with one append call, so lines of several instances
  // (or processes) never interleave.
  std::string bytes = text::EncodeCp932(text::ReplaceAll(text::ReplaceAll(line, "\r", " "), "\n", " ")) + "\r\n";
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    ++failures_;
    return;
  }
  // A short write counts as a failure and is not retried.
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) ++failures_;
  ::close(fd);
}

}  // namespace velmora
