#pragma once
// The four PAT odds files of a race: a 142-byte header and a body.
//
// Header: stamp date (8, yyyymmdd), meeting year (4), "0914012002011301",
// course name (4, left), meeting year (4), meeting number (2, "00"), day (2,
// "00"), race (2, right), "03", stamp time (4, hhmm), main and sub title (28
// each), the scratched horse numbers (2 each, the list left-aligned in 36),
// runners (2, "00").
//
// Bodies (sizes PAT98 / PAT V50, "<" included):
//   Zo- 685 / 718   18 horses of 18 bytes (win, place low, place high), the
//                   36 bracket pairs of 10 bytes; V50: 3 x (10 spaces, "1")
//   Uo- 3828 / 3850 "11", 153 pairs of 25 bytes (馬連, ワイド low, high),
//                   padded with spaces; V50: 2 x (10 spaces, "1")
//   So- 3684 (V50)  306 ordered pairs of 12 bytes, 10 spaces, "1"
//   Yo- 12252 (V50) 816 triples of 15 bytes, 10 spaces, "1"
// An entry begins with "0" when priced, "9" when out (ﾄﾘｹｼ) and a space when
// there are no odds.

#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "core/OddsRecords.h"
#include "export/PatRaceTitle.h"

namespace velmora {

class PatOddsFile {
 public:
  static constexpr int kHeaderSize = 142;

  PatOddsFile(std::int32_t format, bool treatJraCode) : format_(format), treatJraCode_(treatJraCode) {}

  std::string Header(const KaisaiRecord& meeting, std::int32_t race, DateTime stamp, const PatRaceTitle& title);
  std::string TanFukuWakuBody(const KaisaiRecord& meeting, std::int32_t race, const TanFukuWakuOdds& tfw,
                              const UmarenOdds& umaren);
  std::string UmarenWideBody(std::int32_t tou, const UmarenOdds& umaren, const WideOdds& wide);
  std::string UmatanBody(std::int32_t tou, const UmatanOdds& umatan);
  std::string SanrenpukuBody(std::int32_t tou, const SanrenpukuOdds& sanrenpuku);

  // Numbers that did not fit their fields.
  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  bool IsV50() const;

  std::int32_t format_;
  bool treatJraCode_;
  std::vector<std::string> notes_;
};

}  // namespace velmora
