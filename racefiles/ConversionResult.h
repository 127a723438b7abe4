#pragma once
// What a page conversion came to: the race file written, or why not. The
// converters give the reason in their own words (`detail`, as they log it);
// DescribeRefusal gives the sentence the user reads.

#include <string>
#include <string_view>
#include <utility>

namespace velmora {

enum class ConversionRefusal {
  None,        // converted: the race file was written
  NoPage,      // no saved page of the race (or no race 1..12)
  Empty,       // the page holds no race card, no payout or no odds
  NoRunners,   // the race card's horse table lists no runner
  NotFinal,    // the results are not final yet
  OtherRace,   // the page names another race or another day
  Broken,      // the page is broken: a horse number out of range, a table cut short, ...
  NotWritten,  // the race file (or the page it comes from) could not be written
  DiskFull,    // as NotWritten, because the disk is full
};

struct ConversionResult {
  ConversionRefusal refusal = ConversionRefusal::None;
  std::string detail;  // the converter's reason, as logged; empty when converted

  bool Ok() const { return refusal == ConversionRefusal::None; }
  static ConversionResult Refused(ConversionRefusal why, std::string detail) { return {why, std::move(detail)}; }
  // NotWritten, or DiskFull when the write failed for want of space.
  static ConversionResult WriteFailed(bool diskFull, std::string detail) {
    return Refused(diskFull ? ConversionRefusal::DiskFull : ConversionRefusal::NotWritten, std::move(detail));
  }
};

// "the results are not final yet", ...; empty for None.
std::string_view DescribeRefusal(ConversionRefusal refusal);
// The sentence, with the converter's words where they name what was wrong
// (another race, a broken page, a file that could not be written).
std::string DescribeConversion(const ConversionResult& result);

}  // namespace velmora
