#pragma once
// Lookup tables and small rules of Japanese horse racing that every part of
// the program shares: course codes and names, brackets (枠) by field size,
// bet-type names and combination counts, the weather and going codes of the
// race files, the yen format, scratch strings, and the JRA-style course and
// meeting numbers the PAT export formats expect.
//
// Course codes: 1-10 the JRA courses, 50-62 the local courses. Codes outside
// the tables give the empty text, "不明" or 0; nothing here fails.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/BetType.h"

namespace velmora {

class clsHorseRace {
 public:
  // The course name; empty for a code not in the table.
  std::string GetCourse(std::int32_t course) const;
  // The code of the first local course whose name occurs in the text (水沢,
  // 上山, 高崎, 浦和, 船橋, 大井, 川崎 in that order); 0 when none does.
  std::int32_t GetCourseCode(std::string_view text) const;
  // 1 晴れ .. 6 小雪; "不明" otherwise.
  std::string GetWeather(std::int16_t weather) const;
  // 1 良 .. 4 不良; "不明" otherwise.
  std::string GetBaba(std::int16_t baba) const;
  // Bracket 1..8 of horse `umaban` in a field of `tou` runners; 0 when there is none.
  std::int32_t GetWaku(std::int32_t umaban, std::int32_t tou) const;
  // 単勝 .. 三連単; empty outside 1..9.
  std::string GetBetTypeName(BetType type) const;
  // A backslash (the yen sign of code page 932) and the amount grouped by
  // three digits; a minus sign goes in front of the backslash.
  std::string money(std::int32_t amount) const;
  // Whether the horse's character (1-based) of the scratch string is "1".
  bool IsScratch(std::string_view scratch, std::int32_t umaban) const;
  // Number of combinations of a bet type in a field of `tou` runners.
  void GetCombinationCount(BetType type, std::int32_t tou, std::int32_t& count) const;
  std::int32_t GetCombinationCount(BetType type, std::int32_t tou) const;
  // The JRA-style course number 1..7 of a local course; 0 otherwise.
  std::int32_t ToJraCourse(std::int32_t course) const;
  // The meeting number folded into 1..5.
  std::int16_t ToJraKaisai(std::int16_t kai) const;
};

}  // namespace velmora
