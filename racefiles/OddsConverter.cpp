#include "racefiles/OddsConverter.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsCommon.h"
#include "racefiles/OddsFile.h"
#include "racefiles/RaceClaim.h"
#include "racefiles/RaceFileCheck.h"

namespace velmora {
namespace {

// A page the odds file cannot be made from. Thrown by the parsers, caught
// where the conversion or the single parse began.
struct PageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A page that names another race or day than the one it was saved as.
struct OtherRacePage : PageError {
  using PageError::PageError;
};

// The heading above the odds: "大井 5R", then a line that starts with the day.
constexpr std::string_view kRaceHeading = "<FONT SIZE=\"4\" COLOR=\"#003399\"><B>";
constexpr std::string_view kDayLine = "<FONT SIZE=\"-1\">";

constexpr std::int32_t kMaxOdds = 999999;            // a field of 6 digits
constexpr std::int32_t kMaxSanrentanOdds = 9999999;  // 三連単: 7 digits
constexpr std::int32_t kBrackets = 8;

constexpr std::string_view kRowStart = "<TR ALIGN=\"RIGHT\">";
constexpr std::string_view kOddsCell = "<TD NOWRAP";
constexpr std::string_view kColumnHeader = "<TH ALIGN=\"MIDDLE\" BGCOLOR=\"#CCCCFF\" COLSPAN=\"2\">";
constexpr std::string_view kSpacer = "<TH COLSPAN=\"2\">";

// --- Cells ---------------------------------------------------------------------------

// A cell's text on one line: line feeds go, and tabs with the spaces
// around them.
void OneLine(std::string& cell) {
  // Most cells hold neither: the two passes would give the cell as it is.
  if (std::any_of(cell.begin(), cell.end(), [](char c) { return c == '\n' || c == '\t'; }))
    cell = clsCommon::RemoveTAB(clsCommon::RemoveLF(cell));
}

// The text from the marker found at `at` (where an exact search for it
// stops) through `end`, without markup.
std::string CellText(HtmlBuffer& page, std::size_t at, std::string_view end) {
  std::string cell = clsCommon::GetHtmlLine(page, static_cast<std::int64_t>(at), end);
  OneLine(cell);
  return cell;
}

std::string Cell(HtmlBuffer& page, std::size_t at) { return CellText(page, at, "</TD>"); }

void CutThrough(HtmlBuffer& page, std::string_view marker) { clsCommon::CutHtmlText(page, marker, true); }

// A horse number as a page shows it; the tables end at 18.
std::int32_t Horse(std::int32_t h) {
  if (h > kMaxHorses) throw PageError("馬番が範囲外です(" + std::to_string(h) + ")");
  return h;
}

// A value the odds file can hold: -1, -2 or odds up to the field's width.
std::int32_t Held(std::int32_t v, std::int32_t max = kMaxOdds) {
  if (v < kOddsOut || v > max) throw PageError("オッズの値が範囲外です(" + std::to_string(v) + ")");
  return v;
}

std::int32_t Tenths(double v) { return RoundHalfEven32(v * 10.0); }

// Odds as the site writes them, "1,234.5": up to eight digits (commas
// between them) and at most one after the point. For these the tenths are
// exact, and what the number rules and the rounding would give.
std::optional<std::int32_t> PlainTenths(std::string_view cell) {
  std::int32_t whole = 0;
  int digits = 0;
  std::size_t i = 0;
  for (; i < cell.size() && cell[i] != '.'; ++i) {
    const char c = cell[i];
    if (c == ',') continue;
    if (c < '0' || c > '9' || ++digits > 8) return std::nullopt;
    whole = whole * 10 + (c - '0');
  }
  std::int32_t tenth = 0;
  if (i < cell.size()) {  // the point: one digit may follow, or none
    if (cell.size() - i > 2) return std::nullopt;
    if (cell.size() - i == 2) {
      const char c = cell[i + 1];
      if (c < '0' || c > '9') return std::nullopt;
      tenth = c - '0';
      ++digits;
    }
  }
  if (digits == 0) return std::nullopt;
  return whole * 10 + tenth;
}

// A header's number by the number rules of GetLong; a whole number written
// plainly is read straight.
std::int32_t HeaderNumber(HtmlBuffer& page, std::size_t at) {
  const std::string cell = CellText(page, at, "</TH>");
  if (const std::optional<std::int32_t> tenths = PlainTenths(cell); tenths && *tenths % 10 == 0) return *tenths / 10;
  return clsCommon::GetLong(cell);
}

// Code page 932 bytes of a text that is ASCII but for a few lines: the
// ASCII lines go across as they are.
std::string EncodeMostlyAscii(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::size_t end = std::min(utf8.find('\n'), utf8.size() - 1) + 1;
    const std::string_view line = utf8.substr(0, end);
    if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      out += line;
    } else {
      out += text::EncodeCp932(line);
    }
    utf8.remove_prefix(end);
  }
  return out;
}

// --- The marker loop ---------------------------------------------------------------

// At every step the marker found first (the earlier of the set on a tie)
// is handled, given its position; the handler always consumes it, so the
// page shrinks. The loop goes on while the marker `condition` was found in
// the step (anywhere from where the step began).
//
// Each step walks the page only up to the winner, and the page never
// changes: where the condition marker lies ahead is remembered until the
// cursor passes it, and when the next step's winner is the condition
// marker itself, that answers for the step before. So a page costs about
// one walk whatever the size of the set.
template <typename Handle>
void ScanMarkers(HtmlBuffer& page, std::span<const std::string_view> markers, std::size_t condition, UserInterface& ui,
                 Handle&& handle) {
  constexpr std::size_t kNone = std::u32string::npos;
  constexpr std::size_t kUnknown = kNone - 1;
  const HtmlBuffer::MarkerSet set(markers);
  std::size_t conditionAt = kUnknown;  // offset of the condition's next match
  std::size_t position = 0;
  int winner = page.FirstOf(set, position);
  while (true) {
    if (winner < 0) {  // no marker left, the condition's neither
      ui.ProcessEvents();
      return;
    }
    const std::size_t start = page.Offset();
    if (static_cast<std::size_t>(winner) == condition) conditionAt = start + position - 1;
    handle(static_cast<std::size_t>(winner), position);
    ui.ProcessEvents();
    if (conditionAt == kNone) return;  // gone for good
    winner = page.FirstOf(set, position);
    if (conditionAt != kUnknown && conditionAt >= start) continue;
    if (winner >= 0 && static_cast<std::size_t>(winner) == condition) continue;  // it lies ahead still
    conditionAt = page.FindFrom(set, condition, start);
    if (conditionAt == kNone) return;
  }
}

// The layout shared by the pair and triple pages: rows start with P0,
// column headers (P1) fill a table of first horses, a row header gives the
// other horse, odds cells (P3) take the column's header; P4 is an empty
// header cell that takes a column.
struct PairLayout {
  std::span<const std::string_view> markers;  // P0, P1, row header(s), P3[, P4]
  std::size_t rowHeaders = 1;
  std::size_t columns = 8;
  bool presetColumns = false;  // the column table starts as 1..8
  bool wrapColumns = false;    // a header beyond the table goes to its first entry
  bool setsTou = false;
};

// Calls store(x, y, cell) for every odds cell with a column header x and a
// row header y above 0.
template <typename Store>
void ScanPairPage(HtmlBuffer& page, const PairLayout& layout, UserInterface& ui, std::int32_t& tou, Store&& store) {
  std::array<std::int32_t, 16> table{};
  if (layout.presetColumns)
    for (std::size_t i = 0; i < layout.columns; ++i) table[i] = static_cast<std::int32_t>(i + 1);
  const std::size_t cellMarker = 2 + layout.rowHeaders;
  std::size_t column = 0;
  std::int32_t y = 0;
  if (layout.setsTou) tou = 0;
  ScanMarkers(page, layout.markers, cellMarker, ui, [&](std::size_t k, std::size_t at) {
    if (k == 0) {
      CutThrough(page, layout.markers[0]);
      column = 0;
    } else if (k == 1) {
      const std::int32_t header = HeaderNumber(page, at);
      if (column >= layout.columns) {
        if (!layout.wrapColumns) {
          ++column;
          return;
        }
        column = 0;
      }
      table[column++] = header;
    } else if (k < cellMarker) {
      y = Horse(HeaderNumber(page, at));
      if (layout.setsTou) tou = std::max(tou, y);
    } else if (k == cellMarker) {
      const std::string cell = Cell(page, at);
      // A cell before any header of its column has no first horse: skipped.
      if (column < layout.columns && y > 0 && table[column] != 0) {
        const std::int32_t x = table[column];
        if (x < 1 || x > kMaxHorses) throw PageError("列の馬番が範囲外です(" + std::to_string(x) + ")");
        store(x, y, cell);
      }
      ++column;
    } else {
      clsCommon::GetHtmlLine(page, static_cast<std::int64_t>(at), "</TH>");
      ++column;
    }
  });
}

std::size_t Ix(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

std::int32_t FirstHorse(std::int32_t p) {
  if (p < 1 || p > kMaxHorses) throw PageError("ページの馬番が範囲外です(" + std::to_string(p) + ")");
  return p;
}

template <typename Table>
void Fill(Table& table, std::int32_t v) {
  for (auto& row : table) row.fill(v);
}

}  // namespace

// --- Properties and paths --------------------------------------------------------------

OddsConverter::OddsConverter(const Environment& env)
    : env_(env), log_(env), timeline_(env), folder_(env.programFolder.DefaultData()) {}

void OddsConverter::SetFolder(const std::filesystem::path& folder) { folder_ = folder; }

std::filesystem::path OddsConverter::RaceFilePath(const KaisaiRecord& meeting, std::int32_t race,
                                                  std::string_view suffix) const {
  return velmora::RaceFilePath(folder_, meeting.Date, meeting.Course, race, suffix);
}

// --- Cells -------------------------------------------------------------------------------

std::int32_t OddsConverter::GetOddsValue(std::string_view cell) {
  if (const std::optional<std::int32_t> tenths = PlainTenths(cell)) return *tenths;
  if (std::optional<double> v = ParseNumber(cell)) return Tenths(*v);
  for (std::string_view out : {"除外", "取消", "-"})
    if (cell.find(out) != std::string_view::npos) return kOddsOut;
  return kNoOdds;
}

void OddsConverter::GetOddsRange(std::string_view cell, std::int32_t& lower, std::int32_t& upper) {
  lower = kNoOdds;
  upper = kNoOdds;
  const std::size_t dash = cell.find('-');
  const std::optional<double> first = ParseNumber(cell.substr(0, dash));
  if (!first) return;
  lower = Tenths(*first);
  if (dash == std::string_view::npos) {
    upper = lower;
    return;
  }
  std::string_view second = cell.substr(dash + 1);
  second = second.substr(0, second.find('-'));
  if (std::optional<double> v = ParseNumber(second)) upper = Tenths(*v);
}

void OddsConverter::SetWideCell(std::int32_t x, std::int32_t y, std::string_view cell) {
  WideOdds& w = odds_.Wide;
  std::int32_t lower = kNoOdds;
  std::int32_t upper = kNoOdds;
  GetOddsRange(cell, lower, upper);
  if (lower == kNoOdds) {
    lower = kOddsOut;  // no number: the pair is out
    upper = kOddsOut;
  }
  w.Lower[Ix(x)][Ix(y)] = w.Lower[Ix(y)][Ix(x)] = Held(lower);
  w.Upper[Ix(x)][Ix(y)] = w.Upper[Ix(y)][Ix(x)] = Held(upper);
  if (lower >= 0) w.OK = true;
}

// --- Clearing ----------------------------------------------------------------------------

// Every horse entry, 17 and 18 included: a conversion never leaves a value
// of an earlier race in the tables.
void OddsConverter::ClearBetType(std::int32_t betType) {
  switch (static_cast<BetType>(betType)) {
    case BetType::Tan: {
      TanFukuWakuOdds& t = odds_.TanFukuWaku;
      t.Tansho.fill(kNoOdds);
      for (auto& f : t.Fukusho) f.fill(kNoOdds);
      Fill(t.Wakuren, kNoOdds);
      Fill(t.Wakutan, kNoOdds);
      t.TanshoOK = t.FukushoOK = t.WakurenOK = t.WakutanOK = false;
      break;
    }
    case BetType::Umaren:
      Fill(odds_.Umaren.Umaren, kNoOdds);
      odds_.Umaren.OK = false;
      break;
    case BetType::Umatan:
      Fill(odds_.Umatan.Umatan, kNoOdds);
      odds_.Umatan.OK = false;
      break;
    case BetType::Wide:
      Fill(odds_.Wide.Lower, kNoOdds);
      Fill(odds_.Wide.Upper, kNoOdds);
      odds_.Wide.OK = false;
      break;
    case BetType::Sanrenpuku:
      for (auto& plane : odds_.Sanrenpuku.Odds) Fill(plane, kNoOdds);
      odds_.Sanrenpuku.OK = false;
      break;
    case BetType::Sanrentan:
      for (auto& plane : odds_.Sanrentan.Odds) Fill(plane, kNoOdds);
      odds_.Sanrentan.OK = false;
      break;
    default:
      break;
  }
}

// --- Page parsers --------------------------------------------------------------------------

bool OddsConverter::AnalyseTansho(HtmlBuffer& page) {
  static constexpr std::array<std::string_view, 3> kMarkers{kRowStart, "<TD ALIGN=\"RIGHT\">", kOddsCell};
  TanFukuWakuOdds& t = odds_.TanFukuWaku;
  std::int32_t n = 0;
  std::int32_t h = 0;
  ScanMarkers(page, kMarkers, 2, env_.ui, [&](std::size_t k, std::size_t at) {
    if (k == 0) {
      CutThrough(page, kMarkers[0]);
    } else if (k == 1) {
      h = Horse(clsCommon::GetLong(Cell(page, at)));
      n = std::max(n, h);
    } else {
      const std::string win = Cell(page, at);
      std::string place = clsCommon::GetHtmlText(page, kOddsCell, "</TD>", true, false);
      OneLine(place);
      if (h <= 0) return;
      const std::int32_t v = Held(GetOddsValue(win));
      t.Tansho[Ix(h)] = v;
      if (v >= 0) t.TanshoOK = true;
      std::int32_t lower = kNoOdds;
      std::int32_t upper = kNoOdds;
      GetOddsRange(place, lower, upper);
      if (v == kOddsOut) lower = upper = kOddsOut;
      t.Fukusho[Ix(h)][0] = Held(lower);
      t.Fukusho[Ix(h)][1] = Held(upper);
      if (lower >= 0) t.FukushoOK = true;
    }
  });
  tou_ = n;
  return t.TanshoOK;
}

bool OddsConverter::AnalyseWaku(HtmlBuffer& page) {
  static constexpr std::array<std::string_view, 4> kMarkers{"<TH NOWRAP BGCOLOR=\"#00A4FF\" COLSPAN=\"16\">", kRowStart,
                                                            "<TH BGCOLOR=", kOddsCell};
  TanFukuWakuOdds& t = odds_.TanFukuWaku;
  bool fuku = true;
  std::int32_t r = 0;
  std::int64_t column = 0;
  ScanMarkers(page, kMarkers, 3, env_.ui, [&](std::size_t k, std::size_t at) {
    if (k == 0) {
      fuku = CellText(page, at, "</TH>").find("複式オッズ") != std::string::npos;
      column = 0;
    } else if (k == 1) {
      CutThrough(page, kRowStart);
      column = 0;
    } else if (k == 2) {
      r = HeaderNumber(page, at);
    } else {
      const std::string cell = Cell(page, at);
      const std::int64_t c = ++column;
      if (c > kBrackets || r < 1 || r > kBrackets) return;
      const std::int32_t v = Held(GetOddsValue(cell));
      const auto ci = static_cast<std::size_t>(c - 1);
      if (fuku) {
        t.Wakuren[ci][Ix(r)] = t.Wakuren[Ix(r)][ci] = v;
        if (v >= 0) t.WakurenOK = true;
      } else {
        t.Wakutan[ci][Ix(r)] = v;
        if (v >= 0) t.WakutanOK = true;
      }
    }
  });
  return t.WakurenOK || t.WakutanOK;
}

bool OddsConverter::AnalyseUmaren(HtmlBuffer& page) {
  static constexpr std::array<std::string_view, 6> kMarkers{
      kRowStart, kColumnHeader, "<TH NOWRAP BGCOLOR=\"#CCCCFF\">", "<TH NOWRAP  BGCOLOR=\"#CCCCFF\">",
      kOddsCell, kSpacer};
  UmarenOdds& u = odds_.Umaren;
  ScanPairPage(page, {.markers = kMarkers, .rowHeaders = 2, .setsTou = true}, env_.ui, tou_,
               [&](std::int32_t x, std::int32_t y, std::string_view cell) {
                 const std::int32_t v = Held(GetOddsValue(cell));
                 u.Umaren[Ix(x)][Ix(y)] = u.Umaren[Ix(y)][Ix(x)] = v;
                 if (v >= 0) u.OK = true;
               });
  return u.OK;
}

bool OddsConverter::AnalyseWide(HtmlBuffer& page) {
  static constexpr std::array<std::string_view, 5> kMarkers{kRowStart, kColumnHeader, "<TH NOWRAP", kOddsCell, kSpacer};
  ScanPairPage(page, {.markers = kMarkers, .setsTou = true}, env_.ui, tou_,
               [&](std::int32_t x, std::int32_t y, std::string_view cell) { SetWideCell(x, y, cell); });
  return odds_.Wide.OK;
}

bool OddsConverter::AnalyseUmatan(HtmlBuffer& page) {
  static constexpr std::array<std::string_view, 4> kMarkers{kRowStart, kColumnHeader, "<TH BGCOLOR=\"#CCCCFF\">",
                                                            kOddsCell};
  UmatanOdds& u = odds_.Umatan;
  ScanPairPage(page, {.markers = kMarkers, .presetColumns = true, .wrapColumns = true, .setsTou = true}, env_.ui, tou_,
               [&](std::int32_t x, std::int32_t y, std::string_view cell) {
                 const std::int32_t v = Held(GetOddsValue(cell));
                 u.Umatan[Ix(x)][Ix(y)] = v;
                 if (v >= 0) u.OK = true;
               });
  return u.OK;
}

bool OddsConverter::AnalyseSanrenpuku(HtmlBuffer& page, std::int32_t p) {
  static constexpr std::array<std::string_view, 5> kMarkers{kRowStart, kColumnHeader, "<TH NOWRAP", kOddsCell, kSpacer};
  SanrenpukuOdds& s = odds_.Sanrenpuku;
  auto& plane = s.Odds[Ix(FirstHorse(p))];
  std::int32_t unused = 0;
  ScanPairPage(page, {.markers = kMarkers}, env_.ui, unused,
               [&](std::int32_t x, std::int32_t y, std::string_view cell) {
                 const std::int32_t v = Held(GetOddsValue(cell));
                 plane[Ix(x)][Ix(y)] = plane[Ix(y)][Ix(x)] = v;
                 if (v >= 0) s.OK = true;
               });
  return s.OK;
}

bool OddsConverter::AnalyseSanrentan(HtmlBuffer& page, std::int32_t p) {
  static constexpr std::array<std::string_view, 4> kMarkers{kRowStart, kColumnHeader, "<TH BGCOLOR=\"#CCCCFF\">",
                                                            kOddsCell};
  SanrentanOdds& s = odds_.Sanrentan;
  auto& plane = s.Odds[Ix(FirstHorse(p))];
  std::int32_t unused = 0;
  ScanPairPage(page, {.markers = kMarkers, .columns = 16, .wrapColumns = true}, env_.ui, unused,
               [&](std::int32_t x, std::int32_t y, std::string_view cell) {
                 const std::int32_t v = Held(GetOddsValue(cell), kMaxSanrentanOdds);
                 plane[Ix(x)][Ix(y)] = v;
                 if (v >= 0) s.OK = true;
               });
  return s.OK;
}

bool OddsConverter::Parse(BetType kind, HtmlBuffer& page, std::int32_t firstHorse) {
  switch (kind) {
    case BetType::Tan:
      return AnalyseTansho(page);
    case BetType::Wakufuku:
      return AnalyseWaku(page);
    case BetType::Umaren:
      return AnalyseUmaren(page);
    case BetType::Umatan:
      return AnalyseUmatan(page);
    case BetType::Wide:
      return AnalyseWide(page);
    case BetType::Sanrenpuku:
      return AnalyseSanrenpuku(page, firstHorse);
    case BetType::Sanrentan:
      return AnalyseSanrentan(page, firstHorse);
    default:
      return false;
  }
}

OddsConverter::PageResult OddsConverter::AnalysePage(BetType kind, std::string_view page, std::int32_t firstHorse) {
  PageResult result;
  tou_ = 0;
  try {
    std::u32string cps = text::ToU32(page);
    text::UpperCaseOneForOne(cps);  // as the markers are compared
    HtmlBuffer buffer(std::move(cps));
    result.ok = Parse(kind, buffer, firstHorse);
    result.tou = tou_;
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  return result;
}

// --- The conversion ------------------------------------------------------------------------

bool OddsConverter::ParseFile(std::string_view bytes, std::int32_t i, std::int32_t firstHorse,
                              const KaisaiRecord& meeting, std::int32_t race) {
  // Decoded from code page 932 and upper-cased one character for one in a
  // single pass, as the markers are compared.
  HtmlBuffer buffer(text::DecodeCp932ToU32(bytes, true));
  CheckPageRace(buffer, meeting, race);
  return Parse(static_cast<BetType>(i), buffer, firstHorse);
}

// A page saved under this race's name must show this race: what its heading
// says of course, race and day is compared with the meeting's.
void OddsConverter::CheckPageRace(const HtmlBuffer& buffer, const KaisaiRecord& meeting, std::int32_t race) const {
  HtmlBuffer heading = buffer;
  if (!heading.Contains(kRaceHeading)) return;
  RaceClaim claim;
  claim.ReadHeading(clsCommon::GetHtmlText(heading, kRaceHeading, "</B>", true, false), horseRace_);
  if (heading.FindExactNear(kDayLine, 512) != 0)
    claim.ReadHeading(clsCommon::GetHtmlText(heading, kDayLine, "</FONT>", true, false), horseRace_);
  if (std::string other = OtherRaceOf(claim, meeting, race, "オッズ", horseRace_); !other.empty())
    throw OtherRacePage(other);
}

bool OddsConverter::RunBetType(KaisaiRecord& meeting, std::int32_t race, std::int32_t i, std::int32_t selector,
                               bool& flag, std::vector<std::filesystem::path>& parsed) {
  // The day folder and the race's name are the same for every page.
  const std::filesystem::path day = DayFolder(folder_, meeting.Date);
  const std::string name = RaceFileName(horseRace_.GetCourse(meeting.Course), race, "");
  const std::size_t before = parsed.size();
  auto run = [&](std::string_view suffix, std::int32_t firstHorse) {
    if (selector != 0 && selector != i) return;
    const std::filesystem::path page = day / PathFromUtf8(name + std::string(suffix));
    // A page that is there but cannot be read converts as an empty one.
    std::string bytes;
    if (ReadRegularFile(page, bytes, filelimit::kSavedPage) == FileRead::Missing) return;
    flag = ParseFile(bytes, i, firstHorse, meeting, race);
    parsed.push_back(page);
  };
  ClearBetType(i);
  switch (static_cast<BetType>(i)) {
    case BetType::Tan:
    case BetType::Wakufuku:
    case BetType::Umaren:
    case BetType::Umatan:
    case BetType::Wide:
      run(horseRace_.GetBetTypeName(static_cast<BetType>(i)) + ".htm", 0);
      break;
    case BetType::Sanrenpuku:
    case BetType::Sanrentan:
      for (std::int32_t p = 1; p <= tou_; ++p)
        run(horseRace_.GetBetTypeName(static_cast<BetType>(i)) + FormatZeroPad(p, 2) + ".htm", p);
      break;
    default:
      break;
  }
  const std::optional<OddsPool> pool = PoolOfBetType(static_cast<BetType>(i));
  if (selector != 0 || !pool) return flag;
  if (parsed.size() == before) {
    CarryOver(meeting, race, *pool, flag);
  } else {
    times_[*pool] = PoolHasOdds(odds_, *pool) ? now_ : DateTime();
    freshWin_ = freshWin_ || *pool == OddsPool::Tan;
  }
  return flag;
}

// --- Pools not fetched ------------------------------------------------------------------

void OddsConverter::TakePrevious(const KaisaiRecord& meeting, std::int32_t race) {
  previous_.reset();
  std::string bytes;
  if (ReadRegularFile(RaceFilePath(meeting, race, "オッズ.ODD"), bytes) != FileRead::Read) return;
  const std::string text = text::DecodeCp932(bytes);
  // Only odds that are whole and of this race are carried over.
  const std::optional<OddsFile::RaceHead> head = OddsFile::ReadRaceHead(text);
  if (!head || head->date.DatePart() != meeting.Date.DatePart() || head->course != meeting.Course ||
      head->raceNo != race || !racefile::CheckOddsText(text).empty())
    return;
  auto previous = std::make_unique<Previous>();
  OddsFile::ClearOdds(previous->odds);
  DateTime update;
  OddsFile::Read(text, previous->odds, meeting.StartTime[static_cast<std::size_t>(KaisaiRecord::Slot(race))], &update);
  previous->tou = head->tou;
  std::string poolBytes;
  std::optional<OddsPoolTimes> times;
  if (ReadRegularFile(RaceFilePath(meeting, race, OddsPoolFile::kSuffix), poolBytes) == FileRead::Read)
    times = OddsPoolFile::Read(text::DecodeCp932(poolBytes), text);
  if (times) {
    previous->times = *times;
  } else {  // no pool file of that odds file: its pools are as old as the file
    for (std::size_t p = 0; p < kOddsPools; ++p)
      if (PoolHasOdds(previous->odds, static_cast<OddsPool>(p))) previous->times.fetched[p] = update;
  }
  previous_ = std::move(previous);
}

void OddsConverter::CarryOver(const KaisaiRecord& meeting, std::int32_t race, OddsPool pool, bool& flag) {
  times_[pool] = DateTime();
  // The file being replaced is read once, when the first pool asks for it.
  if (!previousTaken_) {
    TakePrevious(meeting, race);
    previousTaken_ = true;
  }
  if (!previous_ || !PoolHasOdds(previous_->odds, pool)) return;
  CopyPool(previous_->odds, odds_, pool);
  const std::string& scratch = meeting.Scratch[static_cast<std::size_t>(KaisaiRecord::Slot(race))];
  MarkHorsesOut(odds_, pool, [&](int h) {
    if (freshWin_ && odds_.TanFukuWaku.Tansho[Ix(h)] == kOddsOut) return true;
    return h <= kMaxHorses && horseRace_.IsScratch(scratch, h);
  });
  times_[pool] = previous_->times[pool];
  carried_[static_cast<std::size_t>(pool)] = true;
  flag = true;
  const bool givesField =
      pool == OddsPool::Tan || pool == OddsPool::Umaren || pool == OddsPool::Umatan || pool == OddsPool::Wide;
  if (tou_ == 0 && givesField) tou_ = std::clamp(previous_->tou, 0, kMaxHorses);
}

// Only an odds file with pools of different times has a pool file: one
// whose pools were all fetched together is as old as its Update stamp says.
void OddsConverter::WritePoolFile(const KaisaiRecord& meeting, std::int32_t race, std::string_view oddsBytes) {
  const std::filesystem::path file = RaceFilePath(meeting, race, OddsPoolFile::kSuffix);
  if (std::find(carried_.begin(), carried_.end(), true) == carried_.end()) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return;
  }
  const std::string text = OddsPoolFile::Build(times_, text::DecodeCp932(oddsBytes));
  WriteError error;
  if (!WriteFileAtomic(file, text::EncodeCp932(text), error)) log_.WriteLog("OutputOdds", 0, error.text);
}

ConversionResult OddsConverter::AnalyseOdds(KaisaiRecord& meeting, std::int32_t race, std::int32_t selector) {
  try {
    if (!KaisaiRecord::IsRace(race)) throw PageError("レース番号が範囲外です(" + std::to_string(race) + ")");
    clsCommon(env_).MakeFolders(DayFolder(folder_, meeting.Date));
    tou_ = 0;
    times_ = {};
    carried_ = {};
    freshWin_ = false;
    now_ = DateTime::FromCivil(env_.clock.Now().ToCivil());
    previous_.reset();
    previousTaken_ = false;
    bool flag = false;
    std::vector<std::filesystem::path> parsed;
    std::int32_t stopped = 0;  // the bet type whose pages held no odds
    for (std::int32_t i = selector == 0 ? 1 : selector; i <= kBetTypeCount && stopped == 0; ++i)
      if (!RunBetType(meeting, race, i, selector, flag, parsed)) stopped = i;
    meeting.Tou[static_cast<std::size_t>(KaisaiRecord::Slot(race))] = static_cast<std::int16_t>(tou_);
    if (parsed.empty()) return ConversionResult::Refused(ConversionRefusal::NoPage, "オッズのページがありません");
    if (!flag) {
      return ConversionResult::Refused(
          ConversionRefusal::Empty, horseRace_.GetBetTypeName(static_cast<BetType>(stopped)) + "のオッズがありません");
    }
    if (selector != 0) return {};
    // The pages go only once their odds are safely in the file.
    WriteError why;
    if (!OutputOdds(meeting, race, &why)) return ConversionResult::WriteFailed(why.DiskFull(), why.text);
    if (!leftHtml_) {
      std::error_code ec;
      for (const std::filesystem::path& page : parsed) std::filesystem::remove(page, ec);
    }
    return {};
  } catch (const std::exception& e) {
    log_.WriteLog("AnalyseOdds", 0, e.what());
    const bool noRace = !KaisaiRecord::IsRace(race);
    const bool other = dynamic_cast<const OtherRacePage*>(&e) != nullptr;
    return ConversionResult::Refused(noRace  ? ConversionRefusal::NoPage
                                     : other ? ConversionRefusal::OtherRace
                                             : ConversionRefusal::Broken,
                                     e.what());
  }
}

bool OddsConverter::OutputOdds(const KaisaiRecord& meeting, std::int32_t race, WriteError* why) {
  WriteError error{"レース番号が範囲外です(" + std::to_string(race) + ")", 0};
  const std::filesystem::path file = RaceFilePath(meeting, race, "オッズ.ODD");
  std::string bytes;
  if (KaisaiRecord::IsRace(race)) {
    bytes = EncodeMostlyAscii(OddsFile::Build(meeting, race, odds_, env_.clock.Now()));
    error = {};
  }
  if (error.text.empty() && WriteFileAtomic(file, bytes, error)) {
    WritePoolFile(meeting, race, bytes);
    if (timelineOdds_) {
      timeline_.SetFolder(folder_);
      timeline_.SaveTimeline(meeting, race, bytes);
    }
    return true;
  }
  env_.ui.ShowMessage("オッズ出力" + error.text, "ベルモラSPAT4", MessageIcon::Warning, MessageButtons::Ok);
  log_.WriteLog("OutputOdds", 0, error.text);
  if (why != nullptr) *why = error;
  return false;
}

}  // namespace velmora
