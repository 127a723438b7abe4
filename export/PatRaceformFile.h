#pragma once
// The PAT race-card files of a race, the same in both layouts.
//
// Header, De- 92 bytes / UT- 88 bytes: stamp date (8), course name (4,
// left), year (4), meeting number (2, "00"), day (2, "00"), race (2,
// right); then De-: post time (4, hhmm), track (4, left), distance (4,
// "0000"); UT-: stamp time (4, hhmm), "1200"; then the main and sub title
// (28 each) and the runners (2, "00").
//
// De- body: horses 1 to 18 of 48 bytes, then "<": space, bracket (1), horse
// (2, right), "9 " scratched or "1 ", name in half-width forms (18, left),
// jockey without his apprentice mark (18, left), the allowance the mark
// gives (2, "00": ☆ 10, △ 20, ▲ 30), weight carried (4, left: whole
// kilograms in full-width digits, "54.5" for a half, two full-width spaces
// for none). A horse without a name is 48 spaces.
//
// UT- body: horses 1 to 18 of 10 bytes, then "<": horse (2, right), "1",
// body weight (3, "000"), change (2, right, without sign), sign ("1" gain,
// "2" loss, "3" none), space. A first weighing counts as a gain of "00".

#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "core/RaceInfo.h"
#include "export/PatRaceTitle.h"

namespace velmora {

class PatRaceformFile {
 public:
  static constexpr int kRaceCardHeaderSize = 92;
  static constexpr int kBodyWeightHeaderSize = 88;

  explicit PatRaceformFile(bool treatJraCode) : treatJraCode_(treatJraCode) {}

  std::string RaceCardHeader(const KaisaiRecord& meeting, std::int32_t race, const RaceInfo& info, DateTime stamp,
                             const PatRaceTitle& title);
  std::string RaceCardBody(const KaisaiRecord& meeting, std::int32_t race, const RaceInfo& info);
  std::string BodyWeightHeader(const KaisaiRecord& meeting, std::int32_t race, const RaceInfo& info, DateTime stamp,
                               const PatRaceTitle& title);
  std::string BodyWeightBody(const RaceInfo& info);

  // The jockey without his mark, and the allowance the mark gives.
  static std::string JockeyName(std::string_view jockey, std::int32_t& allowance);
  // Weight carried (tenths of a kilogram) as the race card shows it.
  static std::string WeightCarried(std::int32_t hande);

  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  std::string CommonHeader(const KaisaiRecord& meeting, std::int32_t race, const RaceInfo& info, DateTime stamp);

  bool treatJraCode_;
  std::vector<std::string> notes_;
};

}  // namespace velmora
