#pragma once
// The odds of one simulated race at one moment, as plain tables: what the
// odds pages show and what a correct reader of them must find. Values are
// the odds × 10 (12.3 is 123); kNone means no value (not sold, or no such
// combination, e.g. a bracket with a single horse paired with itself);
// kOut means the horse or combination is out (取消, 除外).
//
// Tables are indexed by number − 1, as the program's records are: Win(h),
// Umaren(a, b) with both orders filled, Umatan(first, second), Trio(a, b, c)
// filled in all six orders, Trifecta(first, second, third).

#include <array>
#include <cstdint>
#include <vector>

#include "core/BetType.h"
#include "core/DateTime.h"

namespace velmora::spat4sim {

struct SimOdds {
  static constexpr std::size_t kMaxHorses = 18;
  static constexpr int kNone = -1;
  static constexpr int kOut = -2;

  template <std::size_t N>
  using Square = std::array<std::array<std::int32_t, N>, N>;

  int fieldSize = 0;
  DateTime at;         // the minute these odds stand for
  bool final = false;  // sales closed: the final odds
  // Sold per BetType 1..9 (index 0 unused).
  std::array<bool, 10> sold{};

  std::array<std::int32_t, kMaxHorses> win{};
  std::array<std::array<std::int32_t, 2>, kMaxHorses> place{};  // lower, upper
  Square<8> wakuren{};                                          // symmetric
  Square<8> wakutan{};                                          // [first][second]
  Square<kMaxHorses> umaren{};                                  // symmetric
  Square<kMaxHorses> umatan{};                                  // [first][second]
  Square<kMaxHorses> wideLower{};                               // symmetric
  Square<kMaxHorses> wideUpper{};
  std::vector<std::int32_t> trio = std::vector<std::int32_t>(kMaxHorses * kMaxHorses * kMaxHorses, kNone);
  std::vector<std::int32_t> trifecta = std::vector<std::int32_t>(kMaxHorses * kMaxHorses * kMaxHorses, kNone);

  SimOdds();

  bool Sold(BetType t) const { return sold[static_cast<std::size_t>(t)]; }
  // Horse and bracket numbers are 1-based; outside the tables: kNone.
  std::int32_t Win(int h) const;
  std::int32_t PlaceLower(int h) const;
  std::int32_t PlaceUpper(int h) const;
  std::int32_t Wakuren(int a, int b) const;
  std::int32_t Wakutan(int a, int b) const;
  std::int32_t Umaren(int a, int b) const;
  std::int32_t Umatan(int a, int b) const;
  std::int32_t WideLower(int a, int b) const;
  std::int32_t WideUpper(int a, int b) const;
  std::int32_t Trio(int a, int b, int c) const;
  std::int32_t Trifecta(int a, int b, int c) const;

  static std::size_t Index3(int a, int b, int c) {
    return (static_cast<std::size_t>(a - 1) * kMaxHorses + static_cast<std::size_t>(b - 1)) * kMaxHorses +
           static_cast<std::size_t>(c - 1);
  }
};

}  // namespace velmora::spat4sim
