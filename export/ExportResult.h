#pragma once
// What an export run came to, and why: whether any file was written, and the
// first thing that went wrong (a refused folder, a damaged race file, a file
// that could not be written). The PAT exporter, the CSV writer and the
// automation's PAT runs answer with it; the windows and the headless tool
// tell the user from it instead of asking the exporter afterwards.

#include <string>

namespace velmora {

enum class ExportOutcome {
  Written,         // files were written and nothing failed
  NothingToWrite,  // no race data to write from (no odds, race card or results file): nothing failed
  SwitchedOff,     // no PAT layout is switched on in the settings
  FolderRefused,   // the output folder is missing or cannot be made
  LayoutClash,     // the folder is the other PAT layout's, or holds its files (`reason` says what to do)
  Damaged,         // a race file is damaged and was not exported
  WriteFailed,     // a file could not be written or removed
  Busy,            // another process writes the program folder: nothing was done
};

struct ExportResult {
  ExportOutcome outcome = ExportOutcome::NothingToWrite;
  bool written = false;  // at least one file was written (a failure may have come too)
  std::string reason;    // the first failure, as the exporter words it; empty without one

  bool Ok() const { return written && reason.empty(); }
  bool Failed() const { return !reason.empty(); }

  static ExportResult Failure(ExportOutcome why, std::string text);
  // Notes why a file was not written; of several failures the first is
  // the one reported.
  void Fail(ExportOutcome why, std::string text);
  void Wrote();
  // Several runs taken as one (the files of a race, the layouts): written
  // when any was, and the first failure.
  void Add(const ExportResult& other);
};

// What the user is told of a failed export: the reason and what to do
// ("…もう一度ダウンロードしてください。"); empty when nothing failed and
// something was written.
std::string ExportFailureText(const ExportResult& result);

}  // namespace velmora
