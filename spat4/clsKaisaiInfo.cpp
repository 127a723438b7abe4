/*
 * Builds the table of up to kMaxMeetings meetings for a day from two sources: the saved meeting
 * page, scanned by AnalyseKaisaiBuffer for date cells, header cells and race forms in page order,
 * and the day's KaisaiInfo.KAI, which LoadKaisaiInfo checks before ReadKaisaiText fills the table.
 * SaveKaisaiInfo writes records back in that line format through an atomic write, and FileTimesOf
 * stamps each race with the write times of its files in the day folder. table_ and kaisaiNo_ are
 * shared by both readers; the page parse clears them first, the file reader does not clear the
 * table.
 */
#include "spat4/clsKaisaiInfo.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "spat4/KaisaiFileCheck.h"

namespace velmora {
namespace {

// The markers are upper case because the page reaches the parser upper-cased, by AnalyseKaisaiInfo
// and AnalyseKaisaiPage alike.
constexpr std::string_view kDateCell = "<TH HEIGHT=\"25\">";
constexpr std::string_view kHeaderCell = "<TH COLSPAN=\"7\" BGCOLOR=\"#90E5FF\">";
constexpr std::string_view kRaceForm = "<FORM METHOD=\"POST\" NAME=\"ACTION\" ACTION=\"/KEIBA/PC\">";
// A race table is read as twelve rows whatever number of races it holds.
constexpr int kRowsPerTable = 12;
// Scratch strings hold one '0' or '1' flag for each horse number 1 to 16.
constexpr int kScratchLength = 16;

// A value written into one line of the file never carries a line break or
// another control character (the file check refuses them), and a race name
// never a comma (it would shift the columns that follow it when the line is
// read back) nor a semicolon (the reader takes the rest of the line for a
// comment).
std::string OneLineValue(std::string_view v) {
  std::string s;
  std::copy_if(v.begin(), v.end(), std::back_inserter(s), [](char c) { return static_cast<unsigned char>(c) >= 0x20; });
  // Full-width forms replace the two characters rather than dropping them, so "名前,に\r\nカンマ" is
  // written as "名前，にカンマ".
  return text::ReplaceAll(text::ReplaceAll(s, ",", "，"), ";", "；");
}

// Two digits with a leading zero: 3 gives "03".
std::string Digits2(std::int64_t v) { return FormatZeroPad(v, 2); }

// Moves the cursor as taking the cell "<TD" .. "</TD>" would, without the text.
void SkipCell(HtmlBuffer& row) {
  constexpr std::string_view kEnd = "</TD>";
  // A position of 0 means no further cell, which leaves the cursor where it is; Drop(at - 1) puts
  // it on the '<' and the second Drop moves it past "</TD>".
  const std::size_t at = row.FindExact("<TD");
  if (at == 0) return;
  row.Drop(at - 1);
  row.Drop(row.FindExactNear(kEnd) + kEnd.size() - 1);
}

}  // namespace

// Starts on the program folder's default data and saved-pages folders until SetFolder and
// SetTemporaryFolder replace them.
clsKaisaiInfo::clsKaisaiInfo(const Environment& env)
    : env_(env),
      log_(env),
      folder_(env.programFolder.DefaultData()),
      temporaryFolder_(env.programFolder.SavedPages()) {}

// The file sits in the date's day folder under folder_; for 2010-03-13 the tests find it at
// data/2010/03月13日/KaisaiInfo.KAI.
std::filesystem::path clsKaisaiInfo::KaisaiFilePath(DateTime date) const {
  return DayFolder(folder_, date) / "KaisaiInfo.KAI";
}

KaisaiRecord clsKaisaiInfo::GetKaisai(int index) const {
  if (index < 0 || index >= kMaxMeetings) return KaisaiRecord{};
  return table_[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------
// The meeting page

int clsKaisaiInfo::AnalyseKaisaiInfo() {
  // Cleared before the read, so a missing or refused page leaves an empty table and a count of 0.
  table_.fill(KaisaiRecord{});
  kaisaiNo_ = 0;
  const std::filesystem::path page = MeetingPagePath();
  std::string bytes;
  const FileReadResult read = ReadBoundedFile(page, bytes, filelimit::kSavedPage);
  if (!read.Ok()) {
    // Only a refused file (a link, a FIFO, one too large) is logged; a page that is simply missing
    // returns 0 silently.
    if (read.Refused()) log_.WriteLog("SPAT4", 0, "開催情報解析:" + DescribeRefusal(page, read));
    return 0;
  }
  // Decoded and upper-cased in one pass into the code points the cursor
  // holds; the bytes go before the parse begins.
  std::u32string text = text::DecodeCp932ToU32(bytes, true);
  bytes = std::string();
  return AnalyseKaisaiBuffer(HtmlBuffer(std::move(text)));
}

int clsKaisaiInfo::AnalyseKaisaiPage(std::string_view page) {
  // UTF-8 text is converted and upper-cased one code point for one, so it matches the upper-case
  // markers as the file path's decoding does.
  std::u32string text = text::ToU32(page);
  text::UpperCaseOneForOne(text);
  return AnalyseKaisaiBuffer(HtmlBuffer(std::move(text)));
}

int clsKaisaiInfo::AnalyseKaisaiBuffer(HtmlBuffer buffer) {
  // Cleared here as well, since AnalyseKaisaiBuffer is also called directly.
  table_.fill(KaisaiRecord{});
  kaisaiNo_ = 0;
  // Date, course, kai and nichi carry over from the last cells seen, so each race form takes the
  // date and header above it in the page.
  DateTime date;
  std::int32_t course = 0;
  std::int16_t kai = 0;
  std::int16_t nichi = 0;
  int count = 0;
  const std::string_view markers[] = {kDateCell, kHeaderCell, kRaceForm};
  // The loop goes on while a race form lies ahead; on the pass that finds none it still handles
  // whichever date or header cell comes first, then ends.
  bool formFound = true;
  while (formFound) {
    std::vector<std::size_t> pos = buffer.Positions(markers);
    formFound = pos[2] > 0;
    // Each pass takes the marker nearest the cursor, so cells are handled in page order.
    switch (FirstFound(pos)) {
      case 0:
        date = GetKaisaiDate(clsCommon::GetHtmlText(buffer, kDateCell, "</TH>", true, false));
        break;
      case 1:
        course = GetKaisaiHeader(clsCommon::GetHtmlText(buffer, kHeaderCell, "</TH>", true, false), kai, nichi);
        break;
      case 2: {
        clsCommon::CutHtmlText(buffer, kRaceForm, false);
        KaisaiRecord record;
        if (AnalyseRaceTable(date, buffer, record)) {
          // A fourth meeting voids the whole page: the table is cleared and 0 returned instead of
          // keeping the first three.
          if (count >= kMaxMeetings) {
            log_.WriteLog("SPAT4", 0, "開催情報解析:開催が4場以上あります");
            table_.fill(KaisaiRecord{});
            return 0;
          }
          record.Date = date;
          record.Course = course;
          record.Kai = kai;
          record.Nichi = nichi;
          table_[static_cast<std::size_t>(count++)] = std::move(record);
        }
        break;
      }
      default:
        break;
    }
    // Gives the user interface a turn after each marker, so a long page does not hold it up.
    env_.ui.ProcessEvents();
  }
  // The count stands only when the last header named a known course; a final unknown course voids
  // every meeting already found.
  if (course == 0) count = 0;
  kaisaiNo_ = count;
  return count;
}

DateTime clsKaisaiInfo::GetKaisaiDate(std::string_view cell) const {
  std::string s = clsCommon::RemoveTAB(cell);
  // Only a cell holding both 現在 and 開催要領 is the date cell; any other gives the empty date.
  if (s.find("現在") == std::string::npos || s.find("開催要領") == std::string::npos) return DateTime();
  std::vector<std::string> pieces;
  std::int32_t n = clsCommon::SeparateString(s, pieces, " ");
  // The first space-separated piece that parses as a date of serial 1 or more wins: "2010/03/12
  // 現在の開催要領" gives 2010-03-12.
  for (std::int32_t i = 0; i < n; ++i) {
    auto d = DateTime::Parse(pieces[static_cast<std::size_t>(i)]);
    if (d && d->Serial() >= 1.0) return d->DatePart();
  }
  // A date cell without a parsable date falls back to today from the clock.
  return env_.clock.Today();
}

std::int32_t clsKaisaiInfo::GetKaisaiHeader(std::string_view cell, std::int16_t& kai, std::int16_t& nichi) const {
  kai = 0;
  nichi = 0;
  std::int32_t course = 0;
  std::vector<std::string> pieces;
  // Tabs and line feeds go before the split on spaces: "大井競馬 第13回 第3日" gives three pieces.
  std::int32_t n = clsCommon::SeparateString(clsCommon::RemoveLF(clsCommon::RemoveTAB(cell)), pieces, " ");
  // Takes the text before the mark and drops its first code point, so "第13回" gives 13; the value
  // is clamped into the int16 range.
  auto numberBefore = [](std::string_view piece, std::string_view mark) -> std::int16_t {
    std::string_view t = text::Trim(piece);
    std::string before(t.substr(0, t.find(mark)));
    std::u32string cps = text::ToU32(before);
    if (cps.empty()) return 0;
    return static_cast<std::int16_t>(
        std::clamp<std::int32_t>(clsCommon::GetLong(text::FromU32(cps.substr(1))), INT16_MIN, INT16_MAX));
  };
  for (std::int32_t i = 0; i < n; ++i) {
    const std::string& piece = pieces[static_cast<std::size_t>(i)];
    // The tests run in this order, so a piece with 競馬 counts only as the course and one holding
    // both 回 and 日 counts as kai.
    if (piece.find("競馬") != std::string::npos) {
      course = horseRace_.GetCourseCode(piece);
    } else if (piece.find("回") != std::string::npos) {
      kai = numberBefore(piece, "回");
    } else if (piece.find("日") != std::string::npos) {
      nichi = numberBefore(piece, "日");
    }
  }
  // A course code of 0 or below returns 0, which voids the page when it is the last header.
  return course > 0 ? course : 0;
}

bool clsKaisaiInfo::AnalyseRaceTable(DateTime date, HtmlBuffer& text, KaisaiRecord& record) const {
  record = KaisaiRecord{};
  bool found = false;
  // Twelve rows are taken; once no "<TR>" is left, tr stays default-constructed for that row.
  for (int row = 0; row < kRowsPerTable; ++row) {
    // The row from "<TR>" through the "<" of "</TR>", as the cell steps see
    // it: a window of the page, not a copy.
    HtmlBuffer tr;
    if (const std::size_t at = text.FindExact("<TR>")) {
      text.Drop(at - 1);
      const std::size_t end = text.FindExactNear("</TR>");
      // tr is a window up to the '<' of "</TR>", and the cursor then moves past "</TR>" so the
      // next row begins after this one.
      tr = text.Window(end);
      text.Drop(end + std::string_view("</TR>").size() - 1);
    }
    int race = 0;
    for (int cell = 1; cell <= 6; ++cell) {
      // A cell whose text is not used (4 and 6, and all but the first of a
      // row without a race number) is passed over, its text never made.
      if (cell != 1 && !(KaisaiRecord::IsRace(race) && (cell == 2 || cell == 3 || cell == 5))) {
        SkipCell(tr);
        continue;
      }
      std::string value(text::Trim(clsCommon::RemoveTAB(clsCommon::GetHtmlText(tr, "<TD", "</TD>", true, false))));
      switch (cell) {
        case 1: {
          // The number stops at the first R: "10R" gives 10.
          std::size_t r = value.find('R');
          if (r != std::string::npos) value.resize(r);
          race = clsCommon::GetLong(value);
          // RaceNo is the highest race number seen, so rows need not be in order.
          record.RaceNo = std::max(record.RaceNo, race);
          break;
        }
        case 2:
          if (KaisaiRecord::IsRace(race)) {
            // Only a time of day (serial below 1) counts, added to the meeting date: "14:30" on
            // 2010-03-13 gives 2010-03-13 14:30.
            auto t = DateTime::Parse(value);
            if (t && t->Serial() < 1.0)
              record.StartTime[KaisaiRecord::Slot(race)] = DateTime(date.Serial() + t->Serial());
          }
          break;
        case 3:
          // Line feeds inside the cell are dropped: "第2競走\n特別" becomes "第2競走特別".
          if (KaisaiRecord::IsRace(race)) record.Name[KaisaiRecord::Slot(race)] = clsCommon::RemoveLF(value);
          break;
        case 5:
          if (KaisaiRecord::IsRace(race)) {
            const int slot = KaisaiRecord::Slot(race);
            // 締切 or 確 定 marks the race closed (2) whatever the time; otherwise it is on sale (1)
            // only while the clock is before the post time, so at 15:10 a 15:30 race reads 1.
            if (value.find("締切") != std::string::npos || value.find("確 定") != std::string::npos) {
              record.Sale[slot] = 2;
            } else {
              record.Sale[slot] = env_.clock.Now() < record.StartTime[slot] ? 1 : 2;
            }
            // The page parse reads no runner count; each race found gets 16.
            record.Tou[slot] = 16;
            // A table counts as a meeting once any row with a race number reaches cell 5.
            found = true;
          }
          break;
        default:
          break;
      }
    }
  }
  // A race number above 12 on the page names no slot of the record.
  record.RaceNo = std::min(record.RaceNo, kMaxRaces);
  return found;
}

// ---------------------------------------------------------------------------
// KaisaiInfo.KAI

std::string clsKaisaiInfo::GetScratchNumbers(std::string_view scratch) {
  std::string out;
  // Position n of the flag string is horse n: "0010001000000000" gives "0307"; flags past 16 or
  // past the string's end are not read.
  for (int n = 1; n <= kScratchLength && n <= static_cast<int>(scratch.size()); ++n) {
    if (scratch[static_cast<std::size_t>(n - 1)] == '1') out += Digits2(n);
  }
  return out;
}

void clsKaisaiInfo::SetScratchFlags(std::string_view column, std::string& scratch) {
  // All sixteen flags start at '0', and a column whose first two characters are not a positive
  // number leaves them so.
  scratch.assign(kScratchLength, '0');
  if (clsCommon::GetLong(column, 1, 2) <= 0) return;
  // The column is read two characters at a time, "0307" setting flags 3 and 7; an odd last
  // character and numbers outside 1 to 16 are ignored.
  for (std::size_t i = 0; i + 2 <= column.size(); i += 2) {
    std::int32_t n = clsCommon::GetLong(column.substr(i, 2));
    if (n >= 1 && n <= kScratchLength) scratch[static_cast<std::size_t>(n - 1)] = '1';
  }
}

std::string clsKaisaiInfo::BuildKaisaiFile(std::span<const KaisaiRecord> entries) const {
  const DateTime now = env_.clock.Now();
  // Only entries with a date count toward KaisaiNo, and only they get a section.
  long valid = std::count_if(entries.begin(), entries.end(), [](const KaisaiRecord& r) { return r.Date.Serial() > 0; });
  std::string out;
  auto line = [&out](std::string_view l) {
    out += l;
    out += "\r\n";
  };
  line(";ベルモラ for SPAT4 開催情報");
  line(";作成日：" + now.Format("yyyy/mm/dd") + " " + now.Format("hh:nn:ss"));
  line("[KaisaiInfo]");
  line("KaisaiNo=" + std::to_string(valid));
  line("Update=" + now.Format("yyyy/mm/dd") + "  " + now.Format("hh:nn"));
  line("");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const KaisaiRecord& r = entries[i];
    if (r.Date.Serial() <= 0) continue;
    // The section number is the entry's index in the span, so an entry at index 2 is written as
    // [KaisaiID02] even when index 1 is empty.
    line("[KaisaiID" + Digits2(static_cast<std::int64_t>(i)) + "]");
    line("Date=" + r.Date.Format("yyyy/mm/dd"));
    line("Course=" + Digits2(r.Course));
    line("RaceNo=" + Digits2(r.RaceNo));
    line("Weather=");
    line("BabaTurf=");
    line("BabaDirt=");
    // Kai and Nichi as four digits: 13 and 3 give "1303".
    line("Kaisai=" + Digits2(r.Kai) + Digits2(r.Nichi));
    line(";ﾚｰｽ番号,発走時間,頭数,出走取消,乗替,ﾚｰｽ名,ﾄﾗｯｸ,距離,ｸﾗｽ,発売");
    // All twelve race lines are written whatever RaceNo says; a race without a time writes "0000"
    // and zeros, as in "11R=0000,00,,0,,2,0,,0".
    for (int k = 1; k <= kMaxRaces; ++k) {
      const int s = KaisaiRecord::Slot(k);
      const DateTime t = r.StartTime[s];
      // The change column is written as 0, the track as 2 and the class column left empty for
      // every race, whatever the record holds.
      line(Digits2(k) + "R=" + (t.IsEmpty() ? std::string("0000") : t.Format("hhnn")) + "," + Digits2(r.Tou[s]) + "," +
           GetScratchNumbers(r.Scratch[s]) + ",0," + OneLineValue(r.Name[s]) + ",2," + std::to_string(r.Distance[s]) +
           ",," + std::to_string(r.Sale[s]));
    }
  }
  return out;
}

bool clsKaisaiInfo::SaveKaisaiInfo(std::span<const KaisaiRecord> entries) {
  // Entry 0's date picks the day folder; an undated entry 0 writes nothing, even if later entries
  // are dated.
  if (entries.empty() || entries[0].Date.IsEmpty()) return false;
  std::filesystem::path file = KaisaiFilePath(entries[0].Date);
  std::string error;
  // Encoded to code page 932 and written whole through WriteFileAtomic; on failure the path and
  // error text are shown and logged.
  if (WriteFileAtomic(file, text::EncodeCp932(BuildKaisaiFile(entries)), &error)) return true;
  std::string message = PathToUtf8(file) + ":" + error;
  env_.ui.ShowMessage(message, "ベルモラSPAT4", MessageIcon::Warning, MessageButtons::Ok);
  log_.WriteLog("開催情報出力", 0, message);
  return false;
}

bool clsKaisaiInfo::LoadKaisaiInfo(DateTime RaceDate) {
  // Damage is cleared so it describes only this call; the empty date means today from the clock.
  damage_.clear();
  if (RaceDate.IsEmpty()) RaceDate = env_.clock.Today();
  std::filesystem::path file = KaisaiFilePath(RaceDate.DatePart());
  std::string bytes;
  const FileReadResult read = ReadBoundedFile(file, bytes, filelimit::kMeetingFile);
  // A missing file is not damage: false, with Damage() empty and kaisaiNo_ untouched.
  if (read.outcome == ReadOutcome::Missing) return false;
  if (!read.Ok()) {  // a link, a FIFO, a file far larger than any meeting file: damaged, not read
    damage_ = PathToUtf8(file) + " " + read.reason;
    log_.WriteLog("開催情報読みこみ", 0, "ファイルが壊れています: " + damage_);
    kaisaiNo_ = 0;
    return false;
  }
  const std::string content = text::DecodeCp932(bytes);
  bytes = std::string();
  // A damaged file is not read at all: what the lenient reader would take
  // from it is another table than the one written.
  if (std::string problem = kaisaifile::CheckKaisaiText(content, RaceDate.DatePart()); !problem.empty()) {
    damage_ = PathToUtf8(file) + " " + problem;
    log_.WriteLog("開催情報読みこみ", 0, "ファイルが壊れています: " + damage_);
    kaisaiNo_ = 0;
    return false;
  }
  // The table is not cleared here, so meetings the file does not name keep the values they had.
  return ReadKaisaiText(content);
}

bool clsKaisaiInfo::ReadKaisaiText(std::string_view content) {
  std::vector<std::string> lines;
  for (std::string_view l : text::SplitLines(content)) {
    // Each line is upper-cased and stripped of its ';' comment before any match, so keys match in
    // any letter case and the writer's comment lines become empty.
    lines.push_back(clsCommon::EraseComment(text::ToUpper(l)));
  }
  bool result = false;
  bool inHeader = false;
  std::size_t next = 0;
  while (next < lines.size()) {
    const std::string& l = lines[next++];
    // A [KAISAIINFO] line opens the header; in it a KAISAINO line sets the count and an UPDATE
    // line closes it, and header lines are never taken for sections.
    if (l.find("[KAISAIINFO]") != std::string::npos) {
      inHeader = true;
      continue;
    }
    if (inHeader) {
      if (l.find("KAISAINO") != std::string::npos) {
        std::size_t eq = l.find('=');
        // The table holds three meetings; a larger count names entries that do not exist.
        kaisaiNo_ = std::clamp<std::int32_t>(eq == std::string::npos ? 0 : clsCommon::GetLong(l.substr(eq + 1)), 0,
                                             kMaxMeetings);
        result = true;
      }
      if (l.find("UPDATE") != std::string::npos) inHeader = false;
      continue;
    }
    if (l.find("[KAISAIID") != std::string::npos) {
      // The index is read from the two characters before the last, so "[KAISAIID05]" gives "05".
      std::string idx = l.size() >= 3 ? l.substr(l.size() - 3, 2) : std::string();
      std::int32_t index = clsCommon::GetLong(idx);
      // An index outside 0 to 2 warns, logs and stops reading, returning whether the count line
      // was already seen.
      if (index < 0 || index >= kMaxMeetings) {
        std::string description = "開催情報の番号が範囲外です(" + idx + ")";
        env_.ui.ShowMessage(description + "【LoadKaisaiInfo】", "ベルモラSPAT4", MessageIcon::Warning,
                            MessageButtons::Ok);
        log_.WriteLog("開催情報読みこみ", 0, description);
        return result;
      }
      // The section reader moves next past the lines it took, so this loop goes on after them.
      ReadKaisaiSection(lines, next, table_[static_cast<std::size_t>(index)]);
    }
  }
  return result;
}

bool clsKaisaiInfo::ReadKaisaiSection(std::span<const std::string> lines, std::size_t& next,
                                      KaisaiRecord& entry) const {
  // Reads key=value lines until a race line numbered above 11 or the end of the text; lines
  // without '=' are passed over.
  while (next < lines.size()) {
    const std::string& l = lines[next++];
    std::size_t eq = l.find('=');
    if (eq == std::string::npos) continue;
    std::string_view key = std::string_view(l).substr(0, eq);
    std::string_view value = std::string_view(l).substr(eq + 1);
    auto has = [&key](std::string_view w) { return key.find(w) != std::string_view::npos; };
    auto number16 = [&value] {
      return static_cast<std::int16_t>(std::clamp<std::int32_t>(clsCommon::GetLong(value), INT16_MIN, INT16_MAX));
    };
    // COURSE, RACENO and BABATURF all contain R, so they are tested before the race-line case,
    // which also needs a comma in the value.
    if (has("COURSE")) {
      entry.Course = clsCommon::GetLong(value);
    } else if (has("RACENO")) {
      entry.RaceNo = std::clamp<std::int32_t>(clsCommon::GetLong(value), 0, kMaxRaces);
    } else if (has("WEATHER")) {
      entry.Weather = number16();
    } else if (has("BABATURF")) {
      entry.BabaTurf = number16();
    } else if (has("BABADIRT")) {
      entry.BabaDirt = number16();
    } else if (has("DATE")) {
      if (auto d = DateTime::Parse(value); d && d->Serial() >= 1.0) entry.Date = d->DatePart();
    } else if (has("KAISAI")) {
      // Kai is the first two characters and Nichi the last two code points: "1303" gives 13 and 3.
      entry.Kai = static_cast<std::int16_t>(clsCommon::GetLong(value, 1, 2));
      std::u32string v = text::ToU32(value);
      entry.Nichi =
          static_cast<std::int16_t>(clsCommon::GetLong(text::FromU32(v.size() >= 2 ? v.substr(v.size() - 2) : v)));
    } else if (has("R") && value.find(',') != std::string_view::npos) {
      ReadRaceLine(key, value, entry);
      // The twelfth race line ends the section and hands control back to ReadKaisaiText.
      if (clsCommon::GetLong(key, 1, 2) > 11) return true;
    }
  }
  return false;
}

void clsKaisaiInfo::ReadRaceLine(std::string_view key, std::string_view value, KaisaiRecord& entry) const {
  // The race number is the key's first two characters: "05R" gives 5; a number that is not a race
  // leaves the record as it is.
  const std::int32_t k = clsCommon::GetLong(key, 1, 2);
  if (!KaisaiRecord::IsRace(k)) return;
  const int s = KaisaiRecord::Slot(k);
  std::vector<std::string> col;
  std::int32_t n = clsCommon::SeparateString(value, col, ",");
  // A line with fewer than eight columns only marks its race as not on sale (0).
  if (n < 8) {
    entry.Sale[s] = 0;
    return;
  }
  // Hours from the first two characters and minutes from the last two of column 0, added to
  // entry.Date as read so far: "1430" gives 14:30 on the section's Date.
  std::int32_t hh = clsCommon::GetLong(col[0], 1, 2);
  std::u32string c1 = text::ToU32(col[0]);
  std::int32_t mm = clsCommon::GetLong(text::FromU32(c1.size() >= 2 ? c1.substr(c1.size() - 2) : c1));
  entry.StartTime[s] = DateTime(entry.Date.Serial() + (hh * 60.0 + mm) / 1440.0);
  // The runner count is clamped to 0 to 18.
  entry.Tou[s] = static_cast<std::int16_t>(std::clamp<std::int32_t>(clsCommon::GetLong(col[1]), 0, 18));
  // The flags are replaced only when column 2 parses as a number, so an empty column leaves
  // Scratch as it was.
  if (ParseNumber(col[2])) SetScratchFlags(col[2], entry.Scratch[s]);
  // Column 3 is not read; columns 4 to 7 give name, track, distance (clamped to 0 to 32767) and
  // class.
  entry.Name[s] = col[4];
  entry.Track[s] = static_cast<std::int16_t>(clsCommon::GetLong(col[5]));
  entry.Distance[s] = static_cast<std::int16_t>(std::clamp<std::int32_t>(clsCommon::GetLong(col[6]), 0, INT16_MAX));
  entry.RaceClass[s] = static_cast<std::int16_t>(clsCommon::GetLong(col[7]));
  // Sale comes from the clock, not from the file: at 15:10 a 15:00 race reads 2 and a 15:30 race
  // 1.
  entry.Sale[s] = env_.clock.Now() < entry.StartTime[s] ? 1 : 2;
}

void clsKaisaiInfo::CheckFileState(std::span<KaisaiRecord> entries) const {
  for (KaisaiRecord& r : entries) {
    // Only the RaceFileTimes part of each dated record is replaced.
    if (r.Date.Serial() > 0) static_cast<RaceFileTimes&>(r) = FileTimesOf(r);
  }
}

// Races past RaceNo keep the times they have.
RaceFileTimes clsKaisaiInfo::FileTimesOf(const KaisaiRecord& meeting) const {
  RaceFileTimes times = meeting;
  if (meeting.Date.Serial() <= 0) return times;
  const std::filesystem::path day = DayFolder(folder_, meeting.Date);
  const std::string course = horseRace_.GetCourse(meeting.Course);
  // Each race's odds, race-card and results files are looked up by name without regard to letter
  // case; a missing file gives the empty time.
  for (int k = 1; k <= std::min(meeting.RaceNo, kMaxRaces); ++k) {
    const int s = KaisaiRecord::Slot(k);
    auto stamp = [&](std::string_view suffix) {
      auto f = FindFileNoCase(day, RaceFileName(course, k, suffix));
      return f ? FileWriteTime(*f) : DateTime();
    };
    times.OddsTime[s] = stamp("オッズ.ODD");
    times.RaceformTime[s] = stamp("出馬表.RF");
    times.SeisekiTime[s] = stamp("成績.SEI");
  }
  return times;
}

}  // namespace velmora
