/*
 * Builds a fixed-width PAT record by appending fields to text_, each call returning the builder so
 * fields chain in record order. Number, ZeroPad and RaceHead go through LeftNumber or RightNumber,
 * which first let Note record a value wider than its width in code page 932 bytes, then hand the
 * value to clsCommon's TrimLeft or TrimRight.
 */
#include "export/PatFieldBuilder.h"

#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"

namespace velmora {

PatFieldBuilder& PatFieldBuilder::Literal(std::string_view text) {
  text_.append(text);
  return *this;
}

PatFieldBuilder& PatFieldBuilder::Spaces(int count) {
  if (count > 0) text_.append(static_cast<std::size_t>(count), ' ');
  return *this;
}

PatFieldBuilder& PatFieldBuilder::Left(std::string_view text, int width) {
  text_.append(clsCommon::TrimLeft(text, width));
  return *this;
}

PatFieldBuilder& PatFieldBuilder::Right(std::string_view text, int width) {
  text_.append(clsCommon::TrimRight(text, width));
  return *this;
}

PatFieldBuilder& PatFieldBuilder::LeftNumber(std::string_view field, std::string_view digits, int width) {
  Note(field, digits, width);
  return Left(digits, width);
}

PatFieldBuilder& PatFieldBuilder::RightNumber(std::string_view field, std::string_view digits, int width) {
  Note(field, digits, width);
  return Right(digits, width);
}

PatFieldBuilder& PatFieldBuilder::RaceHead(DateTime stamp, std::int32_t course, DateTime date, std::int32_t kai,
                                           std::int32_t nichi, std::int32_t race) {
  constexpr int kStampDateWidth = 8;
  constexpr int kCourseNameWidth = 4;
  constexpr int kYearWidth = 4;
  constexpr int kKaiWidth = 2;
  constexpr int kNichiWidth = 2;
  constexpr int kRaceWidth = 2;
  // Fields in order: stamp date 8, course name 4, year 4, meeting number 2 and day 2 zero-padded,
  // race 2.
  RightNumber("stamp date", stamp.Format("yyyymmdd"), kStampDateWidth);
  Left(clsHorseRace().GetCourse(course), kCourseNameWidth).RightNumber("year", date.Format("yyyy"), kYearWidth);
  ZeroPad("meeting number", kai, kKaiWidth).ZeroPad("day", nichi, kNichiWidth);
  return Number("race", race, kRaceWidth);
}

PatFieldBuilder& PatFieldBuilder::Number(std::string_view field, std::int64_t value, int width) {
  return RightNumber(field, std::to_string(value), width);
}

PatFieldBuilder& PatFieldBuilder::ZeroPad(std::string_view field, std::int64_t value, int width) {
  return RightNumber(field, FormatZeroPad(value, width), width);
}

PatFieldBuilder& PatFieldBuilder::Odds(std::int32_t tenths, int width) {
  // Negative odds leave the field blank at its full width.
  if (tenths < 0) return Spaces(width);
  // The highest odds a field of `width` bytes shows: 999.9 in 5, 9999.9 in 6.
  std::int64_t limit = 1;
  // limit is 10 to the power width - 1, in tenths: width 5 gives 10000, so 10000 tenths or more is
  // written as "999.9".
  for (int i = 1; i < width; ++i) limit *= 10;
  if (tenths >= limit) return Literal(OddsText(static_cast<std::int32_t>(limit - 1)));
  return Right(OddsText(tenths), width);
}

std::string PatFieldBuilder::OddsText(std::int32_t tenths) {
  // Widened to 64 bits so negating the lowest int32 cannot overflow; 1234 gives "123.4".
  const std::int64_t v = tenths;
  const std::int64_t a = v < 0 ? -v : v;
  return (v < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

void PatFieldBuilder::Note(std::string_view field, std::string_view value, int width) {
  // A negative width counts as 0; without a notes list nothing is recorded.
  if (notes_ == nullptr || text::Cp932Width(value) <= static_cast<std::size_t>(width < 0 ? 0 : width)) return;
  notes_->push_back(std::string(field) + " \"" + std::string(value) + "\" does not fit in " + std::to_string(width) +
                    " bytes");
}

}  // namespace velmora
