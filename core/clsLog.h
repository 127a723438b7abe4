#pragma once
// The daily log: log/yyyy/Logyyyymmdd.txt under the program folder, one line
// per event, code page 932 with CR LF. Every instance writes to the same
// daily file; each call opens, appends one line and closes.
//
//   "yyyy/mm/dd hh:mm:ss","■ProcessStart■","0","message"          (StartLog)
//   "yyyy/mm/dd hh:mm:ss","heading","0","message","elapsed ms"     (WriteLog)
//
// A log that cannot be written never breaks the operation that logs: the
// failure is swallowed (and counted, for tests).

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/Environment.h"

namespace velmora {

class clsLog {
 public:
  explicit clsLog(const Environment& env);

  // Empty keeps the old folder.
  void SetLogFolder(const std::filesystem::path& folder);
  const std::filesystem::path& LogFolder() const { return folder_; }

  void StartLog(std::string_view mes, std::int32_t number = 0);
  void WriteLog(std::string_view head, std::int32_t number, std::string_view szMes);

  // The file a line written now goes to.
  std::filesystem::path TodayFile() const;
  int FailedWrites() const { return failures_; }

 private:
  std::string Stamp() const;
  void Append(std::initializer_list<std::string> fields);

  const Environment& env_;
  std::filesystem::path folder_;
  std::int64_t startTick_ = 0;
  int failures_ = 0;
};

}  // namespace velmora
