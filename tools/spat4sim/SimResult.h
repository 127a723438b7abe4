#pragma once
// The official result of one simulated race as plain records: what the
// results page shows and what a correct reader of it must find.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BetType.h"

namespace velmora::spat4sim {

struct SimFinish {
  int number = 0;
  int position = 0;    // 1-based, equal for a dead heat; 0 when not finished
  std::string status;  // empty when finished, else "中止", "取消" or "除外"
  std::string time;    // "1:25.3" or "59.8"; empty when not finished
  std::string margin;  // to the horse before: "クビ", "1/2", "同着"; empty for winners and non-finishers
};

struct SimPayout {
  BetType type = BetType::Tan;
  // Horses, or brackets for 枠複 and 枠単, in the order of the bet (sorted
  // for the unordered types); those the type does not need are 0.
  int first = 0;
  int second = 0;
  int third = 0;
  std::int32_t yen = 0;  // per 100 yen
};

struct SimResult {
  int weather = 1;  // 1 晴, 2 曇, 3 雨, 4 小雨, 5 雪, 6 小雪
  int going = 1;    // 1 良, 2 稍重, 3 重, 4 不良
  int placesPaid = 3;
  std::array<bool, 10> sold{};     // per BetType 1..9
  std::vector<SimFinish> rows;     // page order: finishers by position, then 中止, then 取消/除外
  std::vector<SimPayout> payouts;  // by BetType 1..9, each type in page order
  std::vector<int> refunded;       // scratched horses, ascending

  bool Sold(BetType t) const { return sold[static_cast<std::size_t>(t)]; }
  const SimFinish* Row(int horse) const;
  // Position as the results file keeps it: the position, -1 取消, -2 除外,
  // -3 中止; 0 for a horse not in the race.
  int Cyaku(int horse) const;
  std::vector<SimPayout> Of(BetType type) const;

  static const char* WeatherText(int code);  // "晴", "曇", ...
  static const char* GoingText(int code);    // "良", "稍重", ...
};

}  // namespace velmora::spat4sim
