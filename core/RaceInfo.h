#pragma once
// The race card of one race: the header and, per horse number, the columns
// of the runners. The race-card converter fills one, the race data store
// reads another back from 出馬表.RF; exporters and windows take copies.

#include <array>
#include <cstdint>
#include <string>

#include "core/DateTime.h"

namespace velmora {

inline constexpr int kMaxHorses = 18;

// Per-horse columns: entry e belongs to horse number e + 1.
struct HorseInfo {
  template <typename T>
  using PerHorse = std::array<T, kMaxHorses>;

  PerHorse<std::int32_t> Waku{};
  PerHorse<std::string> Name{};
  PerHorse<std::string> Sex{};
  PerHorse<std::string> Jockey{};
  PerHorse<std::string> Trainer{};
  PerHorse<std::int32_t> Hande{};    // weight carried, tenths of a kilogram (54.0 kg = 540)
  PerHorse<std::int32_t> Weight1{};  // body weight, kg
  PerHorse<std::int32_t> Weight2{};  // change, kg; kFirstWeighing for 初
  PerHorse<std::int32_t> Scratch{};  // 1 when scratched (取消 or 除外)
};

// Weight2 of a horse weighed for the first time (初).
inline constexpr std::int32_t kFirstWeighing = 1000;

struct RaceInfo {
  DateTime Date;
  std::int32_t Course = 0;
  std::int32_t RaceNo = 0;
  std::int32_t Tou = 0;
  std::int32_t Kai = 0;
  std::int32_t Nichi = 0;
  std::string Name;
  std::string Joken;
  std::string Track;
  std::int32_t Distance = 0;
  std::int32_t Weather = 0;
  std::int32_t Baba = 0;
  DateTime StartTime;
  HorseInfo Horse;
};

}  // namespace velmora
