/*
 * Checks the text of a KaisaiInfo.KAI file and returns the first damage found as "行 n: ..." or an
 * empty string. CheckKaisaiText first refuses garbled bytes or control characters in any line. It
 * then walks one Cursor through the header, one section per meeting and each section's race lines.
 * Each checker consumes the lines it accepts, so the next one starts where the last stopped.
 * Because the cursor skips empty and ';' lines, these may stand anywhere. Line numbers in the
 * messages count every split line from 1, comment lines included.
 */
#include "spat4/KaisaiFileCheck.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/KaisaiRecord.h"
#include "core/RaceInfo.h"
#include "core/Text.h"
#include "core/clsHorseRace.h"

namespace velmora::kaisaifile {
namespace {

using Lines = std::vector<std::string_view>;

constexpr int kMaxScratchHorse = 16;  // the scratch column names horses 1..16
constexpr int kMaxDistance = 32767;   // what a 16-bit field keeps
// CheckRaceColumns indexes c[0]..c[8] only after checking that there are exactly this many.
constexpr std::size_t kRaceColumns = 9;

// i is the 0-based index of the line, so index 0 reads "行 1".
std::string At(std::size_t i, std::string_view what) {
  return "行 " + std::to_string(i + 1) + ": " + std::string(what);
}

// Every caller passes a minLen of at least 1, so an empty field never counts as digits.
bool IsDigits(std::string_view v, std::size_t minLen, std::size_t maxLen) {
  return v.size() >= minLen && v.size() <= maxLen && v.find_first_not_of("0123456789") == std::string_view::npos;
}

// The number of a field of digits only (at most 9 of them).
std::optional<int> Number(std::string_view v, std::size_t minLen = 1, std::size_t maxLen = 9) {
  if (!IsDigits(v, minLen, maxLen)) return std::nullopt;
  int n = 0;
  // There are at most nine digits, so n stays below 10^9 and fits in an int.
  for (char c : v) n = n * 10 + (c - '0');
  return n;
}

// "yyyy/mm/dd", a day of the calendar.
std::optional<DateTime> DateOf(std::string_view v) {
  if (v.size() != 10 || v[4] != '/' || v[7] != '/') return std::nullopt;
  const auto y = Number(v.substr(0, 4), 4, 4), m = Number(v.substr(5, 2), 2, 2), d = Number(v.substr(8, 2), 2, 2);
  if (!y || !m || !d) return std::nullopt;
  const auto date = DateTime::Parse(v);
  // The parsed date must have the same year, month and day as the digits, so a string such as
  // 2010/02/30 is refused, whether Parse rejects it or reads it as another day.
  if (!date || date->Year() != *y || date->Month() != *m || date->Day() != *d) return std::nullopt;
  return date;
}

// "hhmm" (post times) or "hh:mm" (the update stamp) with hh 00..23, mm 00..59.
bool IsTime(std::string_view v, bool colon) {
  // With a colon the hour and minute sit at offsets 0 and 3, without one at 0 and 2: "1530" and
  // "15:30" both give 15 and 30.
  if (v.size() != (colon ? 5u : 4u) || (colon && v[2] != ':')) return false;
  const auto h = Number(v.substr(0, 2), 2, 2), m = Number(v.substr(colon ? 3 : 2, 2), 2, 2);
  return h && m && *h <= 23 && *m <= 59;
}

// Garbled bytes decode to U+FFFD; no writer puts a control character in a line.
std::string CheckCharacters(const Lines& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Bytes of multibyte UTF-8 characters are all 0x80 or above, so only ASCII control codes, tab
    // included, fail the byte test.
    if (lines[i].find("\uFFFD") != std::string_view::npos) return At(i, "読めない文字があります");
    for (char c : lines[i])
      if (static_cast<unsigned char>(c) < 0x20) return At(i, "制御文字があります");
  }
  return {};
}

// The file line by line, empty and comment lines passed over.
class Cursor {
 public:
  explicit Cursor(const Lines& lines) : lines_(lines) {}

  // Skipping happens here as a side effect, so Index, Peek, Value and Line always look at the next
  // line that is not empty or a comment.
  bool AtEnd() {
    while (i_ < lines_.size() && (lines_[i_].empty() || lines_[i_].front() == ';')) ++i_;
    return i_ >= lines_.size();
  }
  std::size_t Index() const { return i_; }
  std::size_t Last() const { return lines_.empty() ? 0 : lines_.size() - 1; }
  // The next line when it is "key=..."; its value.
  std::optional<std::string_view> Value(std::string_view key) {
    if (AtEnd()) return std::nullopt;
    const std::string_view l = lines_[i_];
    // The key must be followed at once by '=', so "Course" does not match "CourseX=1", while an
    // empty value such as "Weather=" still matches.
    if (l.size() <= key.size() || l.substr(0, key.size()) != key || l[key.size()] != '=') return std::nullopt;
    ++i_;
    return l.substr(key.size() + 1);
  }
  bool Line(std::string_view want) {
    if (AtEnd() || lines_[i_] != want) return false;
    ++i_;
    return true;
  }
  std::string_view Peek() { return AtEnd() ? std::string_view() : lines_[i_]; }
  // "<what> がありません" at the line that stands where it should, or at the
  // last line when the file ends before it.
  std::string Missing(std::string_view what) {
    return AtEnd() ? At(Last(), "ファイルが " + std::string(what) + " の前で切れています")
                   : At(i_, std::string(what) + " がありません");
  }
  std::string Wrong(std::string_view what) const { return At(i_ == 0 ? 0 : i_ - 1, what); }

 private:
  const Lines& lines_;
  std::size_t i_ = 0;
};

// Reads the three header lines in order and sets meetings only once KaisaiNo has passed.
std::string CheckHeader(Cursor& in, int& meetings) {
  if (!in.Line("[KaisaiInfo]")) return in.Missing("[KaisaiInfo]");
  const auto count = in.Value("KaisaiNo");
  if (!count) return in.Missing("KaisaiNo=");
  // Exactly one digit is allowed, so "KaisaiNo=02" is refused even though its value is in range.
  const auto n = Number(*count, 1, 1);
  if (!n || *n < 1 || *n > kMaxMeetings) return in.Wrong("KaisaiNo が 1..3 ではありません");
  meetings = *n;
  const auto update = in.Value("Update");
  if (!update) return in.Missing("Update=");
  // The date is the first ten characters, and at least one space must follow before hh:mm. For
  // "2010/03/13  16:10" the time starts at 12. A result of 10 means no space; npos means nothing
  // follows the spaces or the value is shorter than ten.
  const std::size_t time = update->find_first_not_of(' ', 10);
  if (!DateOf(update->substr(0, 10)) || time == 10 || time == std::string_view::npos ||
      !IsTime(update->substr(time), true))
    return in.Wrong("Update が日付と時刻ではありません");
  return {};
}

// "0307": horses 3 and 7, in rising order.
bool IsScratchColumn(std::string_view v) {
  // An empty column passes: no horse is scratched.
  if (v.size() % 2 != 0) return false;
  int last = 0;
  for (std::size_t p = 0; p < v.size(); p += 2) {
    const auto n = Number(v.substr(p, 2), 2, 2);
    // *n <= last refuses a repeated or a falling number, and with last starting at 0 it also
    // refuses 00.
    if (!n || *n <= last || *n > kMaxScratchHorse) return false;
    last = *n;
  }
  return true;
}

std::string CheckRaceColumns(std::string_view value) {
  const std::vector<std::string_view> c = text::Split(value, ",");
  if (c.size() != kRaceColumns) return "レースの欄が " + std::to_string(kRaceColumns) + " 個ではありません";
  if (!IsTime(c[0], false)) return "発走時刻が時刻ではありません";
  if (const auto tou = Number(c[1], 2, 2); !tou || *tou > kMaxHorses) return "頭数が範囲外です";
  if (!IsScratchColumn(c[2])) return "出走取消の馬番が壊れています";
  // Columns 3, 5 and 7 must hold the fixed values "0", "2" and an empty string.
  if (c[3] != "0" || c[5] != "2" || !c[7].empty()) return "レースの欄の並びが壊れています";
  // The reader ends a value at ';' (the writer never leaves one in a name).
  if (c[4].find(';') != std::string_view::npos) return "レース名に ; があります";
  // One to five digits, then at most kMaxDistance, so 99999 has the right digits but is still
  // refused.
  if (const auto d = Number(c[6], 1, 5); !d || *d > kMaxDistance) return "距離が範囲外です";
  if (const auto sale = Number(c[8], 1, 1); !sale || *sale > 2) return "発売状況が範囲外です";
  return {};
}

// RaceKey(5) is "05R" and RaceKey(12) is "12R".
std::string RaceKey(int race) { return (race < 10 ? "0" : "") + std::to_string(race) + "R"; }

// 01R, 02R, ... in order; `races` the number found.
std::string CheckRaceLines(Cursor& in, int& races) {
  races = 0;
  // At most kMaxRaces lines are taken. A 13R line is left for the next check, which then finds it
  // as an extra line or a bad section header.
  while (races < kMaxRaces) {
    const std::string key = RaceKey(races + 1);
    const auto value = in.Value(key);
    // The first key not found ends the list without an error; the caller compares the count with
    // RaceNo.
    if (!value) return {};
    // A race line that is present but broken is reported at that line, prefixed with its key.
    if (std::string p = CheckRaceColumns(*value); !p.empty()) return in.Wrong(key + ": " + p);
    ++races;
  }
  return {};
}

std::string CheckSection(Cursor& in, DateTime day, int& lastId, int& races) {
  const std::string_view head = in.Peek();
  // The header must be "[KaisaiID", two digits and "]", twelve characters in all.
  const auto id = head.size() == 12 && head.substr(0, 9) == "[KaisaiID" && head.back() == ']'
                      ? Number(head.substr(9, 2), 2, 2)
                      : std::nullopt;
  if (!id) return in.Missing("[KaisaiID..]");
  // The line consumed here is the one Peek returned, because Peek already skipped to it.
  in.Line(head);
  // lastId starts at -1, so the first section may be 00. Ids must then rise strictly and stay
  // below kMaxMeetings, and gaps such as 00 followed by 02 are allowed.
  if (*id >= kMaxMeetings || *id <= lastId) return in.Wrong("開催の番号が順に並んでいないか範囲外です");
  lastId = *id;
  const auto date = in.Value("Date");
  if (!date) return in.Missing("Date=");
  const auto d = DateOf(*date);
  if (!d) return in.Wrong("Date が日付ではありません");
  // Only the date part of day is compared, so a day value that carries a time still matches its
  // date.
  if (*d != day.DatePart()) return in.Wrong("Date がフォルダの日付 " + day.Format("yyyy/mm/dd") + " と違います");
  const auto course = in.Value("Course");
  if (!course) return in.Missing("Course=");
  const auto code = Number(*course, 2, 2);
  // Code 00 is taken without a lookup; any other code must give a non-empty course name.
  if (!code || (*code != 0 && clsHorseRace().GetCourse(*code).empty()))
    return in.Wrong("Course が競馬場の番号ではありません");
  const auto raceNo = in.Value("RaceNo");
  if (!raceNo) return in.Missing("RaceNo=");
  const auto count = Number(*raceNo, 2, 2);
  if (!count || !KaisaiRecord::IsRace(*count)) return in.Wrong("RaceNo が 01..12 ではありません");
  // These keys are optional, and nothing is consumed when one is absent. When one is present, its
  // value must be empty or one or two digits.
  for (std::string_view key : {"Weather", "BabaTurf", "BabaDirt"}) {
    if (const auto v = in.Value(key); v && !v->empty() && !Number(*v, 1, 2))
      return in.Wrong(std::string(key) + " が数値ではありません");
  }
  const auto kaisai = in.Value("Kaisai");
  if (!kaisai) return in.Missing("Kaisai=");
  if (!Number(*kaisai, 4, 4)) return in.Wrong("Kaisai が4桁の数字ではありません");
  if (std::string p = CheckRaceLines(in, races); !p.empty()) return p;
  // When there are fewer race lines than RaceNo, the message names the line where the next one
  // should stand.
  if (races < *count) return in.Missing(RaceKey(races + 1) + "=");
  return {};
}

}  // namespace

std::string CheckKaisaiText(std::string_view utf8, DateTime day) {
  const Lines lines = text::SplitLines(utf8);
  if (std::string p = CheckCharacters(lines); !p.empty()) return p;
  Cursor in(lines);
  int meetings = 0;
  if (std::string p = CheckHeader(in, meetings); !p.empty()) return p;
  int lastId = -1;
  for (int m = 0; m < meetings; ++m) {
    int races = 0;
    if (std::string p = CheckSection(in, day, lastId, races); !p.empty()) return p;
    // A section that is not the last must list all kMaxRaces races, otherwise the reader would run
    // its lines into the next meeting.
    if (m + 1 < meetings && races < kMaxRaces) return in.Missing(RaceKey(races + 1) + "=");
  }
  // Anything left after the last section is refused, for example a section beyond what KaisaiNo
  // declares.
  if (!in.AtEnd()) return At(in.Index(), "最後の開催のあとに余分な行があります");
  return {};
}

}  // namespace velmora::kaisaifile
