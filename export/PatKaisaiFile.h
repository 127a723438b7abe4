#pragma once
// The PAT meeting-information record (投票要項), one per meeting of the day:
// 651 bytes in PAT98, 665 in PAT V50. The file holds the record, "A" and a
// carriage return.
//
//   date (8, yyyymmdd), "0000", "900", "000", 0 in 6, 0 in 8 three times,
//   "00000000", meeting index + 1 (1), "0", course (2, "00"), year (4),
//   meeting number (2, "00"), day (2, "00"), "7",
//   sale codes of races 1-12 (2 / 3 each) and "0000" / "000000",
//   status of races 1-14 (34 each: 18 horses, the 8 brackets twice),
//   "1" per race padded with "0" to 14, "10", and the closing fields.
//
// A horse is "7" when it runs, "1" when scratched, "0" past the field; a
// bracket "7" when all its horses run, "5" when some, "1" when none, "0" when
// it has no horse.

#include <cstdint>
#include <string>
#include <vector>

#include "core/KaisaiRecord.h"

namespace velmora {

class PatKaisaiFile {
 public:
  static constexpr int kPat98RecordSize = 651;
  static constexpr int kV50RecordSize = 665;

  PatKaisaiFile(std::int32_t format, bool treatJraCode) : format_(format), treatJraCode_(treatJraCode) {}

  // The record of meeting `index` (0..2) of the day's table.
  std::string Record(const KaisaiRecord& meeting, int index);
  // The file: the record followed by "A" and CR.
  std::string FileText(const KaisaiRecord& meeting, int index);

  std::string SaleCode(std::int32_t tou) const;
  // 34 characters of race `race` (1..14).
  static std::string RaceStatus(const KaisaiRecord& meeting, std::int32_t race);

  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  bool IsV50() const;

  std::int32_t format_;
  bool treatJraCode_;
  std::vector<std::string> notes_;
};

}  // namespace velmora
