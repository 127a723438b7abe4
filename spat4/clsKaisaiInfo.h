#pragma once
// Meeting information (開催情報): which meetings run on a date and the races
// of each with their post times. Parsed from the meeting page that the
// login returns, stored per date as KaisaiInfo.KAI in the day folder and
// read back from it, so earlier dates can be shown without a connection.
//
// KaisaiInfo.KAI (code page 932, CR LF):
//   ;ベルモラ for SPAT4 開催情報
//   ;作成日：yyyy/mm/dd hh:mm:ss
//   [KaisaiInfo]
//   KaisaiNo=<meetings>
//   Update=yyyy/mm/dd  hh:mm
//   <empty line>
//   [KaisaiID00]                      one section per meeting
//   Date=yyyy/mm/dd
//   Course=61
//   RaceNo=12
//   Weather= / BabaTurf= / BabaDirt=  (empty)
//   Kaisai=<Kai 00><Nichi 00>
//   ;ﾚｰｽ番号,発走時間,頭数,出走取消,乗替,ﾚｰｽ名,ﾄﾗｯｸ,距離,ｸﾗｽ,発売
//   01R=hhmm,<runners 00>,<scratched horses as 00 00 ...>,0,<name>,2,<distance>,,<sale>
//   ... always twelve race lines

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "core/Environment.h"
#include "core/HtmlBuffer.h"
#include "core/KaisaiRecord.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"
#include "core/clsLog.h"

namespace velmora {

class clsKaisaiInfo {
 public:
  explicit clsKaisaiInfo(const Environment& env);

  // Root of the per-date tree (the data folder).
  void SetFolder(const std::filesystem::path& dataFolder) { folder_ = dataFolder; }
  const std::filesystem::path& Folder() const { return folder_; }
  // Folder of the saved meeting page spat4_kaisai.htm.
  void SetTemporaryFolder(const std::filesystem::path& folder) { temporaryFolder_ = folder; }
  std::filesystem::path MeetingPagePath() const { return temporaryFolder_ / "spat4_kaisai.htm"; }

  // Parses the saved meeting page into the class table; the number of
  // meetings (0 on failure or when the page is missing).
  int AnalyseKaisaiInfo();
  // The same for page text already in memory (UTF-8).
  int AnalyseKaisaiPage(std::string_view page);
  // The same for a page upper-cased already (one character for one).
  int AnalyseKaisaiBuffer(HtmlBuffer page);

  // Reads KaisaiInfo.KAI of the date (the empty date: today). True when the
  // file exists, is intact (spat4/KaisaiFileCheck.h) and holds a "KaisaiNo"
  // line. A damaged file is not read: the result is false, Damage() says
  // where, and the log has it.
  bool LoadKaisaiInfo(DateTime RaceDate);
  // "<file> 行 n: what" when the last LoadKaisaiInfo refused a damaged file;
  // empty when it read the file or found none.
  const std::string& Damage() const { return damage_; }
  // The reader without the check, on the file's text (UTF-8): the entries
  // are not cleared first, so entries the text does not name keep theirs.
  // True when the text holds a "KaisaiNo" line. Open for tests.
  bool ReadKaisaiText(std::string_view content);
  // Writes KaisaiInfo.KAI for the date of entry 0; false when nothing was
  // written (no date in entry 0, or a write error, which is shown and logged).
  bool SaveKaisaiInfo(std::span<const KaisaiRecord> entries);

  int KaisaiNo() const { return kaisaiNo_; }
  // A copy of entry 0..2; an empty record for any other index.
  KaisaiRecord GetKaisai(int index) const;
  // Last-write times of every race's odds, race-card and results files,
  // into records being built (a day read from KaisaiInfo.KAI).
  void CheckFileState(std::span<KaisaiRecord> entries) const;
  // The same for one meeting, for MeetingTable::RefreshFileTimes.
  RaceFileTimes FileTimesOf(const KaisaiRecord& meeting) const;

  // The day's file for a date.
  std::filesystem::path KaisaiFilePath(DateTime date) const;

  // The pieces of the page parser, open for tests.
  DateTime GetKaisaiDate(std::string_view cell) const;
  std::int32_t GetKaisaiHeader(std::string_view cell, std::int16_t& kai, std::int16_t& nichi) const;
  bool AnalyseRaceTable(DateTime date, HtmlBuffer& text, KaisaiRecord& record) const;
  // "0307" for a scratch string marking horses 3 and 7.
  static std::string GetScratchNumbers(std::string_view scratch);
  // The reverse: sixteen "0"/"1" from a list of two-digit horse numbers.
  static void SetScratchFlags(std::string_view column, std::string& scratch);

 private:
  bool ReadKaisaiSection(std::span<const std::string> lines, std::size_t& next, KaisaiRecord& entry) const;
  void ReadRaceLine(std::string_view key, std::string_view value, KaisaiRecord& entry) const;
  std::string BuildKaisaiFile(std::span<const KaisaiRecord> entries) const;

  const Environment& env_;
  mutable clsLog log_;
  clsHorseRace horseRace_;
  std::filesystem::path folder_;
  std::filesystem::path temporaryFolder_;
  std::array<KaisaiRecord, kMaxMeetings> table_{};
  int kaisaiNo_ = 0;
  std::string damage_;
};

}  // namespace velmora
