/*
 * Turns one race's odds into a text file and reads such files back. Build writes CRLF lines
 * through TextOut: a [RaceInfo] header of key=value lines, then an [Odds] section in which each
 * "#ODDSnn=" key is followed by fixed-width field lines or "kk:" table lines. Read walks the lines
 * with a single forward LineCursor and hands each #odds key to ReadSection, which takes that
 * section's lines from the same cursor so the main loop never sees them. Each field is zero-padded
 * digits, "*" for out or "-" for none; FieldValue maps these back. ReadRaceHead reads only the
 * header keys before [odds].
 */
#include "racefiles/OddsFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "core/BetType.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"
#include "core/clsIniFile.h"

namespace velmora {
namespace {

constexpr int kFileHorses = 16;  // fields of a horse line, lines of a horse table
// Rows and columns of the bracket tables.
constexpr int kBrackets = 8;
// Characters per field in every line except the sanrentan tables.
constexpr int kWidth = 6;
constexpr int kSanrentanWidth = 7;

// --- Writing ------------------------------------------------------------------

class TextOut {
 public:
  // With no argument this writes a blank line.
  void Line(std::string_view l = {}) {
    out_ += l;
    out_ += "\r\n";
  }
  void Field(std::int32_t v, int width) {
    // Put writes at most 9 characters, so 16 bytes is enough.
    char buf[16];
    out_.append(buf, Put(buf, v, width));
  }
  // A row of fields, written into the text at once.
  template <std::size_t N>
  void Fields(const std::array<std::int32_t, N>& row, int count, int width) {
    // Each field takes at most 9 characters, so N × 16 bytes holds a full row; count is capped at
    // N by the loop.
    char buf[N * 16];
    std::size_t n = 0;
    for (int f = 0; f < count && f < static_cast<int>(N); ++f)
      n += Put(buf + n, row[static_cast<std::size_t>(f)], width);
    out_.append(buf, n);
  }
  // Table lines "01:" .. for entries (k, 1..count).
  template <typename Table>
  void TableLines(const Table& table, int count, int width) {
    for (int k = 1; k <= count; ++k) {
      // Two-digit row label, e.g. k = 7 gives "07:"; row k-1 then supplies count fields.
      const char label[] = {static_cast<char>('0' + k / 10 % 10), static_cast<char>('0' + k % 10), ':'};
      out_.append(label, 3);
      Fields(table[static_cast<std::size_t>(k - 1)], count, width);
      out_ += "\r\n";
    }
  }
  std::string& Text() { return out_; }

 private:
  // One field of `width` (1..9) characters at p: the value right-aligned in
  // zeros, "*" for out, "-" for none or a value too wide. Returns the width.
  static std::size_t Put(char* p, std::int32_t v, int width) {
    // kLimits[w] is 10^w, the first value that no longer fits in w digits; width must stay within
    // 0..9 to index it.
    static constexpr std::int32_t kLimits[] = {1,      10,      100,      1000,      10000,
                                               100000, 1000000, 10000000, 100000000, 1000000000};
    const auto w = static_cast<std::size_t>(width);
    // E.g. width 6 with v = 1234567 is at least 1000000, so it writes "------".
    if (v == kOddsOut || v < 0 || v >= kLimits[w]) {
      std::memset(p, v == kOddsOut ? '*' : '-', w);
      return w;
    }
    // Fills digits from the right; once v reaches 0 the rest become '0', so 125 at width 6 gives
    // "000125".
    for (std::size_t i = w; i-- > 0; v /= 10) p[i] = static_cast<char>('0' + v % 10);
    return w;
  }

  std::string out_;
};

std::string Flag(bool b) { return b ? "1" : "0"; }

// "#ODDS06=": the odds file's key of a bet type (core/BetType.h).
std::string KeyOf(BetType b) {
  // Writes the key as two digits, e.g. oddsFileKey 6 gives "#ODDS06=".
  const int k = Traits(b).oddsFileKey;
  return std::string{'#', 'O', 'D', 'D', 'S', static_cast<char>('0' + k / 10), static_cast<char>('0' + k % 10), '='};
}

// A value written into one line never carries a line break of its own.
std::string OneLine(std::string_view v) { return text::ReplaceAll(text::ReplaceAll(v, "\r", ""), "\n", ""); }

// "0307" for horses 3 and 7 of the field marked in the scratch string; "00" for none.
std::string ScratchNumbers(std::string_view scratch, int tou) {
  clsHorseRace horseRace;
  std::string out;
  for (int h = 1; h <= tou; ++h)
    if (horseRace.IsScratch(scratch, h)) out += FormatZeroPad(h, 2);
  // An empty scan of 1..tou writes "00", so the Scratch line is never empty.
  return out.empty() ? "00" : out;
}

// --- Reading ------------------------------------------------------------------

class LineCursor {
 public:
  // The cursor only moves forward; Read and ReadSection share one instance, so lines taken by a
  // section are consumed for the caller too.
  explicit LineCursor(std::span<const std::string_view> lines) : lines_(lines) {}
  bool Next(std::string_view& line) {
    if (next_ >= lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }

 private:
  std::span<const std::string_view> lines_;
  std::size_t next_ = 0;
};

// With pure ASCII a code point is a byte, so MidCp can use plain substr.
bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// code points [from, from + n) of s, 0-based.
std::string_view MidCp(std::string_view s, std::size_t from, std::size_t n, bool ascii) {
  // Guarding from >= size avoids substr throwing; substr itself shortens n at the end of the text.
  if (ascii) return from >= s.size() ? std::string_view() : s.substr(from, n);
  // Non-ASCII text is cut by code points, so a multibyte character counts as one position.
  std::size_t b = text::ByteOffsetOfCodePoint(s, from);
  std::string_view rest = s.substr(b);
  return rest.substr(0, text::ByteOffsetOfCodePoint(rest, n));
}

std::int32_t FieldValue(std::string_view field) {
  // Numbers are rounded half to even, e.g. "000125" gives 125; a field that parses as a number is
  // never read as a marker.
  if (std::optional<double> v = ParseNumber(field)) return RoundHalfEven32(*v);
  if (field.find("---") != std::string_view::npos) return kNoOdds;
  if (field.find("***") != std::string_view::npos) return kOddsOut;
  // Any other field, e.g. blanks, reads as 0.
  return 0;
}

// Keys are compared in lower case. Only ASCII letters need folding: no
// other letter lower-cases to one of the keys' letters.
std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Field f covers code points [f × width, f × width + width); row must hold at least count entries.
void FillRow(std::span<std::int32_t> row, std::string_view text, int count, int width) {
  const bool ascii = IsAscii(text);
  const auto w = static_cast<std::size_t>(width);
  for (std::size_t f = 0; f < static_cast<std::size_t>(count); ++f) row[f] = FieldValue(MidCp(text, f * w, w, ascii));
}

// One table line: "kk:" and the fields. Lines without ":" (and empty ones)
// are not table lines; false when the line number lies outside the table.
enum class TableLine { Skipped, Read, Bad };
template <typename Table>
TableLine ReadTableLine(std::string_view line, Table& table, int count, int width, std::int32_t* number = nullptr) {
  if (line.empty() || line.find(':') == std::string_view::npos) return TableLine::Skipped;
  // The row number is read from the "kk" of "kk:".
  const std::int32_t k = clsCommon::GetLong(line, 1, 2);
  // A number outside 1..table.size() stops the reading instead of being skipped.
  if (k < 1 || k > static_cast<std::int32_t>(table.size())) return TableLine::Bad;
  // Drops the three code points "kk:" so field 0 starts right after the colon.
  const std::size_t drop = text::ByteOffsetOfCodePoint(line, 3);
  FillRow(table[static_cast<std::size_t>(k - 1)], line.substr(drop), count, width);
  if (number) *number = k;
  return TableLine::Read;
}

// `lines` consumed lines, each taken when it is a table line.
template <typename Table>
bool ReadTable(LineCursor& in, int lines, Table& table, int count, int width) {
  // Exactly `lines` lines are consumed; a blank or label-less line still counts against that
  // number.
  std::string_view line;
  for (int i = 0; i < lines; ++i) {
    if (!in.Next(line)) return false;
    if (ReadTableLine(line, table, count, width) == TableLine::Bad) return false;
  }
  return true;
}

// Table lines up to and including the one numbered 16; other lines are skipped.
template <typename Table>
bool ReadTableThrough16(LineCursor& in, Table& table) {
  std::string_view line;
  std::int32_t k = 0;
  // Used where labels sit between the tables, so the number of lines is not fixed; reading ends
  // only after the row numbered 16.
  while (k != kFileHorses) {
    if (!in.Next(line)) return false;
    if (ReadTableLine(line, table, kFileHorses, kWidth, &k) == TableLine::Bad) return false;
  }
  return true;
}

bool ReadHorseLine(LineCursor& in, std::span<std::int32_t> values) {
  std::string_view line;
  if (!in.Next(line)) return false;
  // A blank line is consumed but leaves the values as they were.
  if (!line.empty()) FillRow(values, line, kFileHorses, kWidth);
  return true;
}

// Whether a key read in lower case is the bet type's #ODDSnn.
bool IsKey(std::string_view key, BetType b) {
  const int k = Traits(b).oddsFileKey;
  // The key must already be lower case and exactly seven characters, e.g. "#odds06".
  return key.size() == 7 && key.substr(0, 5) == "#odds" && key[5] == '0' + k / 10 && key[6] == '0' + k % 10;
}

// The section after an #ODDS key; false when the reading must end.
bool ReadSection(std::string_view key, std::int32_t v, LineCursor& in, RaceOdds& odds) {
  // v is the number after '='; for most sections it is the on flag, with only 1 meaning on.
  TanFukuWakuOdds& t = odds.TanFukuWaku;
  if (IsKey(key, BetType::Tan)) {
    t.TanshoOK = v == 1;
    return ReadHorseLine(in, t.Tansho);
  }
  if (IsKey(key, BetType::Fuku)) {
    t.FukushoOK = v == 1;
    // Fukusho is stored as [horse][lower, upper]; the columns are copied out so FillRow can fill
    // contiguous spans, then copied back, which also keeps old values for a blank line.
    std::array<std::int32_t, kMaxHorses> lower{};
    std::array<std::int32_t, kMaxHorses> upper{};
    for (std::size_t h = 0; h < kMaxHorses; ++h) {
      lower[h] = t.Fukusho[h][0];
      upper[h] = t.Fukusho[h][1];
    }
    bool ok = ReadHorseLine(in, lower) && ReadHorseLine(in, upper);
    for (std::size_t h = 0; h < kMaxHorses; ++h) {
      t.Fukusho[h][0] = lower[h];
      t.Fukusho[h][1] = upper[h];
    }
    return ok;
  }
  if (IsKey(key, BetType::Wakufuku)) {
    t.WakurenOK = v == 1;
    // The bracket tables are 8 lines of 8 fields.
    return ReadTable(in, kBrackets, t.Wakuren, kBrackets, kWidth);
  }
  if (IsKey(key, BetType::Wakutan)) {
    t.WakutanOK = v == 1;
    return ReadTable(in, kBrackets, t.Wakutan, kBrackets, kWidth);
  }
  if (IsKey(key, BetType::Umaren)) {
    odds.Umaren.OK = v == 1;
    return ReadTable(in, kFileHorses, odds.Umaren.Umaren, kFileHorses, kWidth);
  }
  if (IsKey(key, BetType::Wide)) {
    odds.Wide.OK = v == 1;
    // The lower table is read to its row 16, then the upper one, matching Build's order with its
    // label lines in between.
    return ReadTableThrough16(in, odds.Wide.Lower) && ReadTableThrough16(in, odds.Wide.Upper);
  }
  if (IsKey(key, BetType::Umatan)) {
    odds.Umatan.OK = v == 1;
    return ReadTable(in, kFileHorses, odds.Umatan.Umatan, kFileHorses, kWidth);
  }
  if (IsKey(key, BetType::Sanrenpuku) || IsKey(key, BetType::Sanrentan)) {
    const bool tan = IsKey(key, BetType::Sanrentan);
    // Here v is the first horse that picks the block, not a flag; a value above kMaxHorses ends
    // the whole reading.
    if (v > kMaxHorses) return false;
    // A block number of 0 or less is skipped by discarding its 16 lines.
    if (v <= 0) {
      std::string_view skipped;
      for (int i = 0; i < kFileHorses; ++i)
        if (!in.Next(skipped)) return false;
      return true;
    }
    auto& block = tan ? odds.Sanrentan.Odds[static_cast<std::size_t>(v - 1)]
                      : odds.Sanrenpuku.Odds[static_cast<std::size_t>(v - 1)];
    (tan ? odds.Sanrentan.OK : odds.Sanrenpuku.OK) = true;
    // Sanrentan blocks use the wider field so that bigger odds fit.
    return ReadTable(in, kFileHorses, block, kFileHorses, tan ? kSanrentanWidth : kWidth);
  }
  // An #odds key of no known type consumes no lines and the reading goes on.
  return true;
}

DateTime UpdateStamp(std::string_view value, DateTime raceStartTime) {
  std::optional<DateTime> d = DateTime::Parse(value);
  // An unparsable stamp gives a default DateTime.
  if (!d) return DateTime();
  // A stamp equal to 1899/12/29 is replaced by the race start time.
  return *d == DateTime::FromDate(1899, 12, 29) ? raceStartTime : *d;
}

}  // namespace

// --- Build ---------------------------------------------------------------------

std::string OddsFile::Build(const KaisaiRecord& meeting, std::int32_t race, const RaceOdds& odds, DateTime now) {
  // An invalid race number gives an empty text.
  if (!KaisaiRecord::IsRace(race)) return {};
  const auto s = static_cast<std::size_t>(KaisaiRecord::Slot(race));
  // Clamped to 0..kMaxHorses; this bounds the scratch scan and the sanren block loops below.
  const int tou = std::clamp<int>(meeting.Tou[s], 0, kMaxHorses);
  TextOut out;
  // Reserve estimate dominated by the sanren blocks: tou × 2 bet types × 16 lines × (label and
  // line end + 16 seven-character fields).
  out.Text().reserve(4096 + static_cast<std::size_t>(tou) * 2 * 16 * (4 + 16 * kSanrentanWidth));
  out.Line(";ベルモラ for SPAT4 オッズファイル Version 1.20");
  out.Line(";作成日:" + now.Format("yyyy/mm/dd") + "  " + now.Format("hh:nn"));
  out.Line("[RaceInfo]");
  out.Line("Date=" + meeting.Date.Format("yyyy/mm/dd"));
  out.Line("Course=" + std::to_string(meeting.Course));
  out.Line("RaceNo=" + std::to_string(race));
  out.Line("Tou=" + FormatZeroPad(tou, 2));
  out.Line("Kaisai=" + FormatZeroPad(meeting.Kai, 2) + FormatZeroPad(meeting.Nichi, 2));
  // A line break in the name would split the key=value line, so it is removed.
  out.Line("Name=" + OneLine(text::Narrow(meeting.Name[s])));
  out.Line("Track=" + std::to_string(meeting.Track[s]));
  out.Line("Distance=" + std::to_string(meeting.Distance[s]));
  out.Line("StartTime=" + meeting.StartTime[s].Format("hh:nn"));
  out.Line("Scratch=" + ScratchNumbers(meeting.Scratch[s], tou));
  out.Line("Update=" + now.Format("yyyy/mm/dd") + " " + now.Format("hh:nn"));
  out.Line("[Odds]");

  const TanFukuWakuOdds& t = odds.TanFukuWaku;
  out.Line(";単勝");
  out.Line(KeyOf(BetType::Tan) + Flag(t.TanshoOK));
  // The tansho line follows its key with no label, as ReadHorseLine expects.
  out.Fields(t.Tansho, kFileHorses, kWidth);
  out.Line();
  out.Line();
  out.Line(";複勝");
  out.Line(KeyOf(BetType::Fuku) + Flag(t.FukushoOK));
  // Side 0 is the lower line and side 1 the upper, the order in which ReadSection reads them back.
  for (std::size_t side = 0; side < 2; ++side) {
    for (std::size_t h = 0; h < kFileHorses; ++h) out.Field(t.Fukusho[h][side], kWidth);
    out.Line();
  }
  out.Line();
  out.Line(";枠連");
  out.Line(KeyOf(BetType::Wakufuku) + Flag(t.WakurenOK));
  out.TableLines(t.Wakuren, kBrackets, kWidth);
  out.Line();
  out.Line(";枠単");
  out.Line(KeyOf(BetType::Wakutan) + Flag(t.WakutanOK));
  out.TableLines(t.Wakutan, kBrackets, kWidth);
  out.Line(";馬連");
  out.Line(KeyOf(BetType::Umaren) + Flag(odds.Umaren.OK));
  out.TableLines(odds.Umaren.Umaren, kFileHorses, kWidth);
  out.Line(";ワイド");
  out.Line(KeyOf(BetType::Wide) + Flag(odds.Wide.OK));
  out.Line(";ワイドオッズ(下位)");
  out.TableLines(odds.Wide.Lower, kFileHorses, kWidth);
  out.Line(";ワイドオッズ(上位)");
  out.TableLines(odds.Wide.Upper, kFileHorses, kWidth);
  out.Line(";馬単");
  out.Line(KeyOf(BetType::Umatan) + Flag(odds.Umatan.OK));
  out.TableLines(odds.Umatan.Umatan, kFileHorses, kWidth);
  // One block per first horse 1..tou; the number after the key is that horse, which Read uses to
  // pick the block.
  for (int a = 1; a <= tou; ++a) {
    out.Line(";３連複");
    out.Line(KeyOf(BetType::Sanrenpuku) + std::to_string(a));
    out.TableLines(odds.Sanrenpuku.Odds[static_cast<std::size_t>(a - 1)], kFileHorses, kWidth);
  }
  for (int a = 1; a <= tou; ++a) {
    out.Line(";３連単");
    out.Line(KeyOf(BetType::Sanrentan) + std::to_string(a));
    out.TableLines(odds.Sanrentan.Odds[static_cast<std::size_t>(a - 1)], kFileHorses, kSanrentanWidth);
  }
  out.Line();
  return std::move(out.Text());
}

// --- Read ----------------------------------------------------------------------

bool OddsFile::Read(std::string_view utf8Text, RaceOdds& odds, DateTime raceStartTime, DateTime* update) {
  // The views point into utf8Text, which must outlive this call.
  const std::vector<std::string_view> lines = text::SplitLines(utf8Text);
  LineCursor in(lines);
  bool result = false;
  std::string_view raw;
  while (in.Next(raw)) {
    // Lower-casing the whole line lets "#ODDS06" and "Update" match the lower-case keys checked
    // below.
    const std::string line = AsciiLower(clsCommon::EraseComment(raw));
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;  // no key
    const std::string_view key = std::string_view(line).substr(0, eq);
    const std::string_view value = std::string_view(line).substr(eq + 1);
    // Any key containing "update" counts; *update is set only when the value parses, so a bad
    // stamp leaves it unchanged.
    if (key.find("update") != std::string_view::npos) {
      if (update && DateTime::Parse(value)) *update = UpdateStamp(value, raceStartTime);
    } else if (key.find("#odds") != std::string_view::npos) {
      // E.g. "#odds06=1" gives v = 1; a sanren key such as "=12" gives block 12.
      const std::int32_t v = clsCommon::GetLong(value, 1, 2);
      // Any switched-on section or sanren block makes the reading a success, even when a later
      // section breaks it off.
      if (v > 0) result = true;
      // A false from ReadSection stops the reading; odds filled up to that point stay.
      if (!ReadSection(key, v, in, odds)) break;
    }
  }
  return result;
}

// All of date, course, raceno and tou must appear before "[odds]"; bits 1, 2, 4 and 8 record them,
// so found must reach 15. A bad date or a number outside 0..1e6 rejects the head, and a repeated
// key overwrites the earlier value.
std::optional<OddsFile::RaceHead> OddsFile::ReadRaceHead(std::string_view utf8Text) {
  RaceHead head;
  int found = 0;
  for (std::string_view raw : text::SplitLines(utf8Text)) {
    const std::string line = AsciiLower(clsCommon::EraseComment(raw));
    if (line.find("[odds]") != std::string::npos) break;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string_view key = std::string_view(line).substr(0, eq);
    const std::string_view value = std::string_view(line).substr(eq + 1);
    if (key == "date") {
      const std::optional<DateTime> d = DateTime::Parse(value);
      if (!d) return std::nullopt;
      head.date = *d;
      found |= 1;
      continue;
    }
    std::int32_t* field = key == "course"   ? &head.course
                          : key == "raceno" ? &head.raceNo
                          : key == "tou"    ? &head.tou
                                            : nullptr;
    if (field == nullptr) continue;
    const std::optional<double> v = ParseNumber(value);
    if (!v || *v < 0 || *v > 1e6) return std::nullopt;
    *field = static_cast<std::int32_t>(*v);
    found |= key == "course" ? 2 : key == "raceno" ? 4 : 8;
  }
  if (found != 15) return std::nullopt;
  return head;
}

void OddsFile::ClearOdds(RaceOdds& odds) {
  // Value-initialises everything first, then marks each horse, pair and trio cell as having no
  // odds.
  odds = RaceOdds{};
  TanFukuWakuOdds& t = odds.TanFukuWaku;
  t.Tansho.fill(kNoOdds);
  for (auto& f : t.Fukusho) f.fill(kNoOdds);
  for (auto* table : {&odds.Umaren.Umaren, &odds.Wide.Lower, &odds.Wide.Upper, &odds.Umatan.Umatan})
    for (auto& row : *table) row.fill(kNoOdds);
  for (auto* table : {&odds.Sanrenpuku.Odds, &odds.Sanrentan.Odds})
    for (auto& plane : *table)
      for (auto& row : plane) row.fill(kNoOdds);
}

DateTime OddsFile::GetOddsFileUpdate(const std::filesystem::path& file, DateTime raceStartTime) {
  // Reads the Update key of the [RaceInfo] section, handled as in Read's update stamp.
  clsIniFile ini(file, "RaceInfo");
  return UpdateStamp(ini.GetString("Update", ""), raceStartTime);
}

// Field k is 1-based, e.g. k = 3 at width 6 takes code points 12..17; a k or width below 1 gives
// 0.
std::int32_t OddsFile::GetOddsField(std::string_view line, int k, int width) {
  if (k < 1 || width < 1) return 0;
  const auto w = static_cast<std::size_t>(width);
  return FieldValue(MidCp(line, static_cast<std::size_t>(k - 1) * w, w, IsAscii(line)));
}

// Clamping to 1..9 keeps Put within kLimits and the field buffer; e.g. (1234, 6) gives "001234".
std::string OddsFile::FormatOddsField(std::int32_t value, int width) {
  TextOut out;
  out.Field(value, std::clamp(width, 1, 9));
  return std::move(out.Text());
}

}  // namespace velmora
