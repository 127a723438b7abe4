/*
 * Lookups over a decided result: a horse's row, its numeric position for the results file, payouts
 * of one bet type, and page text for the weather and going codes.
 */
#include "tools/spat4sim/SimResult.h"

namespace velmora::spat4sim {

const SimFinish* SimResult::Row(int horse) const {
  for (const auto& r : rows) {
    if (r.number == horse) return &r;
  }
  return nullptr;
}

int SimResult::Cyaku(int horse) const {
  const SimFinish* r = Row(horse);
  if (r == nullptr) return 0;
  // Status is checked before position because non-finishers carry position 0.
  if (r->status == "取消") return -1;
  if (r->status == "除外") return -2;
  if (r->status == "中止") return -3;
  return r->position;
}

std::vector<SimPayout> SimResult::Of(BetType type) const {
  std::vector<SimPayout> out;
  for (const auto& p : payouts) {
    if (p.type == type) out.push_back(p);
  }
  return out;
}

const char* SimResult::WeatherText(int code) {
  static const char* const kText[] = {"", "晴", "曇", "雨", "小雨", "雪", "小雪"};
  // Codes outside the table's range give an empty string.
  return code >= 1 && code <= 6 ? kText[code] : "";
}

const char* SimResult::GoingText(int code) {
  static const char* const kText[] = {"", "良", "稍重", "重", "不良"};
  return code >= 1 && code <= 4 ? kText[code] : "";
}

}  // namespace velmora::spat4sim
