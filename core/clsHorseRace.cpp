/*
 * Answers the racing lookups of clsHorseRace from constant tables in an unnamed namespace: a
 * course table searched by code or by name, one bracket-pattern string per field size, and a map
 * from local course codes to JRA-style numbers. Each method depends only on its arguments and
 * these tables, so one const instance can serve every caller. Inputs outside a table give an empty
 * string, "不明" or 0 instead of failing. Combination counts are computed in 64 bits and then
 * clamped to the 32-bit range.
 */
#include "core/clsHorseRace.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <utility>

#include "core/Text.h"
#include "core/VbNumber.h"

namespace velmora {
namespace {

// Pairs a numeric course code with its name; GetCourse matches on the code and GetCourseCode on
// the name.
struct Course {
  std::int32_t code;
  std::string_view name;
};

// The local courses (50 and up) come in the order a text is tested for them.
// clang-format off
constexpr std::array<Course, 17> kCourses{{
    {1, "札幌"}, {2, "函館"}, {3, "福島"}, {4, "新潟"}, {5, "東京"},
    {6, "中山"}, {7, "中京"}, {8, "京都"}, {9, "阪神"}, {10, "小倉"},
    {50, "水沢"}, {51, "上山"}, {55, "高崎"}, {56, "浦和"}, {57, "船橋"}, {61, "大井"}, {62, "川崎"}}};
// clang-format on

// Local course code -> the JRA-style number of the PAT formats (大井 before 船橋).
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 7> kJraCourses{
    {{50, 1}, {51, 2}, {55, 3}, {56, 4}, {61, 5}, {57, 6}, {62, 7}}};

// Bracket of each horse number for fields of 9 to 18 runners.
constexpr std::array<std::string_view, 10> kWakuPatterns{
    "123456788",      "1234567788",      "12345667788",      "123455667788",      "1234455667788",
    "12334455667788", "122334455667788", "1122334455667788", "11223344556677888", "112233445566777888",
};

// Only the top is capped, at INT32_MAX; every caller passes a count computed from n >= 2, so the
// value is never negative.
std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Linear scan of kCourses: 61 gives 大井, while 11 or 49 match no entry and give an empty string.
std::string clsHorseRace::GetCourse(std::int32_t course) const {
  for (const Course& c : kCourses)
    if (c.code == course) return std::string(c.name);
  return {};
}

// Only entries with code 50 and up are tried, so JRA names never match. The scan returns the first
// table entry found anywhere in the text, so table order decides when a text holds two names.
std::int32_t clsHorseRace::GetCourseCode(std::string_view text) const {
  for (const Course& c : kCourses)
    if (c.code >= 50 && text.find(c.name) != std::string_view::npos) return c.code;
  return 0;
}

std::string clsHorseRace::GetWeather(std::int16_t weather) const {
  static constexpr std::array<std::string_view, 6> kNames{"晴れ", "曇り", "雨", "小雨", "雪", "小雪"};
  // Codes are 1-based into kNames; the range check keeps 0, negatives and 7 and up from indexing
  // past the array.
  if (weather < 1 || weather > 6) return "不明";
  return std::string(kNames[static_cast<std::size_t>(weather - 1)]);
}

std::string clsHorseRace::GetBaba(std::int16_t baba) const {
  static constexpr std::array<std::string_view, 4> kNames{"良", "稍重", "重", "不良"};
  // Same 1-based lookup as GetWeather, over the four going names.
  if (baba < 1 || baba > 4) return "不明";
  return std::string(kNames[static_cast<std::size_t>(baba - 1)]);
}

// With up to eight runners each horse has its own bracket. With 9 to 18 runners, the pattern for
// tou - 9 is indexed by umaban - 1 and its digit is the bracket. Each pattern is exactly tou
// characters long, so the first check keeps the index in range. Example: horse 8 of 10 reads
// "1234567788"[7] = '7'.
std::int32_t clsHorseRace::GetWaku(std::int32_t umaban, std::int32_t tou) const {
  if (tou < umaban || umaban < 1) return 0;
  if (tou <= 8) return umaban;
  if (tou <= 18) return kWakuPatterns[static_cast<std::size_t>(tou - 9)][static_cast<std::size_t>(umaban - 1)] - '0';
  return 0;
}

// Values outside the enum are rejected first, so Traits is only asked about a real bet type.
std::string clsHorseRace::GetBetTypeName(BetType type) const {
  if (!IsValidBetType(type)) return {};
  return std::string(Traits(type).name);
}

std::string clsHorseRace::money(std::int32_t amount) const {
  // Widening before llabs lets INT32_MIN be negated: -2147483648 becomes 2147483648 and prints as
  // -\2,147,483,648.
  const std::int64_t a = amount;
  return std::string(a < 0 ? "-" : "") + "\\" + FormatGrouped(std::llabs(a));
}

bool clsHorseRace::IsScratch(std::string_view scratch, std::int32_t umaban) const {
  // Counts code points rather than bytes, so each horse is one character even in a string with
  // multi-byte characters. Horse numbers below 1 or past the end give false.
  if (umaban < 1 || text::CodePointCount(scratch) < static_cast<std::size_t>(umaban)) return false;
  std::size_t at = text::ByteOffsetOfCodePoint(scratch, static_cast<std::size_t>(umaban - 1));
  // Example: "0010" with horse 3 looks at the byte at offset 2, which is '1'.
  return scratch[at] == '1';
}

// Out-parameter form; count is always overwritten, 0 results included.
void clsHorseRace::GetCombinationCount(BetType type, std::int32_t tou, std::int32_t& count) const {
  count = GetCombinationCount(type, tou);
}

std::int32_t clsHorseRace::GetCombinationCount(BetType type, std::int32_t tou) const {
  if (tou < 2) return 0;
  // Beyond this field size every count of two or more horses exceeds 32 bits
  // anyway; the cap keeps the products inside 64 bits.
  const std::int64_t n = std::min<std::int64_t>(tou, 100000);
  // Tan and Fuku count one bet per runner. The pair and triple types use n(n-1)/2, n(n-1),
  // n(n-1)(n-2)/6 and n(n-1)(n-2); for 12 runners these are 66, 132, 220 and 1320.
  switch (type) {
    case BetType::Tan:
    case BetType::Fuku:
      return tou;
    case BetType::Wakufuku:
      // With fewer than eight runners every horse has a bracket of its own.
      return n >= 8 ? 36 : Clamp32(n * (n - 1) / 2);
    case BetType::Wakutan:
      // Ordered pairs of the eight brackets, 8 × 7 = 56, whatever the field size (from 2 runners
      // up).
      return 56;
    case BetType::Umaren:
    case BetType::Wide:
      return Clamp32(n * (n - 1) / 2);
    case BetType::Umatan:
      return Clamp32(n * (n - 1));
    case BetType::Sanrenpuku:
      return Clamp32(n * (n - 1) * (n - 2) / 6);
    case BetType::Sanrentan:
      return Clamp32(n * (n - 1) * (n - 2));
  }
  // Reached for a value that matches no case, such as static_cast<BetType>(10).
  return 0;
}

// JRA codes and unlisted local codes, such as 60, give 0.
std::int32_t clsHorseRace::ToJraCourse(std::int32_t course) const {
  for (const auto& [local, jra] : kJraCourses)
    if (local == course) return jra;
  return 0;
}

// Subtracts, in steps, the largest multiple of five lying below the value: 7 gives 2, 12 gives 2,
// 31 gives 1. Values below 6, including 0 and negatives, come back unchanged.
std::int16_t clsHorseRace::ToJraKaisai(std::int16_t kai) const {
  int k = kai;
  if (k > 30) return static_cast<std::int16_t>(k - 30);
  if (k > 25) return static_cast<std::int16_t>(k - 25);
  if (k > 20) return static_cast<std::int16_t>(k - 20);
  if (k > 15) return static_cast<std::int16_t>(k - 15);
  if (k > 10) return static_cast<std::int16_t>(k - 10);
  if (k < 6) return kai;
  return static_cast<std::int16_t>(k - 5);
}

}  // namespace velmora
