/*
 * Builds a race's PAT odds files as strings: one header and four bodies, each assembled field by
 * field with PatFieldBuilder so every entry has a fixed width. Each body walks horse numbers or
 * combinations in ascending order and writes one entry per value, whether priced, out (ﾄﾘｹｼ) or
 * without odds. The bodies that follow the runner count then pad with blank entries up to a full
 * field's count, so their length does not depend on the field size. The member builders share
 * notes_, so numbers too wide for their fields collect there across calls. The format given at
 * construction decides which V50 closing blocks are appended.
 */
#include "export/PatOddsFile.h"

#include <algorithm>
#include <initializer_list>

#include "core/clsHorseRace.h"
#include "export/PatFieldBuilder.h"
#include "export/PatFormat.h"

namespace velmora {
namespace {

// Header fields.
constexpr int kStampDateWidth = 8;
constexpr int kYearWidth = 4;
constexpr std::string_view kOddsFileId = "0914012002011301";
constexpr int kCourseNameWidth = 4;
constexpr int kKaiWidth = 2;
constexpr int kNichiWidth = 2;
constexpr int kRaceWidth = 2;
constexpr std::string_view kOddsKind = "03";
constexpr int kStampTimeWidth = 4;
constexpr int kScratchListWidth = 36;
constexpr int kTouWidth = 2;

// Body fields.
constexpr int kHorseNumberWidth = 2;
constexpr int kHorseEntryWidth = 18;
constexpr int kWinOddsWidth = 5;
constexpr int kBracketEntryWidth = 10;
constexpr int kBracketOddsWidth = 5;
constexpr int kPairEntryWidth = 25;
constexpr int kPairOddsWidth = 6;
constexpr int kOrderedPairEntryWidth = 12;
constexpr int kTripleEntryWidth = 15;
constexpr int kTripleOddsWidth = 6;
constexpr int kBrackets = 8;

constexpr std::string_view kOutHorse = " ﾄﾘｹｼ ﾄﾘｹｼ ﾄﾘｹｼ";
constexpr std::string_view kOutBracket = " ﾄﾘｹｼ";
constexpr std::string_view kOutPair = "  ﾄﾘｹｼ  ﾄﾘｹｼ  ﾄﾘｹｼ";
constexpr std::string_view kOutSingle = "  ﾄﾘｹｼ";
constexpr std::string_view kUmarenWideMark = "11";
// Ten spaces and "1": closes a table in the V50 layout.
constexpr std::string_view kV50Block = "          1";
constexpr std::string_view kEnd = "<";

// Runner counts outside 0..kMaxHorses are clamped, so every loop bound below stays within the odds
// arrays.
std::int32_t Runners(std::int32_t tou) { return std::clamp(tou, 0, kMaxHorses); }

// A race number outside the meeting reads as zero runners, and RaceScratch gives an empty string,
// so callers need not check race first.
std::int32_t RaceTou(const KaisaiRecord& meeting, std::int32_t race) {
  return KaisaiRecord::IsRace(race) ? meeting.Tou[KaisaiRecord::Slot(race)] : 0;
}

std::string RaceScratch(const KaisaiRecord& meeting, std::int32_t race) {
  return KaisaiRecord::IsRace(race) ? meeting.Scratch[KaisaiRecord::Slot(race)] : std::string();
}

// Every case writes 18 bytes: mark (1), horse (2), then either three 5-byte odds or the 15-byte
// out text; kNoOdds leaves all 18 blank. h is 1-based, hence h - 1.
void HorseEntry(PatFieldBuilder& b, std::int32_t h, const TanFukuWakuOdds& tfw) {
  const std::int32_t win = tfw.Tansho[h - 1];
  if (win == kNoOdds) {
    b.Spaces(kHorseEntryWidth);
  } else if (win == kOddsOut) {
    b.Literal("9").Number("horse", h, kHorseNumberWidth).Literal(kOutHorse);
  } else {
    b.Literal("0").Number("horse", h, kHorseNumberWidth).Odds(win, kWinOddsWidth);
    b.Odds(tfw.Fukusho[h - 1][0], kWinOddsWidth).Odds(tfw.Fukusho[h - 1][1], kWinOddsWidth);
  }
}

// 枠連 of brackets a-b. Small fields carry the 馬連 odds of horses a and b
// when there are any; otherwise fields of up to eight runners show 0.0.
std::int32_t BracketValue(std::int32_t a, std::int32_t b, std::int32_t tou, const TanFukuWakuOdds& tfw,
                          const UmarenOdds& umaren) {
  // Eight runners skip the 馬連 branch and show 0.0 even when 馬連 odds exist. Example: tou 7 with OK
  // set gives the pair's 馬連 value, and tou 9 gives the 枠連 table value.
  if (tou < 8 && umaren.OK) return umaren.Umaren[a - 1][b - 1];
  return tou < 9 ? 0 : tfw.Wakuren[a - 1][b - 1];
}

// Always 10 bytes: a value of zero or more gives "0 ", a label such as "1-2" and five bytes of
// tenths (123 prints as 12.3); a negative value gives two spaces, the label, and the out text or
// five spaces.
void BracketEntry(PatFieldBuilder& b, std::int32_t a, std::int32_t c, std::int32_t v) {
  PatFieldBuilder entry;
  const std::string pair = std::to_string(a) + "-" + std::to_string(c);
  if (v >= 0) {
    entry.Literal("0 ").Literal(pair).Odds(v, kBracketOddsWidth);
  } else {
    entry.Literal("  ").Literal(pair).Literal(v == kOddsOut ? kOutBracket : "     ");
  }
  b.Left(entry.Text(), kBracketEntryWidth);
}

void PairLabel(PatFieldBuilder& b, std::int32_t a, std::string_view sep, std::int32_t c) {
  b.Number("horse", a, kHorseNumberWidth).Literal(sep).Number("horse", c, kHorseNumberWidth);
}

// Produces 25 bytes: two mark bytes, the two-horse label, then 18 bytes of 馬連 odds with the ワイド
// low and high, or the out text, or spaces. Only the 馬連 value picks the case.
void UmarenWideEntry(PatFieldBuilder& b, std::int32_t a, std::int32_t c, const UmarenOdds& umaren,
                     const WideOdds& wide) {
  const std::int32_t v = umaren.Umaren[a - 1][c - 1];
  if (v == kOddsOut) {
    b.Literal("99");
    PairLabel(b, a, "-", c);
    b.Literal(kOutPair);
  } else if (v == kNoOdds) {
    b.Literal("  ");
    PairLabel(b, a, "-", c);
    b.Spaces(3 * kPairOddsWidth);
  } else {
    b.Literal("00");
    PairLabel(b, a, "-", c);
    b.Odds(v, kPairOddsWidth).Odds(wide.Lower[a - 1][c - 1], kPairOddsWidth);
    b.Odds(wide.Upper[a - 1][c - 1], kPairOddsWidth);
  }
}

// The mark of an entry and, for priced ones, the odds; a, b, c labelled.
void SingleOddsEntry(PatFieldBuilder& b, std::int32_t v, const std::string& label, int oddsWidth) {
  // The out text is six bytes, matching the six-byte oddsWidth both callers pass.
  if (v == kOddsOut) {
    b.Literal("9").Literal(label).Literal(kOutSingle);
  } else if (v == kNoOdds) {
    b.Literal(" ").Literal(label).Spaces(oddsWidth);
  } else {
    b.Literal("0").Literal(label).Odds(v, oddsWidth);
  }
}

// Joins each horse's two-byte number field with sep, giving the labels of the 馬単 and 三連複 entries.
std::string Label(std::initializer_list<std::int32_t> horses, std::string_view sep) {
  PatFieldBuilder b;
  bool first = true;
  for (std::int32_t h : horses) {
    if (!first) b.Literal(sep);
    b.Number("horse", h, kHorseNumberWidth);
    first = false;
  }
  return b.Take();
}

}  // namespace

bool PatOddsFile::IsV50() const { return format_ == kPatV50; }

// The scratched list is built first in its own builder so it can be left-aligned in its 36-byte
// field. With treatJraCode_ the meeting number goes through ToJraKaisai before being zero-padded.
std::string PatOddsFile::Header(const KaisaiRecord& meeting, std::int32_t race, DateTime stamp,
                                const PatRaceTitle& title) {
  const clsHorseRace hr;
  const std::int16_t kai = treatJraCode_ ? hr.ToJraKaisai(meeting.Kai) : meeting.Kai;
  const std::string year = meeting.Date.Format("yyyy");
  const std::string scratch = RaceScratch(meeting, race);
  PatFieldBuilder scratched(&notes_);
  for (std::int32_t h = 1; h <= kMaxHorses; ++h)
    if (hr.IsScratch(scratch, h)) scratched.Number("scratched horse", h, kHorseNumberWidth);

  PatFieldBuilder b(&notes_);
  b.RightNumber("stamp date", stamp.Format("yyyymmdd"), kStampDateWidth);
  b.RightNumber("year", year, kYearWidth).Literal(kOddsFileId);
  b.Left(hr.GetCourse(meeting.Course), kCourseNameWidth).RightNumber("year", year, kYearWidth);
  b.ZeroPad("meeting number", kai, kKaiWidth).ZeroPad("day", meeting.Nichi, kNichiWidth);
  b.Number("race", race, kRaceWidth).Literal(kOddsKind);
  b.RightNumber("stamp time", stamp.Format("hhnn"), kStampTimeWidth);
  b.Literal(title.Main()).Literal(title.Sub());
  // Runners come from the meeting record for this race, not from the odds, zero-padded: 7 becomes
  // "07".
  b.Left(scratched.Text(), kScratchListWidth).ZeroPad("runners", RaceTou(meeting, race), kTouWidth);
  return b.Take();
}

// Writes all kMaxHorses horse entries and then the 36 bracket pairs a <= c in row order (1-1, 1-2
// … 8-8): 18*18 + 36*10 + 1 = 685 bytes for PAT98, 718 with the three V50 blocks. The runner count
// only selects where the bracket values come from.
std::string PatOddsFile::TanFukuWakuBody(const KaisaiRecord& meeting, std::int32_t race, const TanFukuWakuOdds& tfw,
                                         const UmarenOdds& umaren) {
  const std::int32_t tou = RaceTou(meeting, race);
  PatFieldBuilder b(&notes_);
  for (std::int32_t h = 1; h <= kMaxHorses; ++h) HorseEntry(b, h, tfw);
  for (std::int32_t a = 1; a <= kBrackets; ++a)
    for (std::int32_t c = a; c <= kBrackets; ++c) BracketEntry(b, a, c, BracketValue(a, c, tou, tfw, umaren));
  if (IsV50()) b.Literal(kV50Block).Literal(kV50Block).Literal(kV50Block);
  return b.Literal(kEnd).Take();
}

// Only pairs a < c among the first n runners are written, after the two-byte mark.
std::string PatOddsFile::UmarenWideBody(std::int32_t tou, const UmarenOdds& umaren, const WideOdds& wide) {
  const std::int32_t n = Runners(tou);
  const clsHorseRace hr;
  PatFieldBuilder b(&notes_);
  b.Literal(kUmarenWideMark);
  for (std::int32_t a = 1; a <= n; ++a)
    for (std::int32_t c = a + 1; c <= n; ++c) UmarenWideEntry(b, a, c, umaren, wide);
  const std::int32_t all = hr.GetCombinationCount(BetType::Umaren, kMaxHorses);
  // Example: if the counts are 153 for a full field and 120 for 16 runners, 33 blank 25-byte
  // entries follow, keeping PAT98 at 2 + 153*25 + 1 = 3828 bytes.
  b.Spaces((all - hr.GetCombinationCount(BetType::Umaren, n)) * kPairEntryWidth);
  if (IsV50()) b.Literal(kV50Block).Literal(kV50Block);
  return b.Literal(kEnd).Take();
}

// Ordered pairs with a != c, first horse in the outer loop, each 12 bytes; the V50 block is
// appended whatever the format.
std::string PatOddsFile::UmatanBody(std::int32_t tou, const UmatanOdds& umatan) {
  const std::int32_t n = Runners(tou);
  const clsHorseRace hr;
  PatFieldBuilder b(&notes_);
  for (std::int32_t a = 1; a <= n; ++a)
    for (std::int32_t c = 1; c <= n; ++c)
      if (a != c) SingleOddsEntry(b, umatan.Umatan[a - 1][c - 1], Label({a, c}, ">"), kPairOddsWidth);
  const std::int32_t all = hr.GetCombinationCount(BetType::Umatan, kMaxHorses);
  b.Spaces((all - hr.GetCombinationCount(BetType::Umatan, n)) * kOrderedPairEntryWidth);
  return b.Literal(kV50Block).Literal(kEnd).Take();
}

// Triples a < c < d in lexicographic order, each 15 bytes: mark, an 8-byte label and six bytes of
// odds.
std::string PatOddsFile::SanrenpukuBody(std::int32_t tou, const SanrenpukuOdds& sanrenpuku) {
  const std::int32_t n = Runners(tou);
  const clsHorseRace hr;
  PatFieldBuilder b(&notes_);
  for (std::int32_t a = 1; a <= n; ++a)
    for (std::int32_t c = a + 1; c <= n; ++c)
      for (std::int32_t d = c + 1; d <= n; ++d)
        SingleOddsEntry(b, sanrenpuku.Odds[a - 1][c - 1][d - 1], Label({a, c, d}, "-"), kTripleOddsWidth);
  const std::int32_t all = hr.GetCombinationCount(BetType::Sanrenpuku, kMaxHorses);
  b.Spaces((all - hr.GetCombinationCount(BetType::Sanrenpuku, n)) * kTripleEntryWidth);
  return b.Literal(kV50Block).Literal(kEnd).Take();
}

}  // namespace velmora
