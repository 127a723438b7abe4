/*
 * Builds the two 28-byte header titles from a race name; every constructor goes through the
 * private one, which fits each title to kTitleWidth.
 */
#include "export/PatRaceTitle.h"

#include <vector>

#include "core/Text.h"
#include "core/clsCommon.h"

namespace velmora {

PatRaceTitle::PatRaceTitle() : PatRaceTitle("", "") {}

PatRaceTitle::PatRaceTitle(std::string_view main, std::string_view sub)
    : main_(clsCommon::TrimLeft(main, kTitleWidth)), sub_(clsCommon::TrimLeft(sub, kTitleWidth)) {}

PatRaceTitle PatRaceTitle::FromRaceName(std::string_view name) {
  std::vector<std::string> pieces;
  const int count = clsCommon::SeparateString(name, pieces, "　");
  const auto piece = [&](int k) { return k <= static_cast<int>(pieces.size()) ? pieces[k - 1] : std::string(); };
  std::string main = piece(1);
  int subFrom = 2;
  // FindExact gives 0 when absent, so any 回 counts; then 第５６回 and 東京記念 are narrowed and joined as
  // 第56回東京記念.
  if (text::FindExact(main, "回") > 0) {
    main = text::Narrow(piece(1)) + text::Narrow(piece(2));
    subFrom = 3;
  }
  std::string sub;
  // Every piece from subFrom on is followed by one space, so a lone かしわ記念 ends in a space.
  for (int k = subFrom; k <= count; ++k) sub += piece(k) + " ";
  return PatRaceTitle(text::ReplaceAll(main, " ", ""), sub);
}

}  // namespace velmora
