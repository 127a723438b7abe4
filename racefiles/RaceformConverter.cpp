/*
 * Turns a saved race-card page into a RaceInfo and 出馬表.RF. AnalyseRaceform clears info_ and hands
 * ConvertPage three steps: the parse with its TakeMeeting check, the file write, and a callback
 * that copies field size, scratch string and distance into the meeting's slot. The parse scans the
 * upper-cased page for the header, race-name and table-title markers, handling whichever comes
 * first. It stores each horse row at its number minus one.
 */
#include "racefiles/RaceformConverter.h"

#include <algorithm>
#include <vector>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsCommon.h"
#include "racefiles/RaceClaim.h"
#include "racefiles/RaceformFile.h"

namespace velmora {
namespace {

// Markers of the upper-cased page.
constexpr std::string_view kHeader = "<FONT SIZE=\"+1\"><B>";
constexpr std::string_view kRaceName = "<FONT SIZE=\"+1\" COLOR=\"#009933\">";
constexpr std::string_view kTableTitle = "<TH COLSPAN=\"9\" BGCOLOR=\"#80FFFF\" ALIGN=\"CENTER\">";
constexpr std::string_view kBracketCell = "<TH BGCOLOR=";
constexpr std::string_view kNumberCell = "<TD ALIGN=";
constexpr int kTableRows = 16;  // the site lists at most sixteen runners
constexpr int kScratchLength = 16;

bool Contains(std::string_view s, std::string_view w) { return s.find(w) != std::string_view::npos; }

// Only an entry of exactly 1 counts; with horses 3 and 7 scratched the result is
// "0010001000000000".
std::string ScratchString(const RaceInfo& info) {
  std::string s(kScratchLength, '0');
  for (std::size_t e = 0; e < s.size(); ++e) {
    if (info.Horse.Scratch[e] == 1) s[e] = '1';
  }
  return s;
}

}  // namespace

RaceformConverter::RaceformConverter(const Environment& env) : PageConverter(env, "出馬表.htm", "AnalyseRaceform") {}

std::filesystem::path RaceformConverter::RaceformPath() const {
  return RaceFilePath(folder_, info_.Date, info_.Course, info_.RaceNo, "出馬表.RF");
}

ConversionResult RaceformConverter::AnalyseRaceform(KaisaiRecord& meeting, int race) {
  info_ = RaceInfo{};
  return ConvertPage(
      meeting, race, [&](std::string_view page) { return AnalyseRaceformPage(page) && TakeMeeting(meeting, race); },
      [&] { return OutputRaceform(); },
      [&](int s) {
        // Distance is clamped into the int16 field, so 70000 is stored as 32767 rather than
        // wrapping.
        meeting.Tou[s] = static_cast<std::int16_t>(info_.Tou);
        meeting.Scratch[s] = ScratchString(info_);
        meeting.Distance[s] = static_cast<std::int16_t>(std::clamp<std::int32_t>(info_.Distance, 0, INT16_MAX));
      });
}

// The file goes where the store looks for this race, so the header must
// not name another one; what the header leaves out comes from the meeting.
bool RaceformConverter::TakeMeeting(const KaisaiRecord& meeting, int race) {
  // The claim carries the header's course and race number; OtherRaceOf describes the mismatch when
  // they name another race, as "第9競走" on the race-10 page does.
  const RaceClaim claim{info_.Course, info_.RaceNo, {}};
  if (std::string other = OtherRaceOf(claim, meeting, race, "出馬表", horseRace_); !other.empty())
    return Refuse(ConversionRefusal::OtherRace, std::move(other));
  // Past the check, the meeting's course, race, date, Kai and Nichi replace the header's, and the
  // track is set to "ダ".
  info_.Course = meeting.Course;
  info_.RaceNo = race;
  info_.Date = meeting.Date.DatePart();
  info_.Track = "ダ";
  info_.Kai = meeting.Kai;
  info_.Nichi = meeting.Nichi;
  // Keeps only the header's time of day and puts it on the meeting date: 20:10 with 2010/03/13
  // gives 2010/03/13 20:10.
  info_.StartTime = DateTime(info_.Date.Serial() + info_.StartTime.TimePart().Serial());
  return true;
}

bool RaceformConverter::AnalyseRaceformPage(std::string_view page) {
  info_ = RaceInfo{};
  refusal_ = {};
  HtmlBuffer buffer(page);
  buffer.ToUpper();
  const std::string_view markers[] = {kHeader, kRaceName, kTableTitle};
  bool nameRead = false;
  bool more = true;
  while (more) {
    const std::vector<std::size_t> pos = buffer.Positions(markers);
    // A 0 position means the marker is absent, so the loop ends after the first pass with no race
    // name ahead. That pass still handles the earliest marker, which is how a table right after
    // the name is read.
    more = pos[1] > 0;
    switch (FirstFound(pos)) {
      case 0:
        // The header replaces the whole record: it must come first.
        info_ = AnalyseRaceHeader(clsCommon::GetHtmlText(buffer, kHeader, "<BR>", true, false));
        break;
      case 1:
        info_.Name = clsCommon::GetHtmlText(buffer, kRaceName, "</FONT>", true, false);
        nameRead = true;
        break;
      case 2:
        clsCommon::CutHtmlText(buffer, kTableTitle, true);
        // A page cut short inside the table would give a card with horses missing.
        if (buffer.FindExact("</TABLE>") == 0) return Broken("出馬表の馬柱が途中で切れています");
        info_.Tou = AnalyseHorseTable(buffer);
        // AnalyseHorseTable returns a count either way; only IsBroken tells a refused row from the
        // table's normal end.
        if (IsBroken()) return false;
        break;
      default:
        break;
    }
    env_.ui.ProcessEvents();
  }
  // The name is checked first: a page without it is Empty even if a table was read, and one with
  // it but no horses is NoRunners.
  if (!nameRead) return Refuse(ConversionRefusal::Empty, "出馬表がありません");
  if (info_.Tou <= 0) return Refuse(ConversionRefusal::NoRunners, "出走馬がありません");
  return true;
}

RaceInfo RaceformConverter::AnalyseRaceHeader(std::string_view header) const {
  RaceInfo r;
  std::vector<std::string> words;
  const std::int32_t n = clsCommon::SeparateString(header, words, " ");
  for (std::int32_t i = 0; i < n; ++i) {
    const std::string& w = words[static_cast<std::size_t>(i)];
    if (std::size_t at = w.find("競走"); at != std::string::npos) {
      // Drops the first code point, so "第10" gives "10"; a word starting with "競走" gives race 0.
      const std::u32string before = text::ToU32(w.substr(0, at));  // "第10" without its "第"
      r.RaceNo = before.empty() ? 0 : clsCommon::GetLong(text::FromU32(before.substr(1)));
    } else if (std::size_t m = w.find("Ｍ"); m != std::string::npos) {
      r.Distance = clsCommon::GetLong(w.substr(0, m));
    } else if (auto t = DateTime::Parse(w)) {
      r.StartTime = *t;
    }
  }
  r.Course = horseRace_.GetCourseCode(words[0]);
  return r;
}

std::int32_t RaceformConverter::AnalyseHorseTable(HtmlBuffer& buffer) {
  const std::string columns = clsCommon::GetHtmlText(buffer, "<TR>", "</TR>", true, false);
  if (!Contains(columns, "変更内容")) return 0;
  const std::string_view cells[] = {kBracketCell, kNumberCell};
  std::int32_t count = 0;
  std::int32_t waku = 0;  // a bracket cell spans the rows of its horses
  for (int r = 0; r < kTableRows; ++r) {
    HtmlBuffer row(clsCommon::GetHtmlText(buffer, "<TR>", "</TR>", true, true));
    // Two passes per row. A row opening with a bracket cell reads it first and its horse on the
    // second pass. A row without one reads its horse and keeps the previous bracket, so horse 8
    // gets bracket 7.
    for (int pass = 0; pass < 2; ++pass) {
      switch (row.FirstOf(cells)) {
        case 0:
          waku = clsCommon::GetLong(clsCommon::GetHtmlText(row, kBracketCell, "</TH>", true, false));
          break;
        case 1:
          if (!ReadHorseRow(row, waku, count)) return count;
          break;
        default:
          break;
      }
      env_.ui.ProcessEvents();
    }
  }
  return count;
}

bool RaceformConverter::ReadHorseRow(HtmlBuffer& row, std::int32_t waku, std::int32_t& count) {
  auto cell = [&row] { return clsCommon::GetHtmlText(row, kNumberCell, "</TD>", true, false); };
  const std::int32_t n = clsCommon::GetLong(cell());
  // A number of 0, or no number, skips the row; with horse 8 shown as 0 the card keeps nine
  // horses.
  if (n <= 0) return true;
  if (n > kMaxHorses) return Broken("馬番が範囲外です(" + std::to_string(n) + ")");
  const auto e = static_cast<std::size_t>(n - 1);
  HorseInfo& h = info_.Horse;
  h.Waku[e] = waku;
  const std::string name = clsCommon::GetHtmlText(row, "<TH ", "</TH>", true, false);
  // Only rows with a name count, so Tou is the number of named horses; a second named row with the
  // same number is Broken.
  if (!name.empty()) {
    if (!h.Name[e].empty()) return Broken("馬番が重複しています(" + std::to_string(n) + ")");
    h.Name[e] = name;
    ++count;
  }
  h.Sex[e] = cell();
  // Kilograms are stored in tenths: "54.5" gives 545, and a cell that is no number leaves 0.
  if (auto kg = ParseNumber(cell())) h.Hande[e] = RoundHalfEven32(*kg * 10.0);
  h.Jockey[e] = std::string(text::Trim(cell()));
  h.Weight1[e] = clsCommon::GetLong(cell());
  const std::string change = cell();
  // A change cell containing 初 stores kFirstWeighing instead of a figure.
  h.Weight2[e] = Contains(change, "初") ? kFirstWeighing : clsCommon::GetLong(change);
  const std::string note = cell();
  if (Contains(note, "除外") || Contains(note, "取消")) h.Scratch[e] = 1;
  return true;
}

bool RaceformConverter::OutputRaceform() {
  const std::filesystem::path path = RaceformPath();
  WriteError why;
  if (WriteFileAtomic(path, text::EncodeCp932(RaceformFile::Build(info_, env_.clock.Now())), why)) return true;
  log_.WriteLog("OutputRaceform", 0, PathToUtf8(path) + ":" + why.text);
  return Refuse(why.DiskFull() ? ConversionRefusal::DiskFull : ConversionRefusal::NotWritten, why.text);
}

}  // namespace velmora
