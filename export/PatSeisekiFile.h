#pragma once
// The PAT results file of a race (Ks-).
//
// Header, 90 bytes: stamp date (8), course name (4, left), year (4),
// meeting number (2, "00"), day (2, "00"), race (2, right), space, weather
// (4, left: 晴 曇 雨 小雨 雪 小雪), going (4, left: 良 稍重 重 不良), three
// spaces, main and sub title (28 each).
//
// Body: seven finishing slots of 40 bytes — place (2, left), horse (2,
// right), name in half-width forms (18, left), the winner's time or the
// margin (6, right), 12 spaces; slots past fifth place are blank — then the
// sales code (5 / 7 characters), the payouts, and the closing fields. Payout
// slots, each blank when it holds no money:
//   単勝 3 x 10, 複勝 5 x 10   horse (2, right), money (8, right)
//   枠連 3 x 12               "a-b" (4, right), money (8)
//   馬連 3 x 14, ワイド 10 x 14 "a-b" with horses in 2 each (6, right), money (8)
//   馬単 6 x 14 (V50)         as 馬連 with ">"
//   三連複 4 x 17 (V50)        "a-b-c" with horses in 2 each (9, right), money (8)
// PAT98 pads with 17 spaces where V50 has its two extra tables.

#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "core/RaceResult.h"
#include "export/PatRaceTitle.h"

namespace velmora {

class PatSeisekiFile {
 public:
  static constexpr int kHeaderSize = 90;
  static constexpr int kFinishSlots = 7;

  PatSeisekiFile(std::int32_t format, bool treatJraCode) : format_(format), treatJraCode_(treatJraCode) {}

  std::string Header(const KaisaiRecord& meeting, std::int32_t race, const RaceResult& result, DateTime stamp,
                     const PatRaceTitle& title);
  std::string Body(const KaisaiRecord& meeting, std::int32_t race, const RaceResult& result);

  // Horse numbers of the race's runners in finishing order: by place, the
  // runners without one last; the first run of runners sharing a place in
  // horse-number order.
  static std::vector<std::int32_t> FinishingOrder(const KaisaiRecord& meeting, std::int32_t race,
                                                  const RaceResult& result);
  // A margin as the readers expect it (1 1/2馬身 -> 1.1/2, 大差 -> ﾀｲｻ, ...).
  static std::string Margin(std::string_view cyakusa);
  // Which bet types are sold, by field size.
  std::string SalesCode(std::int32_t tou) const;

  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  std::string Payouts(const RaceResult& result);
  bool IsV50() const;

  std::int32_t format_;
  bool treatJraCode_;
  std::vector<std::string> notes_;
};

}  // namespace velmora
