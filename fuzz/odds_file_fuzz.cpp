// オッズ.ODD as the race data store reads it: any bytes must read to a
// result, and what was read must write back to a file that reads the same
// (writing, reading and writing again changes nothing).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/KaisaiRecord.h"
#include "core/Text.h"
#include "racefiles/OddsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text =
      velmora::text::DecodeCp932(std::string_view(reinterpret_cast<const char*>(data), size));
  velmora::RaceOdds odds;
  velmora::OddsFile::ClearOdds(odds);
  velmora::DateTime update;
  velmora::OddsFile::Read(text, odds, velmora::DateTime(45000.5), &update);

  // The field size (0..16) decides how many three-horse blocks are written.
  velmora::KaisaiRecord meeting;
  meeting.Tou[0] = static_cast<std::int16_t>(size > 0 ? data[0] % 17 : 0);
  const std::string once = velmora::OddsFile::Build(meeting, 1, odds, velmora::DateTime(45000.25));
  velmora::RaceOdds again;
  velmora::OddsFile::ClearOdds(again);
  velmora::OddsFile::Read(once, again);
  if (velmora::OddsFile::Build(meeting, 1, again, velmora::DateTime(45000.25)) != once) std::abort();
  return 0;
}
