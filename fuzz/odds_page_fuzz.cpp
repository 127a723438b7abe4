// Odds pages of every kind: the first byte chooses the kind (and the first
// horse of a three-horse page), the rest is the saved page in code page 932.
// A page must end as a result, never a crash, and every value the parser
// keeps must fit the odds file's field (so the file holds it as parsed).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Clock.h"
#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/Text.h"
#include "fuzz/FuzzSupport.h"
#include "racefiles/OddsConverter.h"

using velmora::fuzz::Check;

namespace {

using velmora::BetType;

constexpr BetType kKinds[] = {BetType::Tan,  BetType::Wakufuku,   BetType::Umaren,   BetType::Umatan,
                              BetType::Wide, BetType::Sanrenpuku, BetType::Sanrentan};

template <typename Table>
void CheckTable(const Table& t, std::int32_t max) {
  for (const auto& row : t)
    for (std::int32_t v : row) Check(v >= velmora::kOddsOut && v <= max);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static velmora::ManualClock clock;
  static velmora::UserInterface* ui = new velmora::TerminalUserInterface();
  static velmora::Environment env{std::filesystem::path("/nonexistent-velmora"), clock, *ui};
  velmora::OddsConverter conv(env);
  const BetType kind = kKinds[data[0] % 7];
  const std::int32_t firstHorse = data[0] / 7 % 20;  // 0 and 19 are out of range
  const std::string page =
      velmora::text::DecodeCp932(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  const velmora::OddsConverter::PageResult r = conv.AnalysePage(kind, page, firstHorse);
  Check(r.tou >= 0 && r.tou <= 18);

  const velmora::RaceOdds& o = conv.Odds();
  for (std::int32_t v : o.TanFukuWaku.Tansho) Check(v >= velmora::kOddsOut && v <= 999999);
  CheckTable(o.TanFukuWaku.Fukusho, 999999);
  CheckTable(o.TanFukuWaku.Wakuren, 999999);
  CheckTable(o.TanFukuWaku.Wakutan, 999999);
  CheckTable(o.Umaren.Umaren, 999999);
  CheckTable(o.Wide.Lower, 999999);
  CheckTable(o.Wide.Upper, 999999);
  CheckTable(o.Umatan.Umatan, 999999);
  for (const auto& plane : o.Sanrenpuku.Odds) CheckTable(plane, 999999);
  for (const auto& plane : o.Sanrentan.Odds) CheckTable(plane, 9999999);

  return 0;
}
