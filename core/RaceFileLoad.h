#pragma once
// What loading one race file came to, and why: read, read in part, not
// there, nothing in it, or refused as damaged with the file and line. The
// race data store answers every load with it; the exporters and the odds
// browser read the reason from it instead of asking the store afterwards.

#include <string>
#include <utility>

namespace velmora {

enum class RaceFileOutcome {
  Read,      // read to its end
  CutShort,  // read in part: the reading stopped at a line (`detail`)
  Missing,   // no such file
  Empty,     // there, but nothing to show; `detail` names the line the reading stopped at, if it did
  Damaged,   // refused before reading (`detail`: the file's name and the problem); nothing read
};

struct RaceFileLoad {
  RaceFileOutcome outcome = RaceFileOutcome::Missing;
  std::string detail;  // CutShort, Damaged (and Empty that stopped): the file's name and what is wrong

  // Something was read (the records hold it).
  bool Ok() const { return outcome == RaceFileOutcome::Read || outcome == RaceFileOutcome::CutShort; }
  explicit operator bool() const { return Ok(); }
  bool Damaged() const { return outcome == RaceFileOutcome::Damaged; }

  static RaceFileLoad Of(RaceFileOutcome outcome, std::string detail = {}) { return {outcome, std::move(detail)}; }
};

// What the user is told of a damaged file: "ファイルが壊れています: " and the
// detail; empty for any other load.
std::string DamageText(const RaceFileLoad& load);

}  // namespace velmora
