/*
 * Reads which race a page claims to show from the words of its heading and compares that claim
 * with a meeting's race. ReadHeading turns ideographic spaces into ASCII ones, splits the heading
 * and passes each word to ReadWord. ReadWord tries a course name first, then a race number, then a
 * date when the word holds 年, so a later word of the same kind overwrites an earlier one.
 * OtherRaceOf checks the date first, then course and race, and compares only the fields the page
 * filled in.
 */
#include "racefiles/RaceClaim.h"

#include <string>

#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsCommon.h"

namespace velmora {
namespace {

// The number of "第5競走" or "5R"; 0 when the word is neither.
std::int32_t RaceNumberOf(std::string_view word) {
  std::string_view digits;
  constexpr std::string_view kDai = "第";
  constexpr std::string_view kKyoso = "競走";
  // The size test requires at least one byte between 第 and 競走, so "第12競走" yields "12" and "第競走"
  // falls through to the R test.
  if (word.starts_with(kDai) && word.ends_with(kKyoso) && word.size() > kDai.size() + kKyoso.size()) {
    digits = word.substr(kDai.size(), word.size() - kDai.size() - kKyoso.size());
  } else if (word.size() >= 2 && (word.back() == 'R' || word.back() == 'r')) {
    digits = word.substr(0, word.size() - 1);
  } else {
    return 0;
  }
  // Only one or two digits count, so "123R" gives 0, and "0R" also gives 0, which ReadWord treats
  // as no race number.
  if (digits.empty() || digits.size() > 2) return 0;
  std::int32_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

void RaceClaim::ReadWord(std::string_view word, const clsHorseRace& codes) {
  word = text::Trim(word);
  if (word.empty()) return;
  // The code found for the word must map back to exactly this word, so only a whole course name
  // sets the course.
  if (const std::int32_t code = codes.GetCourseCode(word); code != 0 && codes.GetCourse(code) == word) {
    course = code;
  } else if (const std::int32_t n = RaceNumberOf(word); n > 0) {
    race = n;
  } else if (word.find("年") != std::string_view::npos) {
    // A word that fails to parse leaves the date as it was, and any time of day in the word is
    // dropped.
    if (const auto d = DateTime::Parse(word)) date = d->DatePart();
  }
}

void RaceClaim::ReadHeading(std::string_view heading, const clsHorseRace& codes) {
  std::string spaced(heading);
  // The search restarts from the front each time, which ends because the replacement holds no
  // ideographic space.
  for (std::size_t at; (at = spaced.find("　")) != std::string::npos;) spaced.replace(at, std::string_view("　").size(), " ");
  // Empty words, if the split yields any, are dropped by ReadWord after trimming.
  for (std::string_view word : text::Split(spaced, " ")) ReadWord(word, codes);
}

std::string OtherRaceOf(const RaceClaim& claim, const KaisaiRecord& meeting, std::int32_t race, std::string_view kind,
                        const clsHorseRace& codes) {
  const DateTime day = meeting.Date.DatePart();
  // The date is compared only when both sides have one, and a differing day wins over any course
  // or race mismatch.
  if (!claim.date.IsEmpty() && !day.IsEmpty() && claim.date.DatePart() != day)
    return "別の日の" + std::string(kind) + "です(" + claim.date.Format("yyyy/mm/dd") + ")";
  const bool otherCourse = claim.course != 0 && claim.course != meeting.Course;
  const bool otherRace = claim.race != 0 && claim.race != race;
  // Fields left at 0 are never compared, so a page that names nothing yields an empty string.
  if (!otherCourse && !otherRace) return {};
  // Unknown parts are filled from the meeting: a claim of race 5 with no course, checked at a 浦和
  // meeting, gives "別のレースの成績です(浦和05R)".
  return "別のレースの" + std::string(kind) + "です(" + codes.GetCourse(claim.course != 0 ? claim.course : meeting.Course) +
         FormatZeroPad(claim.race != 0 ? claim.race : race, 2) + "R)";
}

}  // namespace velmora
