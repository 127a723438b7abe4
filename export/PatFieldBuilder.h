#pragma once
// Builds one fixed-width PAT text field by field. Widths are bytes of code
// page 932 (ASCII and half-width katakana one byte, other characters two).
//
// Text fields (names, titles) are cut to their width, as the layouts expect.
// A number wider than its field is cut as well, so that the layout never
// moves, but it is noted first: the notes say which field lost digits, and
// the exporter logs them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"

namespace velmora {

class PatFieldBuilder {
 public:
  // Notes of numbers that did not fit go to `notes` (may be null).
  explicit PatFieldBuilder(std::vector<std::string>* notes = nullptr) : notes_(notes) {}

  // A literal whose width the layout fixes.
  PatFieldBuilder& Literal(std::string_view text);
  PatFieldBuilder& Spaces(int count);
  // Text left- or right-aligned in `width` bytes, cut when longer.
  PatFieldBuilder& Left(std::string_view text, int width);
  PatFieldBuilder& Right(std::string_view text, int width);
  // A number's text aligned in `width` bytes; a longer one is noted under
  // `field`, then cut as a text would be.
  PatFieldBuilder& LeftNumber(std::string_view field, std::string_view digits, int width);
  PatFieldBuilder& RightNumber(std::string_view field, std::string_view digits, int width);
  // Plain decimal, right-aligned ("%*d").
  PatFieldBuilder& Number(std::string_view field, std::int64_t value, int width);
  // Zero-padded to `width` digits ("00").
  PatFieldBuilder& ZeroPad(std::string_view field, std::int64_t value, int width);
  // Odds in tenths as "0.0", right-aligned in 5 or 6 bytes. Odds too high
  // for the field show its highest value (999.9, 9999.9); a negative value
  // (no odds) leaves the field blank.
  PatFieldBuilder& Odds(std::int32_t tenths, int width);
  // The head of a race's header in the race-card and results files: the
  // stamp's date, the course name, the year, meeting number, day and race.
  PatFieldBuilder& RaceHead(DateTime stamp, std::int32_t course, DateTime date, std::int32_t kai, std::int32_t nichi,
                            std::int32_t race);

  const std::string& Text() const { return text_; }
  std::string Take() { return std::move(text_); }

  // "12.3" for 123.
  static std::string OddsText(std::int32_t tenths);

 private:
  void Note(std::string_view field, std::string_view value, int width);

  std::string text_;
  std::vector<std::string>* notes_;
};

}  // namespace velmora
