#pragma once
// Names of the PAT files in the output folder: a prefix naming the kind of
// file, a base name naming the race or meeting, and ".jra".
//
//   Zo- 単勝・複勝・枠連 odds   Uo- 馬連・ワイド odds   So- 馬単 odds
//   Yo- 三連複 odds            De- race card          UT- body weights
//   Ks- results                Uy-A .. Uy-C meeting information
//
// The base name of a race is the course code in upper-case hexadecimal, the
// day of the meeting in decimal and the race number in hexadecimal (race 11
// of day 3 at 大井, course 61: 3D3B). The results file has a base name of its
// own that adds the last digit of the year and the meeting number (3D7A3B).
// With the PAT course codes the course and meeting number are the JRA-style
// ones (5 for 大井, meeting 10 folded to 5: 53B, 5753B).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/KaisaiRecord.h"
#include "core/RaceResult.h"

namespace velmora {

class PatFileNames {
 public:
  static constexpr std::string_view kTanFukuWaku = "Zo-";
  static constexpr std::string_view kUmarenWide = "Uo-";
  static constexpr std::string_view kUmatan = "So-";
  static constexpr std::string_view kSanrenpuku = "Yo-";
  static constexpr std::string_view kRaceCard = "De-";
  static constexpr std::string_view kBodyWeight = "UT-";
  static constexpr std::string_view kResults = "Ks-";
  static constexpr std::string_view kMeeting = "Uy-";
  static constexpr std::string_view kExtension = ".jra";

  // Base name of the odds and race-card files of a race.
  static std::string RaceBaseName(const KaisaiRecord& meeting, std::int32_t race, bool treatJraCode);
  // Base name of the results file, from the results themselves.
  static std::string SeisekiBaseName(const RaceResult& result, std::int32_t race, bool treatJraCode);
  // prefix + base + ".jra".
  static std::string FileName(std::string_view prefix, std::string_view base);
  // "Uy-A.jra" for meeting index 0, up to "Uy-F.jra" for 5.
  static std::string MeetingFileName(int index);

  // Upper-case hexadecimal without leading zeros.
  static std::string Hex(std::int64_t value);
};

}  // namespace velmora
