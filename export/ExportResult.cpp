/*
 * Tracks an export's outcome: a result starts as NothingToWrite, Wrote moves only that state to
 * Written, and Fail records the first failure's outcome and text; Add folds another run in the
 * same way.
 */
#include "export/ExportResult.h"

#include <utility>

namespace velmora {

ExportResult ExportResult::Failure(ExportOutcome why, std::string text) {
  ExportResult result;
  result.Fail(why, std::move(text));
  return result;
}

void ExportResult::Fail(ExportOutcome why, std::string text) {
  // Failed() tests the text, so a failure given empty text changes the outcome but a later Fail
  // can still replace it.
  if (Failed()) return;
  outcome = why;
  reason = std::move(text);
}

void ExportResult::Wrote() {
  written = true;
  if (outcome == ExportOutcome::NothingToWrite) outcome = ExportOutcome::Written;
}

void ExportResult::Add(const ExportResult& other) {
  if (other.written) Wrote();
  if (other.Failed()) Fail(other.outcome, other.reason);
}

std::string ExportFailureText(const ExportResult& result) {
  switch (result.outcome) {
    case ExportOutcome::Written:
      return {};
    case ExportOutcome::NothingToWrite:
      return "出力できるオッズ・出馬表・成績のファイルがありません。先にこのレースをダウンロードしてください。";
    case ExportOutcome::SwitchedOff:
      return "PAT出力がオフになっています。ｵﾌﾟｼｮﾝの「環境設定」でPAT98形式かPAT V50形式にチェックを付けると、"
             "PATファイルを出力します。";
    case ExportOutcome::FolderRefused:
      return result.reason + "\n出力フォルダを確認してください（ｵﾌﾟｼｮﾝの「環境設定」）。";
    case ExportOutcome::Damaged:
      return result.reason + "\nこのレースをもう一度ダウンロードすると、ファイルが作り直されます。";
    case ExportOutcome::WriteFailed:
      return result.reason + "\n書き込めない場所か、ディスクがいっぱいです。保存先とディスクの空きを確認してください。";
    case ExportOutcome::LayoutClash:
    case ExportOutcome::Busy:
      return result.reason;
  }
  // Reached only for a value outside the enumerators; the reason is returned as it is.
  return result.reason;
}

}  // namespace velmora
