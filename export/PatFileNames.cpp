/*
 * Builds PAT file names from meeting or result records. Course, day and race, plus the year digit
 * and meeting number for results, are joined as hexadecimal or decimal pieces. With treatJraCode,
 * the course and meeting number are first mapped through clsHorseRace. The prefix and ".jra" are
 * added by FileName.
 */
#include "export/PatFileNames.h"

#include <cstdio>

#include "core/clsHorseRace.h"

namespace velmora {

std::string PatFileNames::RaceBaseName(const KaisaiRecord& meeting, std::int32_t race, bool treatJraCode) {
  const std::int32_t course = treatJraCode ? clsHorseRace().ToJraCourse(meeting.Course) : meeting.Course;
  // Course 61, day 3, race 11 give "3D" + "3" + "B" = "3D3B". The day is decimal, so day 12 adds
  // two characters.
  return Hex(course) + std::to_string(meeting.Nichi) + Hex(race);
}

std::string PatFileNames::SeisekiBaseName(const RaceResult& result, std::int32_t race, bool treatJraCode) {
  const clsHorseRace hr;
  const std::string year = std::to_string(result.Date.Year() % 10);
  if (treatJraCode) {
    const auto kai = hr.ToJraKaisai(static_cast<std::int16_t>(result.Kai));
    return Hex(hr.ToJraCourse(result.Course)) + year + Hex(kai) + std::to_string(result.Nichi) + Hex(race);
  }
  std::string course = Hex(result.Course);
  // Only the non-JRA results name pads the course: course 5 gives "05", while 61 stays "3D".
  if (course.size() < 2) course.insert(0, 2 - course.size(), '0');
  return course + year + Hex(result.Kai) + std::to_string(result.Nichi) + Hex(race);
}

std::string PatFileNames::FileName(std::string_view prefix, std::string_view base) {
  return std::string(prefix) + std::string(base) + std::string(kExtension);
}

std::string PatFileNames::MeetingFileName(int index) {
  // Index 0 gives 'A' and index 5 gives 'F', by character arithmetic.
  return FileName(kMeeting, std::string(1, static_cast<char>('A' + index)));
}

std::string PatFileNames::Hex(std::int64_t value) {
  char buf[24];
  // A negative value is written as '-' followed by the hexadecimal of its magnitude.
  if (value < 0) {
    std::snprintf(buf, sizeof buf, "-%llX", static_cast<unsigned long long>(-value));
  } else {
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(value));
  }
  return buf;
}

}  // namespace velmora
