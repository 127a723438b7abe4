/*
 * Turns a saved results page into a RaceResult and then into 成績.SEI. AnalyseSeiseki resets the
 * result and hands ConvertPage three callbacks: parse the page, match it to the meeting and check
 * it; write the file; and store the scratch string and distance in the meeting slot.
 * AnalyseSeisekiPage scans the upper-cased page by whichever marker comes first, sending header
 * cells, result rows and payout blocks to their parsers. A payout block tracks the current column
 * and combination while StorePayment fills the slots for each bet type in order.
 */
#include "racefiles/SeisekiConverter.h"

#include <algorithm>
#include <vector>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsCommon.h"
#include "racefiles/ResultCheck.h"
#include "racefiles/SeisekiFile.h"

namespace velmora {
namespace {

// Markers of the upper-cased page.
constexpr std::string_view kNotFinal = "指定されたレースは、成績が確定していません。";
constexpr std::string_view kHeader = "<TH ALIGN=\"LEFT\">";
constexpr std::string_view kResultRow = "<TR ALIGN=\"RIGHT\">";
constexpr std::string_view kPayRow = "<TR BGCOLOR=\"#0080FF\">";
constexpr std::string_view kPayTitle = "払　戻　金";
constexpr std::string_view kResultCell = "<TH NOWRAP";
constexpr std::string_view kColumnTable = "<TABLE CLASS=\"TABLE01\">";
constexpr std::string_view kComboCell = "<TD NOWRAP ALIGN=\"LEFT\">";
constexpr std::string_view kAmountCell = "<TD NOWRAP ALIGN=\"RIGHT\">";
constexpr std::string_view kRefundCell = "<TH COLSPAN=\"6\" NOWRAP>";
constexpr std::string_view kColumnName = "<FONT COLOR=\"WHITE\">";
// The length of the scratch string written into the meeting record.
constexpr int kScratchLength = 16;
constexpr std::string_view kBlockCut = "払戻金の表が途中で切れています";

bool Contains(std::string_view s, std::string_view w) { return s.find(w) != std::string_view::npos; }

// Non-finish words are tested before the number is read, so a cell such as 中止 gets its code rather
// than a parsed number.
std::int32_t FinishOf(std::string_view cell) {
  if (Contains(cell, "取消")) return kCyakuTorikeshi;
  if (Contains(cell, "除外")) return kCyakuJogai;
  if (Contains(cell, "中止")) return kCyakuChushi;
  if (Contains(cell, "失格")) return kCyakuShikkaku;
  return clsCommon::GetLong(cell);
}

// Tested in this order so that 小雨 and 小雪 are not read as 雨 and 雪.
std::int32_t WeatherOf(std::string_view w, std::int32_t old) {
  if (Contains(w, "晴")) return 1;
  if (Contains(w, "曇")) return 2;
  if (Contains(w, "小雨")) return 4;
  if (Contains(w, "雨")) return 3;
  if (Contains(w, "小雪")) return 6;
  if (Contains(w, "雪")) return 5;
  return old;
}

// 不良 is not 良, nor 稍重 重.
std::int32_t BabaOf(std::string_view w, std::int32_t old) {
  // 不 is tested before 良, and 稍 before 重. A word with none of them keeps the old value.
  if (Contains(w, "不")) return 4;
  if (Contains(w, "良")) return 1;
  if (Contains(w, "稍")) return 2;
  if (Contains(w, "重")) return 3;
  return old;
}

int BetTypeOf(std::string_view cell) {
  // The 1-based position in this list is the type number that StorePayment casts to BetType.
  static constexpr std::string_view kNames[] = {"単勝", "複勝",   "枠複",   "枠単",  "馬複",
                                                "馬単", "ワイド", "三連複", "三連単"};
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    if (Contains(cell, kNames[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Horse or bracket numbers a payout of the type names.
int NumbersOf(int type) { return type <= 2 ? 1 : type <= 7 ? 2 : 3; }

}  // namespace

SeisekiConverter::SeisekiConverter(const Environment& env) : PageConverter(env, "成績.htm", "AnalyseSeiseki") {}

std::filesystem::path SeisekiConverter::SeisekiPath() const {
  return RaceFilePath(folder_, result_.Date, result_.Course, result_.RaceNo, "成績.SEI");
}

ConversionResult SeisekiConverter::AnalyseSeiseki(KaisaiRecord& meeting, int race) {
  result_ = RaceResult{};
  return ConvertPage(
      meeting, race,
      [&](std::string_view page) {
        // Each step runs only when the one before it succeeded, so a page about another race is
        // refused before it is checked.
        return AnalyseSeisekiPage(page) && TakeMeeting(meeting, race) &&
               CheckResult(meeting.Tou[KaisaiRecord::Slot(race)]);
      },
      [&] { return OutputSeiseki(meeting.Tou[KaisaiRecord::Slot(race)]); },
      [&](int s) {
        // Only the first sixteen horse numbers appear. A negative finish code marks a horse as
        // '1'.
        std::string scratch(kScratchLength, '0');
        for (std::size_t e = 0; e < scratch.size(); ++e) {
          if (result_.Cyaku[e] < 0) scratch[e] = '1';
        }
        meeting.Scratch[s] = scratch;
        // The distance is clamped into the int16 field, so an out-of-range parse cannot wrap.
        meeting.Distance[s] = static_cast<std::int16_t>(std::clamp<std::int32_t>(result_.Distance, 0, INT16_MAX));
      });
}

// The file goes where the store looks for this race: the meeting's day,
// course and race, which a header naming another contradicts.
bool SeisekiConverter::TakeMeeting(const KaisaiRecord& meeting, int race) {
  const DateTime day = meeting.Date.DatePart();
  // The header's course and race claim is checked together with the page's own date against the
  // meeting and race being converted.
  RaceClaim claim = claim_;
  claim.date = result_.Date.DatePart();
  if (std::string other = OtherRaceOf(claim, meeting, race, "成績", horseRace_); !other.empty())
    return Refuse(ConversionRefusal::OtherRace, std::move(other));
  // Once the page is accepted, the meeting's values replace whatever the header gave. Track is
  // always set to "ダ".
  result_.Date = day;
  result_.Course = meeting.Course;
  result_.Kai = meeting.Kai;
  result_.Nichi = meeting.Nichi;
  result_.RaceNo = race;
  result_.StartTime = meeting.StartTime[KaisaiRecord::Slot(race)];
  result_.Track = "ダ";
  return true;
}

bool SeisekiConverter::CheckResult(std::int32_t fieldSize) {
  if (std::string why = CheckRaceResult(result_, fieldSize); !why.empty()) return Broken(std::move(why));
  return true;
}

bool SeisekiConverter::AnalyseSeisekiPage(std::string_view page) {
  // Every piece of per-page state is reset, so one converter can parse several pages in turn.
  result_ = RaceResult{};
  claim_ = {};
  refusal_ = {};
  HtmlBuffer buffer(page);
  // Upper-casing first is what lets the upper-case markers match a page in any letter case.
  buffer.ToUpper();
  if (buffer.Contains(kNotFinal)) return Refuse(ConversionRefusal::NotFinal, "成績が確定していません");
  const std::string_view markers[] = {kHeader, kResultRow, kPayRow};
  bool paid = false;
  bool more = true;
  while (more) {
    const std::vector<std::size_t> pos = buffer.Positions(markers);
    // Position 0 means a marker was not found, so the loop makes its last pass once no payout row
    // lies ahead.
    more = pos[2] > 0;
    switch (FirstFound(pos)) {
      case 0:
        AnalyseSeisekiHeader(clsCommon::GetHtmlText(buffer, kHeader, "</TH>", true, false));
        break;
      case 1:
        if (!AnalyseResultRow(clsCommon::GetHtmlText(buffer, kResultRow, "</TR>", true, true))) return false;
        break;
      case 2: {
        const std::string row = clsCommon::GetHtmlText(buffer, kPayRow, "</TR>", true, true);
        // The title row of the payout block is skipped, and any other payout row starts a block.
        // paid keeps the result of the last block parsed.
        if (!Contains(row, kPayTitle)) {
          paid = AnalysePayment(buffer, row);
          if (IsBroken()) return false;
        }
        break;
      }
      default:
        break;
    }
    env_.ui.ProcessEvents();
  }
  // A page with no stored payout is refused as Empty even when its rows parsed.
  return paid || Refuse(ConversionRefusal::Empty, "払戻金がありません");
}

void SeisekiConverter::AnalyseSeisekiHeader(std::string_view header) {
  const std::string s = clsCommon::RemoveTAB(header);
  // Only the header cell that mentions weather holds the race data, so any other header cell is
  // ignored.
  if (!Contains(s, "天候")) return;
  std::vector<std::string> words;
  const std::int32_t n = clsCommon::SeparateString(s, words, " ");
  for (std::int32_t i = 0; i < n; ++i) {
    const std::string& w = words[static_cast<std::size_t>(i)];
    if (std::size_t m = w.find("Ｍ"); m != std::string::npos) {
      // "1600Ｍ" gives 1600 from the text before the full-width Ｍ.
      result_.Distance = clsCommon::GetLong(w.substr(0, m));
    } else if (Contains(w, "天候")) {
      result_.Weather = WeatherOf(w, result_.Weather);
    } else if (Contains(w, "馬場")) {
      result_.Baba = BabaOf(w, result_.Baba);
    } else if (auto d = DateTime::Parse(w)) {
      result_.Date = *d;  // the last date or time word wins
    } else {
      claim_.ReadWord(w, horseRace_);  // the course and 第N競走
    }
  }
}

bool SeisekiConverter::AnalyseResultRow(std::string_view row) {
  HtmlBuffer tr(row);
  // The cells are read in a fixed order: finish, horse number, name, jockey, then time or margin.
  auto cell = [&tr] { return std::string(text::Trim(clsCommon::GetHtmlText(tr, kResultCell, "</TH>", true, false))); };
  const std::int32_t finish = FinishOf(cell());
  const std::int32_t n = clsCommon::GetLong(cell());
  // A row without a positive horse number is not a horse row and is passed over.
  if (n <= 0) return true;
  if (n > kMaxHorses) return Broken("馬番が範囲外です(" + std::to_string(n) + ")");
  const auto e = static_cast<std::size_t>(n - 1);
  // A second row for the same number would overwrite the first, so it is treated as a broken page.
  if (result_.Cyaku[e] != 0 || !result_.HorseName[e].empty())
    return Broken("馬番が重複しています(" + std::to_string(n) + ")");
  result_.Cyaku[e] = finish;
  result_.HorseName[e] = cell();
  result_.Jocky[e] = cell();
  // Only a winner's cell holds the time; a margin such as 1.1/2 has a point too.
  std::string last = cell();
  // In a dead heat, each horse placed first keeps its time.
  if (Contains(last, ".") && finish == 1) {
    result_.Time[e] = std::move(last);
  } else {
    result_.Cyakusa[e] = std::move(last);
  }
  return true;
}

void SeisekiConverter::ReadColumnTypes(std::string_view row, ColumnTypes& types) {
  HtmlBuffer header(row);
  for (int& type : types) {
    // A cell with no known bet-type name leaves the slot as it was, so a later header row only
    // changes the columns it names.
    if (int t = BetTypeOf(clsCommon::GetHtmlText(header, kColumnName, "</FONT>", true, false))) type = t;
  }
}

bool SeisekiConverter::AnalysePayment(HtmlBuffer& buffer, std::string_view headerRow) {
  ColumnTypes types{};
  ReadColumnTypes(headerRow, types);
  const std::string_view markers[] = {kColumnTable, kComboCell, kAmountCell, kRefundCell, kPayRow};
  // Column −1 means no column table has begun yet, so an amount found there is reported as outside
  // the columns.
  int column = -1;
  std::string combination;
  bool stored = false;
  bool closed = false;
  bool more = true;
  while (more) {
    const std::vector<std::size_t> pos = buffer.Positions(markers);
    // The block continues while a refund cell lies ahead.
    more = pos[3] > 0;
    switch (FirstFound(pos)) {
      case 0:
        clsCommon::CutHtmlText(buffer, kColumnTable, true);
        ++column;
        break;
      case 1:
        // The combination is kept until the next combination cell, and the amount cells that
        // follow use it.
        combination = MakePayNo(
            text::Trim(clsCommon::RemoveTAB(clsCommon::GetHtmlText(buffer, kComboCell, "</TD>", true, false))));
        break;
      case 2:
        if (!StorePaymentCell(buffer, column, types, combination, stored)) return false;
        break;
      case 3: {
        HtmlBuffer rest = buffer;
        rest.Drop(pos[3] - 1);
        // A refund cell with no closing </TH> after it means the page ends inside the block.
        if (rest.FindExact("</TH>") == 0) return Broken(std::string(kBlockCut));
        AnalysePayback(clsCommon::GetHtmlText(buffer, kRefundCell, "</TH>", true, false));
        closed = true;
        break;
      }
      case 4:
        ReadColumnTypes(clsCommon::GetHtmlText(buffer, kPayRow, "</TR>", true, true), types);
        // A new header row restarts the column count, for the tables that follow it.
        column = -1;
        break;
      default:
        break;
    }
    env_.ui.ProcessEvents();
  }
  if (!closed) return Broken(std::string(kBlockCut));
  return stored;
}

bool SeisekiConverter::StorePaymentCell(HtmlBuffer& buffer, int column, const ColumnTypes& types,
                                        const std::string& combination, bool& stored) {
  // The amount is read before the column check so that the error message can show it.
  const std::string amount = clsCommon::RemoveTAB(clsCommon::GetHtmlText(buffer, kAmountCell, "</TD>", true, false));
  if (column < 0 || column >= static_cast<int>(types.size()))
    return Broken("払戻金が券種の列の外にあります(" + amount + ")");
  if (StorePayment(types[static_cast<std::size_t>(column)], combination, amount)) stored = true;
  return !IsBroken();
}

// A payout goes to the next free slot of its type, so that the slots stay
// filled from the first and match PayCount. A column the header did not
// name, a combination of "発売なし" and an amount without "円" store nothing.
bool SeisekiConverter::StorePayment(int type, const std::string& combination, std::string_view amount) {
  const std::size_t yen = amount.find("円");
  // Any of these cases stores nothing and returns false without marking the page broken.
  if (yen == std::string_view::npos || type < 1 || type > 9 || combination.empty()) return false;
  const std::vector<std::string_view> parts = text::Split(combination, "-");
  std::array<std::int16_t, 3> uma{};
  for (int i = 0; i < NumbersOf(type); ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::int32_t n = k < parts.size() ? clsCommon::GetLong(parts[k]) : 0;
    // A needed number outside 1..kMaxHorses, including a missing part read as 0, breaks the page.
    // For type 5, "03-07" gives {3, 7, 0}.
    if (n < 1 || n > kMaxHorses) return Broken("払戻の組番が不正です(" + combination + ")");
    uma[k] = static_cast<std::int16_t>(n);
  }
  const auto t = static_cast<std::size_t>(type - 1);
  // A null slot means PayCount has reached the type's capacity.
  Payment* p = result_.Slot(static_cast<BetType>(type), result_.PayCount[t]);
  if (p == nullptr)
    return Broken("払戻が券種の枠を超えています(" + horseRace_.GetBetTypeName(static_cast<BetType>(type)) + ")");
  *p = Payment{uma[0], uma[1], uma[2], clsCommon::GetLong(amount.substr(0, yen))};
  ++result_.PayCount[t];
  return true;
}

std::string SeisekiConverter::MakePayNo(std::string_view text) {
  if (Contains(text, "発売なし")) return {};
  std::string s(text);
  // Only the first two arrows are replaced, which is enough for the three numbers of a 三連単.
  for (int i = 0; i < 2; ++i) {
    const std::size_t arrow = s.find("→");
    if (arrow == std::string::npos) break;
    s.replace(arrow, std::string_view("→").size(), "-");
  }
  std::string out;
  for (std::string_view part : text::Split(s, "-")) {
    const std::u32string padded = text::ToU32("00" + std::string(text::Trim(part)));
    if (!out.empty()) out += "-";
    // Each part is left-padded with "00" and its last two characters are kept, so "1→12" becomes
    // "01-12". Counting code points keeps a full-width digit whole.
    out += text::FromU32(std::u32string_view(padded).substr(padded.size() - 2));
  }
  return out;
}

void SeisekiConverter::AnalysePayback(std::string_view text) {
  if (Contains(text, "返還なし")) return;
  constexpr std::string_view kColon = "：";
  // Only the text after the full-width colon lists the refunded numbers, separated by "、". Each
  // positive number sets its bit in PaybackUno.
  if (std::size_t c = text.find(kColon); c != std::string_view::npos) text = text.substr(c + kColon.size());
  for (std::string_view part : text::Split(text, "、")) {
    const std::int32_t n = clsCommon::GetLong(part);
    if (n > 0) result_.PaybackUno = clsCommon::SetBit(result_.PaybackUno, n, true);
  }
}

bool SeisekiConverter::OutputSeiseki(std::int32_t fieldSize) {
  const std::filesystem::path path = SeisekiPath();
  std::string content;
  WriteError why;
  // The text is built as UTF-8, encoded to CP932 and then written atomically. A failure in either
  // step is logged with the path and refused as DiskFull or NotWritten.
  if (SeisekiFile::Build(result_, fieldSize, env_.clock.Now(), content, why.text) &&
      WriteFileAtomic(path, text::EncodeCp932(content), why))
    return true;
  log_.WriteLog("OutputSeiseki", 0, PathToUtf8(path) + ":" + why.text);
  return Refuse(why.DiskFull() ? ConversionRefusal::DiskFull : ConversionRefusal::NotWritten, why.text);
}

}  // namespace velmora
