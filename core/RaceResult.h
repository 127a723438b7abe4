#pragma once
// The results of one race: finishing order, times and the payouts. The
// results converter fills one, the race data store reads another back from
// 成績.SEI.

#include <array>
#include <cstdint>
#include <string>

#include "core/BetType.h"
#include "core/DateTime.h"
#include "core/RaceInfo.h"

namespace velmora {

// One payout. Horse or bracket numbers a bet type does not need are 0.
struct Payment {
  std::int16_t Uma1 = 0;
  std::int16_t Uma2 = 0;
  std::int16_t Uma3 = 0;
  std::int32_t Money = 0;  // yen
};

// Finishing positions of horses that did not finish.
inline constexpr std::int32_t kCyakuTorikeshi = -1;  // 取消
inline constexpr std::int32_t kCyakuJogai = -2;      // 除外
inline constexpr std::int32_t kCyakuChushi = -3;     // 中止
inline constexpr std::int32_t kCyakuShikkaku = -4;   // 失格

// Payout slots per bet type, in the order they are stored (ワイド before 馬単).
struct PaymentSlots {
  std::array<Payment, 3> Tansho{};
  std::array<Payment, 5> Fukusho{};
  std::array<Payment, 3> Wakuren{};
  std::array<Payment, 6> Wakutan{};
  std::array<Payment, 3> Umaren{};
  std::array<Payment, 10> Wide{};
  std::array<Payment, 6> Umatan{};
  std::array<Payment, 4> Sanrenpuku{};
  std::array<Payment, 13> Sanrentan{};
};

struct RaceResult {
  template <typename T>
  using PerHorse = std::array<T, kMaxHorses>;

  DateTime Date;
  std::int32_t Course = 0;
  std::int32_t RaceNo = 0;
  std::int32_t Kai = 0;
  std::int32_t Nichi = 0;
  std::string Name;
  std::string Joken;
  std::string Track;
  std::int32_t Distance = 0;
  std::int32_t Tou = 0;
  DateTime StartTime;
  PerHorse<std::string> HorseName{};  // Name[18] of the file
  PerHorse<std::string> Jocky{};
  PerHorse<std::string> Sex{};
  PerHorse<std::int32_t> Hande{};
  PerHorse<std::int32_t> Weight1{};
  PerHorse<std::int32_t> Weight2{};
  PerHorse<std::int32_t> Cyaku{};  // finishing position; kCyaku* when out
  PerHorse<std::string> Cyakusa{};
  PerHorse<std::string> Time{};
  PerHorse<std::string> Position{};
  std::string Lap;
  std::array<std::string, 4> Corner{};
  std::int32_t Weather = 0;
  std::int32_t Baba = 0;
  PaymentSlots Payments;
  std::array<std::int32_t, 9> PayCount{};  // per BetType 1..9 at index type - 1
  std::int32_t Pay = 0;
  std::int32_t PaybackUno = 0;     // bit n - 1: horse n refunded
  std::int32_t PaybackWakuno = 0;  // bit n - 1: bracket n refunded

  // Number of slots of a bet type, 0 outside 1..9.
  static int SlotCount(BetType type);
  // Slot s (0-based) of a bet type; nullptr outside the type's slots.
  Payment* Slot(BetType type, int s);
  const Payment* Slot(BetType type, int s) const;
};

}  // namespace velmora
