// Bytes as a field size (the first byte) and a saved results page (the
// rest): the consistency check must end on anything the parser gives, and
// results it passes must hang together: the horse numbers 1..N without a
// gap and within the field, a winner for every win payout, the payouts'
// horses among the runners, no digit in a jockey's name.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "racefiles/ResultCheck.h"
#include "racefiles/SeisekiConverter.h"

using velmora::fuzz::Check;
using velmora::fuzz::DecodeInput;
using velmora::fuzz::QuietEnvironment;

namespace {

using namespace velmora;

bool IsRunner(const RaceResult& r, int n) {
  if (n < 1 || n > kMaxHorses) return false;
  const auto e = static_cast<std::size_t>(n - 1);
  return r.Cyaku[e] != 0 || !r.HorseName[e].empty();
}

// What a passed result holds to, seen from outside the check.
void CheckPassed(const RaceResult& r, std::int32_t fieldSize) {
  int runners = 0, last = 0;
  for (int n = 1; n <= kMaxHorses; ++n) {
    if (!IsRunner(r, n)) continue;
    ++runners;
    last = n;
    for (char c : r.Jocky[static_cast<std::size_t>(n - 1)]) Check(c < '0' || c > '9');
  }
  Check(runners > 0 && runners == last && (fieldSize == 0 || last <= fieldSize));
  for (int s = 0; s < r.PayCount[0]; ++s) {
    const Payment* win = r.Slot(BetType::Tan, s);
    Check(win != nullptr && IsRunner(r, win->Uma1) && r.Cyaku[static_cast<std::size_t>(win->Uma1 - 1)] == 1);
  }
  for (int t = 2; t <= kBetTypeCount; ++t) {
    if (t == 3 || t == 4) continue;  // brackets
    for (int s = 0; s < r.PayCount[static_cast<std::size_t>(t - 1)]; ++s) {
      const Payment* p = r.Slot(static_cast<BetType>(t), s);
      Check(p != nullptr && IsRunner(r, p->Uma1) && r.Cyaku[static_cast<std::size_t>(p->Uma1 - 1)] > 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SeisekiConverter converter(QuietEnvironment());
  if (size == 0) return 0;
  const std::int32_t fieldSize = data[0] % (kMaxHorses + 1);
  if (!converter.AnalyseSeisekiPage(DecodeInput(data + 1, size - 1))) return 0;
  const RaceResult& result = converter.GetRaceResult();
  const std::string why = CheckRaceResult(result, fieldSize);
  // A field that holds every horse number changes nothing.
  Check(CheckRaceResult(result, 0).empty() == CheckRaceResult(result, kMaxHorses).empty());
  if (why.empty()) CheckPassed(result, fieldSize);
  return 0;
}
