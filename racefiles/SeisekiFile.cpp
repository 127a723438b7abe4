/*
 * Writes and reads the results file of one race. Build checks that no bet type holds more payouts
 * than its slots, then writes the race information, one block per named horse 1..16, and the
 * payouts grouped by bet type 1..9 with a running Pay number. Read clears the result and walks the
 * text line by line, stripping comments and lower-casing each line. A section header picks the
 * reader for the lines that follow: ReadRaceKey, ReadHorseKey or ReadPayoutKey. ReadState carries
 * the section, the current horse, the bet type and the combination from line to line, so PayType
 * and PayNo must come before the PayMoney they describe.
 */
#include "racefiles/SeisekiFile.h"

#include <array>
#include <vector>

#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"
#include "racefiles/RaceFileText.h"

namespace velmora {
namespace {

// The reader takes Uma up to kMaxHorses, while Build writes only entries for horses 1..16.
constexpr int kResultHorses = 16;  // the file lists horses 1..16

std::string Num(std::int64_t v) { return std::to_string(v); }

// Build calls this before writing anything, so a count that is too large fails with the type and
// the count in `error` and `out` untouched.
bool SlotsHold(const RaceResult& r, std::string& error) {
  for (int t = 1; t <= 9; ++t) {
    const std::int32_t count = r.PayCount[static_cast<std::size_t>(t - 1)];
    if (count < 0 || count > RaceResult::SlotCount(static_cast<BetType>(t))) {
      error = "払戻の件数が枠を超えています(券種" + Num(t) + ", " + Num(count) + "件)";
      return false;
    }
  }
  return true;
}

// State of the reader between lines.
struct ReadState {
  // Keys before any header go to the race reader.
  enum class Section { Race, Horse, Payout } section = Section::Race;
  // Index of the horse that Uma= last named; horse keys before any Uma= go to horse 1.
  std::size_t entry = 0;
  // Bet type of the payouts that follow. Type 1 is 単勝, so a PayMoney line with no PayType before
  // it counts as one.
  int type = 1;
  // Combination used by each PayMoney until the next PayNo, so repeated PayMoney lines store the
  // same combination.
  std::array<std::int16_t, 3> payNo{};
};

// Keys arrive lower-cased. Each returns an empty string unless a value is out of range, and
// unknown keys are skipped.
std::string ReadRaceKey(const racefile::KeyValue& kv, RaceResult& out, DateTime& updateStamp) {
  const std::string& k = kv.key;
  const std::string& v = kv.value;
  if (k == "date") {
    if (auto d = DateTime::Parse(v)) out.Date = *d;
  } else if (k == "kaisai") {
    // Kaisai holds two two-digit fields: "1303" gives Kai 13 and Nichi 3. A value that is not a
    // number is skipped whole.
    if (ParseNumber(v)) {
      out.Kai = clsCommon::GetLong(v, 1, 2);
      out.Nichi = clsCommon::GetLong(v, 3, 2);
    }
  } else if (k == "course") {
    out.Course = clsCommon::GetLong(v, 1, 2);
  } else if (k == "raceno") {
    out.RaceNo = clsCommon::GetLong(v, 1, 2);
  } else if (k == "tou") {
    const std::int32_t tou = clsCommon::GetLong(v, 1, 2);
    // A Tou outside 0..kMaxHorses is not stored; the error stops the read with the earlier Tou
    // kept.
    if (tou < 0 || tou > kMaxHorses) return "tou=" + v + " は頭数の範囲外です";
    out.Tou = tou;
  } else if (k == "weather") {
    out.Weather = clsCommon::GetLong(v, 1, 2);
  } else if (k == "baba") {
    out.Baba = clsCommon::GetLong(v, 1, 2);
  } else if (k == "pay") {
    out.Pay = clsCommon::GetLong(v, 1, 2);
  } else if (k == "distance") {
    out.Distance = clsCommon::GetLong(v, 1, 4);
  } else if (k == "name") {
    // The whole line was lower-cased, so the name and the conditions are upper-cased again; other
    // text values stay lower-case.
    out.Name = text::ToUpper(v);
  } else if (k == "joken") {
    out.Joken = text::ToUpper(v);
  } else if (k == "truck") {
    out.Track = v;
  } else if (k == "lap") {
    out.Lap = v;
  } else if (k == "update") {
    // The Update stamp goes to the caller's `updateStamp`, not into the result, and stays as it
    // was when the date does not parse.
    if (auto d = DateTime::Parse(v)) updateStamp = *d;
  } else if (k == "paybackuno") {
    out.PaybackUno = SeisekiFile::GetPaybackBits(v);
  } else if (k == "paybackwakuno") {
    out.PaybackWakuno = SeisekiFile::GetPaybackBits(v);
  }
  return {};
}

std::string ReadHorseKey(const racefile::KeyValue& kv, RaceResult& out, std::size_t& e) {
  const std::string& k = kv.key;
  const std::string& v = kv.value;
  if (k == "uma") {
    std::int32_t n = clsCommon::GetLong(v, 1, 2);
    // A rejected Uma leaves `e` on the previous horse, but the read stops at this error anyway.
    if (n < 1 || n > kMaxHorses) return "uma=" + v + " は馬番の範囲外です";
    e = static_cast<std::size_t>(n - 1);
  } else if (k == "name") {
    out.HorseName[e] = v;
  } else if (k == "jocky") {
    out.Jocky[e] = v;
  } else if (k == "sex") {
    out.Sex[e] = v;
  } else if (k == "cyakusa") {
    out.Cyakusa[e] = v;
  } else if (k == "time") {
    out.Time[e] = v;
  } else if (k == "position") {
    out.Position[e] = v;
  } else if (k == "hande") {
    out.Hande[e] = clsCommon::GetLong(v, 1, 3);
  } else if (k == "weight1") {
    out.Weight1[e] = clsCommon::GetLong(v, 1, 3);
  } else if (k == "cyaku") {
    out.Cyaku[e] = clsCommon::GetLong(v, 1, 2);
  } else if (k == "weight2") {
    // A number is stored as it stands. The "(初)" marker of a first weighing gives kFirstWeighing,
    // and any other text leaves the value alone.
    if (ParseNumber(v)) {
      out.Weight2[e] = clsCommon::GetLong(v);
    } else if (v.find("(初)") != std::string::npos) {
      out.Weight2[e] = kFirstWeighing;
    }
  }
  return {};
}

// A payout goes to the next free slot of its type, so that the slots of a
// type stay filled from the first and match its PayCount.
std::string ReadPayoutKey(const racefile::KeyValue& kv, RaceResult& out, ReadState& st) {
  const std::string& k = kv.key;
  const std::string& v = kv.value;
  if (k == "paytype") {
    std::int32_t t = clsCommon::GetLong(v, 1, 2);
    // PayType=0 is read as 単勝.
    if (t == 0) t = 1;
    if (t < 1 || t > 9) return "paytype=" + v + " は券種の範囲外です";
    st.type = t;
  } else if (k == "payno") {
    const std::vector<std::string_view> parts = text::Split(v, "-");
    if (parts.size() > 3) return "payno=" + v + " の組番が多すぎます";
    // Cleared first so that a shorter PayNo leaves zeros in the unused places: "04" gives {4, 0,
    // 0}.
    st.payNo.fill(0);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      st.payNo[i] = static_cast<std::int16_t>(clsCommon::GetLong(parts[i], 1, 2));
    }
  } else if (k == "paymoney") {
    // A PayMoney that is not a number is skipped without an error and without using a slot.
    if (!ParseNumber(v)) return {};
    const auto t = static_cast<std::size_t>(st.type - 1);
    Payment* p = out.Slot(static_cast<BetType>(st.type), out.PayCount[t]);
    // Slot gives null once the type's slots are full, for example a fourth 単勝 payout, and that
    // stops the read.
    if (p == nullptr) return "券種" + Num(st.type) + "の払戻が枠を超えています";
    *p = Payment{st.payNo[0], st.payNo[1], st.payNo[2], clsCommon::GetLong(v)};
    ++out.PayCount[t];
    ++out.Pay;
  }
  return {};
}

}  // namespace

// Single horses use two digits ("05"), brackets one digit per side ("3-5"), other pairs "03-11"
// and triples "03-11-12". A type outside these cases gives an empty string.
std::string SeisekiFile::FormatPayNo(BetType type, const Payment& p) {
  switch (type) {
    case BetType::Tan:
    case BetType::Fuku:
      return FormatZeroPad(p.Uma1, 2);
    case BetType::Wakufuku:
    case BetType::Wakutan:
      return FormatZeroPad(p.Uma1, 1) + "-" + FormatZeroPad(p.Uma2, 1);
    case BetType::Umaren:
    case BetType::Umatan:
    case BetType::Wide:
      return FormatZeroPad(p.Uma1, 2) + "-" + FormatZeroPad(p.Uma2, 2);
    case BetType::Sanrenpuku:
    case BetType::Sanrentan:
      return FormatZeroPad(p.Uma1, 2) + "-" + FormatZeroPad(p.Uma2, 2) + "-" + FormatZeroPad(p.Uma3, 2);
  }
  return {};
}

// Numbers are split on commas and every part reading above 0 sets its bit, counted from 1: "3,7"
// gives 0b1000100.
std::int32_t SeisekiFile::GetPaybackBits(std::string_view list) {
  std::int32_t bits = 0;
  for (std::string_view part : text::Split(list, ",")) {
    std::int32_t n = clsCommon::GetLong(part);
    if (n > 0) bits = clsCommon::SetBit(bits, n, true);
  }
  return bits;
}

bool SeisekiFile::Build(const RaceResult& r, std::int32_t fieldSize, DateTime now, std::string& out,
                        std::string& error) {
  if (!SlotsHold(r, error)) return false;
  const std::string today = now.Format("yyyy/mm/dd");
  const std::string time = now.Format("hh:nn");
  racefile::LineWriter w;
  w.Line(";ベルモラ for Spat4 成績ファイル Version1.10");
  w.Line(";作成日：" + today + "  " + time);
  w.Line("[RaceInfo]");
  w.Line("Date=" + r.Date.Format("yyyy/mm/dd"));
  w.Line("Course=" + Num(r.Course));
  w.Line("RaceNo=" + Num(r.RaceNo));
  // Tou comes from the caller's field size, not from r.Tou.
  w.Line("Tou=" + Num(fieldSize));
  w.Line("Kaisai=" + FormatZeroPad(r.Kai, 2) + FormatZeroPad(r.Nichi, 2));
  w.Line("Name=" + racefile::OneLine(r.Name));
  w.Line("Joken=" + racefile::OneLine(r.Joken));
  // The track is always written as ダ, and Scratch= below is always empty.
  w.Line("Truck=ダ");
  w.Line("Distance=" + Num(r.Distance));
  w.Line("StartTime=" + r.StartTime.Format("hh:nn"));
  w.Line("Weather=" + Num(r.Weather));
  w.Line("Baba=" + Num(r.Baba));
  w.Line("Pay=" + Num(r.Pay));
  w.Line("Lap=" + racefile::OneLine(r.Lap));
  w.Line("Scratch=");
  for (std::size_t k = 0; k < r.Corner.size(); ++k)
    w.Line("Corner" + Num(k + 1) + "=" + racefile::OneLine(r.Corner[k]));
  w.Line("Update=" + today + " " + time);
  w.Empty();
  w.Line("[RaceResult]");
  for (int n = 1; n <= kResultHorses; ++n) {
    const auto e = static_cast<std::size_t>(n - 1);
    // Horses with no name are skipped, so the file lists only entries that were filled.
    if (r.HorseName[e].empty()) continue;
    w.Line("Uma=" + FormatZeroPad(n, 2));
    w.Line("Name=" + racefile::OneLine(r.HorseName[e]));
    w.Line("Jocky=" + racefile::OneLine(r.Jocky[e]));
    w.Line("Hande=" + Num(r.Hande[e]));
    w.Line("Sex=" + racefile::OneLine(r.Sex[e]));
    w.Line("Cyaku=" + Num(r.Cyaku[e]));
    w.Line("Cyakusa=" + racefile::OneLine(r.Cyakusa[e]));
    w.Line("Weight1=" + Num(r.Weight1[e]));
    w.Line("Weight2=" + Num(r.Weight2[e]));
    w.Line("Time=" + racefile::OneLine(r.Time[e]));
    w.Line("Position=" + racefile::OneLine(r.Position[e]));
    w.Empty();
  }
  w.Line("[Payment]");
  const clsHorseRace horseRace;
  // Numbers payouts across all bet types: with one 単勝 and two 複勝 payouts, the next type's first
  // payout is Pay=04.
  int running = 0;
  for (int t = 1; t <= 9; ++t) {
    const auto type = static_cast<BetType>(t);
    const std::int32_t count = r.PayCount[static_cast<std::size_t>(t - 1)];
    w.Line(";" + horseRace.GetBetTypeName(type));
    // A type with no payouts still gets its name line followed by ;発売なし, so the reader sees every
    // type.
    if (count == 0) w.Line(";発売なし");
    for (int s = 0; s < count; ++s) {
      const Payment& p = *r.Slot(type, s);
      w.Line("Pay=" + FormatZeroPad(++running, 2));
      w.Line("PayType=" + Num(t));
      w.Line("PayNo=" + FormatPayNo(type, p));
      w.Line("PayMoney=" + Num(p.Money));
      w.Empty();
    }
  }
  // The result goes to `out` only here, after every line is built.
  out = w.Text();
  return true;
}

bool SeisekiFile::Read(std::string_view utf8Text, RaceResult& out, DateTime& updateStamp, std::string& error) {
  // The result is reset, so fields the file lacks stay at their defaults.
  out = RaceResult{};
  error.clear();
  ReadState st;
  const std::vector<std::string_view> lines = text::SplitLines(utf8Text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = text::ToLower(clsCommon::EraseComment(lines[i]));
    // Headers are found anywhere in the line after lower-casing, so "[RaceInfo]" and "[raceinfo]"
    // both switch sections.
    if (line.find("[payment]") != std::string::npos) {
      st.section = ReadState::Section::Payout;
    } else if (line.find("[raceresult]") != std::string::npos) {
      st.section = ReadState::Section::Horse;
    } else if (line.find("[raceinfo]") != std::string::npos) {
      st.section = ReadState::Section::Race;
    }
    const racefile::KeyValue kv = racefile::SplitKeyValue(line);
    std::string problem;
    switch (st.section) {
      case ReadState::Section::Race:
        problem = ReadRaceKey(kv, out, updateStamp);
        break;
      case ReadState::Section::Horse:
        problem = ReadHorseKey(kv, out, st.entry);
        break;
      case ReadState::Section::Payout:
        problem = ReadPayoutKey(kv, out, st);
        break;
    }
    if (!problem.empty()) {
      // LineLabel counts from 1, so the fifth line (i = 4) is reported as 5行目.
      error = racefile::LineLabel(i) + problem;
      break;
    }
  }
  // Success depends only on Pay; a read stopped by an error still returns true when a payout was
  // stored before it.
  return out.Pay > 0;
}

}  // namespace velmora
