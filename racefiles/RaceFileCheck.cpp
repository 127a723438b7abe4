/*
 * Checks the text of the three race files before any reader sees it. Each public check splits the
 * text into lines, refuses garbled or control characters, and checks the [RaceInfo] keys and the
 * field size (Tou). It then checks the file's own part: horse blocks under [HorseInfo] for 出馬表,
 * horse blocks under [RaceResult] followed by payouts under [Payment] for 成績, and a fixed sequence
 * of odds sections for オッズ. The helpers take the line index by reference, so each part starts
 * where the one before it stopped. A check returns an empty string when all passes, otherwise one
 * "行 N: …" message for the first problem, counting lines from 1.
 */
#include "racefiles/RaceFileCheck.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <vector>

#include "core/BetType.h"
#include "core/DateTime.h"
#include "core/Text.h"

namespace velmora::racefile {
namespace {

using Lines = std::vector<std::string_view>;

std::string At(std::size_t i, std::string_view what) {
  // Indexes count from 0 but messages count from 1, so index 0 is reported as "行 1".
  return "行 " + std::to_string(i + 1) + ": " + std::string(what);
}

// Plain loops: the odds files' tables are thousands of fields, and a set
// search per character (find_first_not_of) costs several times more.
bool AllDigits(std::string_view v) {
  // An empty string passes here; IsDigits adds the length bounds.
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}

bool AllOf(std::string_view v, char want) {
  for (char c : v)
    if (c != want) return false;
  return true;
}

// At most 9 digits by default, which always fits in an int.
bool IsDigits(std::string_view v, std::size_t minLen = 1, std::size_t maxLen = 9) {
  return v.size() >= minLen && v.size() <= maxLen && AllDigits(v);
}

bool IsInteger(std::string_view v) {
  // A single leading minus is allowed, and "-" alone fails because at least one digit is required.
  if (!v.empty() && v.front() == '-') v.remove_prefix(1);
  return IsDigits(v);
}

std::optional<int> Number(std::string_view v) {
  // The 1–4 digit limit keeps std::stoi from ever throwing or overflowing.
  if (!IsDigits(v, 1, 4)) return std::nullopt;
  return std::stoi(std::string(v));
}

// Garbled bytes decode to U+FFFD (EF BF BD); no writer puts a control
// character in a line.
std::string CheckCharacters(const Lines& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view l = lines[i];
    bool control = false;
    for (std::size_t k = 0; k < l.size(); ++k) {
      const auto c = static_cast<unsigned char>(l[k]);
      // Any byte below 0x20 counts, tab included, but it is reported only after the whole line was
      // searched for U+FFFD, so a line with both problems reports the unreadable character.
      control = control || c < 0x20;
      if (c == 0xEF && l.substr(k, 3) == "\uFFFD") return At(i, "読めない文字があります");
    }
    if (control) return At(i, "制御文字があります");
  }
  return {};
}

struct KeyValue {
  std::string_view key;
  std::string_view value;
  bool ok = false;
};

KeyValue Split(std::string_view line) {
  const std::size_t eq = line.find('=');
  // A line without '=' is not ok; the key may be empty, and the value keeps any later '='.
  if (eq == std::string_view::npos) return {};
  return {line.substr(0, eq), line.substr(eq + 1), true};
}

bool IsComment(std::string_view line) { return !line.empty() && line.front() == ';'; }
bool IsSection(std::string_view line) { return !line.empty() && line.front() == '['; }

// The [RaceInfo] part: each key once; numbers where the writer puts numbers.
// Returns the index after it and the field size.
std::string CheckRaceInfo(const Lines& lines, std::size_t& i, int& tou) {
  // These keys must be integers, with an optional minus sign.
  static const std::set<std::string_view> kNumbers{"Course", "RaceNo", "Distance", "Weather", "Baba", "Pay"};
  std::set<std::string_view> seen;
  std::optional<int> fieldSize;
  // The part ends at the first section line other than [RaceInfo], and repeated [RaceInfo] lines
  // are skipped rather than refused.
  for (; i < lines.size() && !(IsSection(lines[i]) && lines[i] != "[RaceInfo]"); ++i) {
    if (lines[i].empty() || IsComment(lines[i]) || lines[i] == "[RaceInfo]") continue;
    const KeyValue kv = Split(lines[i]);
    if (!kv.ok) return At(i, "キー=値 の行ではありません");
    if (!seen.insert(kv.key).second) return At(i, std::string(kv.key) + " が二度あります");
    if (kNumbers.count(kv.key) && !IsInteger(kv.value)) return At(i, std::string(kv.key) + " が数値ではありません");
    // Tou must be 1–4 digits and at most 18; 0 passes here and must then match the number of
    // horses counted later.
    if (kv.key == "Tou" && (!(fieldSize = Number(kv.value)) || *fieldSize > 18)) return At(i, "頭数が範囲外です");
    if (kv.key == "Kaisai" && !IsDigits(kv.value, 4, 4)) return At(i, "Kaisai が4桁の数字ではありません");
    if ((kv.key == "Date" || kv.key == "Update") && !DateTime::Parse(kv.value))
      return At(i, std::string(kv.key) + " が日付ではありません");
    // StartTime must be exactly five characters, such as "15:30", and parse.
    if (kv.key == "StartTime" && !(kv.value.size() == 5 && DateTime::Parse(kv.value)))
      return At(i, "StartTime が時刻ではありません");
  }
  // A missing Tou is reported at the last line of the part.
  if (!fieldSize) return At(i == 0 ? 0 : i - 1, "[RaceInfo] に頭数 (Tou) がありません");
  tou = *fieldSize;
  return {};
}

// One horse block: the keys in the written order, then an empty line.
std::string CheckBlock(const Lines& lines, std::size_t& i, const std::vector<std::string_view>& keys, int& uma) {
  // The keys must come in exactly this order, one per line, with no blank or comment line between
  // them.
  for (std::size_t k = 0; k < keys.size(); ++k, ++i) {
    if (i >= lines.size()) return At(i - 1, "馬のブロックが途中で切れています");
    const KeyValue kv = Split(lines[i]);
    if (!kv.ok || kv.key != keys[k]) return At(i, std::string(keys[k]) + "= がありません");
    const std::string_view v = kv.value;
    // Number allows up to four digits, so the size test narrows the horse number to two, as in
    // "05".
    if (k == 0 && !(Number(v) && v.size() == 2)) return At(i, "馬番が2桁の数字ではありません");
    if (k == 0) uma = *Number(v);
    const bool number = kv.key == "Waku" || kv.key == "Hande" || kv.key == "Weight1" || kv.key == "Cyaku";
    if (number && !IsInteger(v)) return At(i, std::string(kv.key) + " が数値ではありません");
    // Besides an integer, Weight2 may be "初".
    if (kv.key == "Weight2" && !IsInteger(v) && v != "初") return At(i, "Weight2 が数値ではありません");
  }
  // The end of the text also closes a block, and ++i can then leave i one past the end, which
  // callers only compare with < or >=.
  if (i < lines.size() && !lines[i].empty()) return At(i, "馬のブロックのあとに空行がありません");
  ++i;
  return {};
}

std::string CheckHorses(const Lines& lines, std::size_t& i, const std::vector<std::string_view>& keys,
                        std::vector<int>& numbers) {
  // Blank lines between blocks are skipped, and the horses end at the next section line.
  while (i < lines.size() && !IsSection(lines[i])) {
    if (lines[i].empty()) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    int uma = 0;
    if (std::string problem = CheckBlock(lines, i, keys, uma); !problem.empty()) return problem;
    // Numbers must rise strictly within 1–18; gaps are left to the caller.
    if (uma < 1 || uma > 18 || (!numbers.empty() && uma <= numbers.back()))
      return At(start, "馬番が順に並んでいません");
    numbers.push_back(uma);
  }
  return {};
}

// --- 成績.SEI payouts ---------------------------------------------------------------

// The combination's form by bet type: "05", "3-5", "03-11", "03-11-12".
bool IsPayNo(int type, std::string_view v) {
  const std::vector<std::string_view> parts = text::Split(v, "-");
  // Bet types 1–2 take one number, 3–7 take two and 8–9 take three, and types 3 and 4 use one
  // digit per number: type 9 takes "03-11-12" and type 3 takes "3-5".
  const std::size_t want = type <= 2 ? 1 : type <= 7 ? 2 : 3;
  const std::size_t width = type == 3 || type == 4 ? 1 : 2;
  if (parts.size() != want) return false;
  return std::all_of(parts.begin(), parts.end(), [&](std::string_view d) { return IsDigits(d, width, width); });
}

// One payout: Pay, PayType, PayNo, PayMoney; `type` the bet type read.
std::string CheckPayout(const Lines& lines, std::size_t& i, int running, int& type) {
  static constexpr std::array<std::string_view, 4> kKeys{"Pay", "PayType", "PayNo", "PayMoney"};
  for (std::size_t k = 0; k < kKeys.size(); ++k, ++i) {
    if (i >= lines.size()) return At(i - 1, "払戻金が途中で切れています");
    const KeyValue kv = Split(lines[i]);
    if (!kv.ok || kv.key != kKeys[k]) return At(i, std::string(kKeys[k]) + "= がありません");
    // Pay must be at least two characters and equal the running count, so the first payout is
    // "01".
    if (k == 0 && (kv.value.size() < 2 || Number(kv.value) != running))
      return At(i, "払戻金の番号が順に並んでいません");
    // PayType must be 1–9 and never lower than the previous one, which starts at 1.
    if (k == 1 && (!Number(kv.value) || *Number(kv.value) < type || *Number(kv.value) > 9))
      return At(i, "式別が順に並んでいません");
    if (k == 1) type = *Number(kv.value);
    if (k == 2 && !IsPayNo(type, kv.value)) return At(i, "組番が式別の形ではありません");
    if (k == 3 && !IsDigits(kv.value)) return At(i, "払戻金が数値ではありません");
  }
  return {};
}

std::string CheckPayments(const Lines& lines, std::size_t i) {
  // kSlots[t] caps how many payouts bet type t may have, and index 0 is unused.
  static constexpr std::array<int, 10> kSlots{0, 3, 5, 3, 6, 3, 6, 10, 4, 13};
  std::array<int, 10> count{};
  int running = 0;
  int type = 1;
  // The comment line naming the next bet type (";単勝" .. ";三連単").
  auto namesType = [](std::string_view line, std::size_t n) {
    return n < kBetTypes.size() && line.size() == kBetTypes[n].name.size() + 1 && line.front() == ';' &&
           line.substr(1) == kBetTypes[n].name;
  };
  std::size_t names = 0;
  while (i < lines.size()) {
    // This runs before comments are skipped, since the name lines are themselves comments.
    if (namesType(lines[i], names)) ++names;
    if (lines[i].empty() || IsComment(lines[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    // running is raised before each payout, so the first must be 1.
    if (std::string p = CheckPayout(lines, i, ++running, type); !p.empty()) return p;
    if (++count[static_cast<std::size_t>(type)] > kSlots[static_cast<std::size_t>(type)])
      return At(start, "式別の払戻金が多すぎます");
  }
  // Every bet type name line must have appeared, in order; [Payment] was found, so lines is not
  // empty here.
  if (names != kBetTypes.size()) return At(lines.size() - 1, "払戻金が途中で切れています");
  return {};
}

// --- オッズ.ODD ------------------------------------------------------------------

bool IsOddsField(std::string_view f) { return AllDigits(f) || AllOf(f, '-') || AllOf(f, '*'); }

bool IsOddsFields(std::string_view s, std::size_t count, std::size_t width) {
  // The length must match exactly: 16 fields of width 6 make 96 characters.
  if (s.size() != count * width) return false;
  for (std::size_t f = 0; f < count; ++f)
    if (!IsOddsField(s.substr(f * width, width))) return false;
  return true;
}

class OddsCursor {
 public:
  explicit OddsCursor(const Lines& lines) : lines_(lines) {}
  // Skips empty and comment lines; false at the end of the text.
  bool SkipFiller() {
    while (i_ < lines_.size() && (lines_[i_].empty() || IsComment(lines_[i_]))) ++i_;
    return i_ < lines_.size();
  }
  std::string Key(std::string_view want) {
    // The key must be the whole line; a mismatch does not advance, so the caller can retry the
    // same line.
    if (!SkipFiller()) return At(Last(), std::string(want) + " の前でファイルが切れています");
    if (lines_[i_] != want) return At(i_, std::string(want) + " がありません");
    ++i_;
    return {};
  }
  // The 複勝 lines: the lower odds never above the upper ones.
  std::string PlaceLines() {
    if (std::string p = HorseLine(); !p.empty()) return p;
    if (std::string p = HorseLine(); !p.empty()) return p;
    // After the two HorseLine calls, these are the two lines just read.
    const std::string_view lower = lines_[i_ - 2], upper = lines_[i_ - 1];
    for (std::size_t f = 0; f < 16; ++f) {
      const std::string_view a = lower.substr(f * 6, 6), b = upper.substr(f * 6, 6);
      // Both fields must be numbers or both must not, and fixed-width digit strings compare as
      // strings in the same order as numbers.
      if (IsDigits(a, 6, 6) != IsDigits(b, 6, 6) || (IsDigits(a, 6, 6) && a > b))
        return At(i_ - 2, "複勝の下限と上限が合いません");
    }
    return {};
  }
  std::string HorseLine() {
    if (i_ >= lines_.size() || !IsOddsFields(lines_[i_], 16, 6)) return At(i_, "オッズの行が壊れています");
    ++i_;
    return {};
  }
  // The rows follow their key at once; only the ワイド reader skips the
  // comment lines before its two tables.
  std::string Table(std::size_t rows, std::size_t width, bool afterComments = false) {
    if (afterComments) SkipFiller();
    for (std::size_t k = 1; k <= rows; ++k, ++i_) {
      if (i_ >= lines_.size()) return At(Last(), "オッズ表が途中で切れています");
      const std::string_view l = lines_[i_];
      // The row prefix is two digits and a colon: k = 12 gives "12:".
      const char number[] = {static_cast<char>('0' + k / 10 % 10), static_cast<char>('0' + k % 10), ':'};
      if (l.substr(0, 3) != std::string_view(number, 3))
        return At(i_, "オッズ表の行 " + std::string(number, 3) + " がありません");
      if (!IsOddsFields(l.substr(3), rows == 8 ? 8 : 16, width)) return At(i_, "オッズ表の行が壊れています");
    }
    return {};
  }
  // The head ends at the line before #ODDS06: only its comment may follow.
  std::string RestOfHead() {
    // Blank and comment lines may follow the head tables, but anything else is refused.
    if (SkipFiller()) return At(i_, "馬連の表のあとに余分な行があります");
    return {};
  }
  std::string Rest() {
    // Unlike RestOfHead, only empty lines may follow here, and comments are refused.
    for (; i_ < lines_.size(); ++i_)
      if (!lines_[i_].empty()) return At(i_, "オッズの最後の表のあとに余分な行があります");
    return {};
  }

 private:
  // The index of the last line, used when the text ends early.
  std::size_t Last() const { return i_ == 0 ? 0 : i_ - 1; }

  const Lines& lines_;
  std::size_t i_ = 0;
};

// Every section in order; with headOnly, #ODDS01 to #ODDS05 and nothing after.
std::string CheckOddsSections(const Lines& lines, int tou, bool headOnly) {
  OddsCursor in(lines);
  std::string p;
  // A section key may be "=1" or "=0"; when neither matches, only the "=0" error is reported.
  auto section = [&](std::string_view key) -> std::string {
    std::string r = in.Key(std::string(key) + "=1");
    if (!r.empty()) r = in.Key(std::string(key) + "=0");
    return r;
  };
  if (!(p = in.Key("[Odds]")).empty()) return p;
  if (!(p = section("#ODDS01")).empty() || !(p = in.HorseLine()).empty()) return p;
  if (!(p = section("#ODDS02")).empty() || !(p = in.PlaceLines()).empty()) return p;
  if (!(p = section("#ODDS03")).empty() || !(p = in.Table(8, 6)).empty()) return p;
  if (!(p = section("#ODDS04")).empty() || !(p = in.Table(8, 6)).empty()) return p;
  if (!(p = section("#ODDS05")).empty() || !(p = in.Table(16, 6)).empty()) return p;
  if (headOnly) return in.RestOfHead();
  // Both #ODDS06 tables may be preceded by comment lines.
  if (!(p = section("#ODDS06")).empty() || !(p = in.Table(16, 6, true)).empty() || !(p = in.Table(16, 6, true)).empty())
    return p;
  if (!(p = section("#ODDS07")).empty() || !(p = in.Table(16, 6)).empty()) return p;
  // #ODDS08 and then #ODDS09 repeat once per horse, keyed "=1" to "=tou"; the #ODDS09 fields are 7
  // wide.
  for (int kind = 8; kind <= 9; ++kind) {
    for (int a = 1; a <= tou; ++a) {
      // These keys have no "=0" form.
      if (!(p = in.Key("#ODDS0" + std::to_string(kind) + "=" + std::to_string(a))).empty()) return p;
      if (!(p = in.Table(16, kind == 8 ? 6 : 7)).empty()) return p;
    }
  }
  return in.Rest();
}

}  // namespace

std::string CheckRaceformText(std::string_view utf8) {
  const Lines lines = text::SplitLines(utf8);
  if (std::string p = CheckCharacters(lines); !p.empty()) return p;
  std::size_t i = 0;
  int tou = 0;
  if (std::string p = CheckRaceInfo(lines, i, tou); !p.empty()) return p;
  // [HorseInfo] must be the first section after [RaceInfo].
  if (i >= lines.size() || lines[i] != "[HorseInfo]") return At(i == 0 ? 0 : i - 1, "[HorseInfo] がありません");
  ++i;
  std::vector<int> numbers;
  static const std::vector<std::string_view> kKeys{"Uma",   "Waku",    "Name",    "Sex",    "Jockey",
                                                   "Hande", "Weight1", "Weight2", "Trainer"};
  if (std::string p = CheckHorses(lines, i, kKeys, numbers); !p.empty()) return p;
  // CheckHorses stops only at a section line or the end, so any section here is extra.
  if (i < lines.size()) return At(i, "[HorseInfo] のあとに余分な行があります");
  const std::size_t last = lines.empty() ? 0 : lines.size() - 1;
  for (std::size_t n = 0; n < numbers.size(); ++n)
    if (numbers[n] != static_cast<int>(n) + 1) return At(last, "馬番 " + std::to_string(n + 1) + " の馬がありません");
  if (static_cast<int>(numbers.size()) != tou)
    return At(last, "頭数 " + std::to_string(tou) + " に対して馬が " + std::to_string(numbers.size()) + " 頭です");
  return {};
}

namespace {

std::string CheckOdds(const Lines& lines, bool headOnly) {
  if (std::string p = CheckCharacters(lines); !p.empty()) return p;
  std::size_t i = 0;
  int tou = 0;
  if (std::string p = CheckRaceInfo(lines, i, tou); !p.empty()) return p;
  // rest starts at the first section after [RaceInfo], which must be [Odds], so its indexes count
  // from that line.
  Lines rest(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
  std::string p = CheckOddsSections(rest, tou, headOnly);
  if (p.empty()) return p;
  // Line numbers of the rest count from the [Odds] line: make them the file's.
  const std::size_t colon = p.find(':');
  // A rest index j is file index i + j, reported as i + j + 1: "行 3" with i = 10 becomes "行 13".
  const std::size_t n = std::stoul(p.substr(std::string("行 ").size(), colon)) + i;
  return "行 " + std::to_string(n) + p.substr(colon);
}

}  // namespace

std::string CheckOddsText(std::string_view utf8) { return CheckOdds(text::SplitLines(utf8), false); }
std::string CheckOddsHeadText(std::string_view utf8) { return CheckOdds(text::SplitLines(utf8), true); }
// The same head check, for lines that were split already.
std::string CheckOddsHeadLines(const std::vector<std::string_view>& lines) { return CheckOdds(lines, true); }

std::string CheckSeisekiText(std::string_view utf8) {
  const Lines lines = text::SplitLines(utf8);
  if (std::string p = CheckCharacters(lines); !p.empty()) return p;
  std::size_t i = 0;
  int tou = 0;
  if (std::string p = CheckRaceInfo(lines, i, tou); !p.empty()) return p;
  // [RaceResult] must be the first section after [RaceInfo].
  if (i >= lines.size() || lines[i] != "[RaceResult]") return At(i == 0 ? 0 : i - 1, "[RaceResult] がありません");
  ++i;
  std::vector<int> numbers;
  static const std::vector<std::string_view> kKeys{"Uma",     "Name",    "Jocky",   "Hande", "Sex",     "Cyaku",
                                                   "Cyakusa", "Weight1", "Weight2", "Time",  "Position"};
  if (std::string p = CheckHorses(lines, i, kKeys, numbers); !p.empty()) return p;
  // Results require only rising horse numbers; gaps and the Tou count are not compared here.
  if (i >= lines.size() || lines[i] != "[Payment]") return At(i == 0 ? 0 : i - 1, "[Payment] がありません");
  // Payouts run from the line after [Payment] to the end of the text.
  return CheckPayments(lines, i + 1);
}

}  // namespace velmora::racefile
