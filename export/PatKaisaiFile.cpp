/*
 * Builds the meeting-information record by appending fields in layout order through one
 * PatFieldBuilder. The builder adds any number-overflow notes to notes_, which keeps growing
 * across calls to Record. The format given at construction selects the widths of the sale codes
 * and their tail, and this alone makes PAT98 (651 bytes) and PAT V50 (665) differ. RaceStatus
 * encodes each race from its field size in Tou and its scratch string, using clsHorseRace's
 * bracket tables.
 */
#include "export/PatKaisaiFile.h"

#include <algorithm>
#include <array>

#include "core/RaceInfo.h"
#include "core/clsHorseRace.h"
#include "export/PatFieldBuilder.h"
#include "export/PatFormat.h"

namespace velmora {
namespace {

constexpr int kDateWidth = 8;
constexpr std::string_view kFixedHead = "0000900000";  // "0000", "900", "000"
constexpr int kFirstZeroWidth = 6;
constexpr int kZeroWidth = 8;
constexpr std::string_view kZeroDigits = "00000000";
constexpr int kMeetingIndexWidth = 1;
constexpr int kCourseWidth = 2;
constexpr int kYearWidth = 4;
constexpr int kKaiWidth = 2;
constexpr int kNichiWidth = 2;
constexpr std::string_view kRecordKind = "7";
constexpr int kSaleCodeRaces = 12;
constexpr std::string_view kPat98SaleTail = "0000";
constexpr std::string_view kV50SaleTail = "000000";
constexpr int kStatusRaces = 14;
constexpr int kStatusWidth = 34;
constexpr int kRaceFlagsWidth = 14;
constexpr std::string_view kTen = "10";
constexpr std::string_view kTenZeros = "0000000000";
constexpr std::string_view kClosing1 = "000 10";
constexpr std::string_view kClosing2 = "000010";
constexpr std::string_view kClosing3 = "0000";
constexpr std::string_view kFileEnd = "A\r";
constexpr int kBrackets = 8;

struct SaleCodes {
  std::string_view pat98, v50;
};
// `tou` is the race's field size. For example, a field of 0 (a race not held) gives "01" or "001",
// and a field of 12 gives "31" or "127".
SaleCodes SaleCodesFor(std::int32_t tou) {
  if (tou >= 0 && tou <= 2) return {"01", "001"};
  if (tou == 3) return {"05", "037"};
  if (tou == 4) return {"05", "101"};
  if (tou >= 5 && tou <= 8) return {"07", "103"};
  return {"31", "127"};
}

// For example, bracket 8 holding horses 8 and 9, with horse 9 scratched, has 2 horses and 1
// running, so it is '5'.
char BracketState(int horses, int running) {
  if (horses == 0) return '0';
  if (running == horses) return '7';
  return running == 0 ? '1' : '5';
}

}  // namespace

bool PatKaisaiFile::IsV50() const { return format_ == kPatV50; }

std::string PatKaisaiFile::SaleCode(std::int32_t tou) const {
  const SaleCodes codes = SaleCodesFor(tou);
  return std::string(IsV50() ? codes.v50 : codes.pat98);
}

std::string PatKaisaiFile::RaceStatus(const KaisaiRecord& meeting, std::int32_t race) {
  // A race number that IsRace rejects gets 34 zeros, keeping every race's slot at full width.
  if (!KaisaiRecord::IsRace(race)) return std::string(kStatusWidth, '0');
  const clsHorseRace hr;
  const std::int32_t tou = meeting.Tou[KaisaiRecord::Slot(race)];
  const std::string& scratch = meeting.Scratch[KaisaiRecord::Slot(race)];
  std::string horses;
  std::array<int, kBrackets + 1> count{}, running{};
  for (std::int32_t h = 1; h <= kMaxHorses; ++h) {
    const bool out = hr.IsScratch(scratch, h);
    // Horses past the field are '0' even if the scratch string marks them. The loop stops at
    // kMaxHorses, so a larger field shows only its first horses.
    horses += h > tou ? '0' : out ? '1' : '7';
    const std::int32_t w = h <= tou ? hr.GetWaku(h, tou) : 0;
    // For a field of 19, GetWaku gives no bracket, so every bracket stays at count 0 and prints
    // '0'.
    if (w < 1) continue;  // no bracket table for this field size
    ++count[static_cast<std::size_t>(w)];
    if (!out) ++running[static_cast<std::size_t>(w)];
  }
  std::string brackets;
  for (std::size_t w = 1; w <= kBrackets; ++w) brackets += BracketState(count[w], running[w]);
  return horses + brackets + brackets;
}

std::string PatKaisaiFile::Record(const KaisaiRecord& meeting, int index) {
  const clsHorseRace hr;
  const std::int32_t course = treatJraCode_ ? hr.ToJraCourse(meeting.Course) : meeting.Course;
  const std::int16_t kai = treatJraCode_ ? hr.ToJraKaisai(meeting.Kai) : meeting.Kai;
  PatFieldBuilder b(&notes_);
  // Widths add up to 69 bytes before the sale codes: 8 + 10 + 6 + 3×8 + 8 + 1 + 1 + 2 + 4 + 2 + 2
  // + 1.
  b.RightNumber("date", meeting.Date.Format("yyyymmdd"), kDateWidth).Literal(kFixedHead);
  // Number right-aligns with spaces, as "%*d" does, so each of these fields is blanks ending in
  // "0", unlike the ZeroPad fields below.
  b.Number("zero", 0, kFirstZeroWidth).Number("zero", 0, kZeroWidth).Number("zero", 0, kZeroWidth);
  b.Number("zero", 0, kZeroWidth).Literal(kZeroDigits);
  // Index 1 writes "2". With width 1, an index of 9 or more writes two digits, which are noted
  // under "meeting index" and cut.
  b.Number("meeting index", index + 1, kMeetingIndexWidth).Literal("0");
  b.ZeroPad("course", course, kCourseWidth).RightNumber("year", meeting.Date.Format("yyyy"), kYearWidth);
  b.ZeroPad("meeting number", kai, kKaiWidth).ZeroPad("day", meeting.Nichi, kNichiWidth).Literal(kRecordKind);
  // Races with no field size code as a field of 0. The codes take 12×2 + 4 = 28 bytes in PAT98 and
  // 12×3 + 6 = 42 in PAT V50.
  for (std::int32_t r = 1; r <= kSaleCodeRaces; ++r) b.Literal(SaleCode(meeting.Tou[KaisaiRecord::Slot(r)]));
  b.Literal(IsV50() ? kV50SaleTail : kPat98SaleTail);
  for (std::int32_t r = 1; r <= kStatusRaces; ++r) b.Literal(RaceStatus(meeting, r));
  // With 10 races this is "1111111111" padded to "11111111110000". More than 14 races make a
  // longer string, which LeftNumber notes under "races" and cuts to 14 bytes. Clamping keeps a
  // negative RaceNo from sizing the string.
  std::string raceFlags(static_cast<std::size_t>(std::clamp(meeting.RaceNo, 0, 99)), '1');
  if (raceFlags.size() < std::size_t{kRaceFlagsWidth}) raceFlags.resize(std::size_t{kRaceFlagsWidth}, '0');
  b.LeftNumber("races", raceFlags, kRaceFlagsWidth);
  // The closing fields are fixed, at 2 + 10 + 6 + 10 + 6 + 10 + 6 + 10 + 4 = 64 bytes.
  b.Literal(kTen).Literal(kTenZeros).Literal(kClosing1).Literal(kTenZeros).Literal(kClosing1);
  b.Literal(kTenZeros).Literal(kClosing2).Literal(kTenZeros).Literal(kClosing3);
  return b.Take();
}

std::string PatKaisaiFile::FileText(const KaisaiRecord& meeting, int index) {
  // Each call rebuilds the record, so its notes are added to notes_ again.
  return Record(meeting, index) + std::string(kFileEnd);
}

}  // namespace velmora
