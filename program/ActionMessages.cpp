/*
 * Builds the Japanese user-facing texts for finished actions: bulk PAT export, archive writing,
 * refusal for a busy folder, and downloads. Each function maps a count, flag or outcome to one
 * message, and gives an empty string for outcomes that need none. DownloadPassText gives the long
 * text for a download pass and DownloadPassLine a short line for the same summary.
 * FetchFailureText hands off to ConversionText when a page arrived but was not converted.
 */
#include "program/ActionMessages.h"

#include "core/AtomicFile.h"
#include "core/VbNumber.h"
#include "core/clsHorseRace.h"
#include "export/PatFolders.h"

namespace velmora {
namespace {

// Lists each layout set to 1, with a separator only when both are; gives an empty string when
// neither is.
std::string Layouts(const Settings& s) {
  std::string text;
  if (s.PAT1 == 1) text += "PAT98形式（" + s.Output1 + "）";
  if (s.PAT1 == 1 && s.PAT2 == 1) text += "、";
  if (s.PAT2 == 1) text += "PAT V50形式（" + s.Output2 + "）";
  return text;
}

}  // namespace

std::string PatAllDataText(int races, const Settings& settings, const MeetingTable& meetings) {
  // Any positive count reports success. Otherwise the reason is chosen in order: a folder clash
  // aborts outright, then no meetings (no row, or a first row without a date), then no layout
  // chosen, then the general no-files-or-unwritable case.
  if (races > 0) {
    return "一括出力が終了しました\n" + std::to_string(races) + "レース分のファイルを" + Layouts(settings) +
           "に出力しました。";
  }
  std::string why;
  if (std::string clash = PatFolderClash(settings); !clash.empty()) {
    return "一括出力を中止しました\n" + clash;
  } else if (meetings.Count() == 0 || meetings[0].Date.IsEmpty()) {
    why = kNoMeetingsText;
  } else if (settings.PAT1 != 1 && settings.PAT2 != 1) {
    why = "PAT98形式もPAT V50形式も選ばれていません。ｵﾌﾟｼｮﾝの「環境設定」で選んでください。";
  } else {
    why = "出力できるオッズ・出馬表・成績のファイルがないか、出力フォルダに書き込めません（ログを参照）。";
  }
  return "一括出力が終了しました\n出力したファイルはありません。" + why;
}

std::string ArchiveText(bool written, const std::filesystem::path& path) {
  if (written) return "アーカイブを作成しました\n" + PathToUtf8(path);
  // An empty path stands for no meeting information; any other failure names the path and points
  // to the log.
  if (path.empty()) return "アーカイブを作成できませんでした。開催情報がありません。";
  return "アーカイブを作成できませんでした（ログを参照）。\n" + PathToUtf8(path) +
         "\nこの日のデータフォルダにファイルがないか、アーカイブに書き込めません。";
}

std::string FolderBusyText(std::string_view action, std::string_view refusal) {
  return std::string(action) + "を行いませんでした（何も書き込んでいません）。\n" + std::string(refusal);
}

namespace {

constexpr std::string_view kAgain = "もう一度ダウンロードしてください。";

// An empty detail adds nothing, rather than empty brackets.
std::string InBrackets(std::string_view text) { return text.empty() ? "" : "（" + std::string(text) + "）"; }

std::string ConversionText(const ConversionResult& c) {
  const std::string why = InBrackets(c.detail);
  // None gives an empty text. NotFinal, DiskFull, NotWritten and OtherRace each carry their own
  // advice, while the four page-content refusals fall through to the general cannot-convert text
  // after the switch.
  switch (c.refusal) {
    case ConversionRefusal::None:
      return {};
    case ConversionRefusal::NotFinal:
      return "成績がまだ確定していません" + why + "。確定してから" + std::string(kAgain);
    case ConversionRefusal::DiskFull:
      return "ディスクがいっぱいでファイルを書き込めませんでした" + why + "。空きを作ってから" + std::string(kAgain);
    case ConversionRefusal::NotWritten:
      return "ファイルを書き込めませんでした" + why + "。データフォルダに書き込めるか確認して、" + std::string(kAgain);
    case ConversionRefusal::OtherRace:
      return "別のレースのページが届いたため、変換しませんでした" + why + "。" + std::string(kAgain);
    case ConversionRefusal::NoPage:
    case ConversionRefusal::Empty:
    case ConversionRefusal::NoRunners:
    case ConversionRefusal::Broken:
      break;
  }
  return "届いたページを変換できませんでした" + why + "。しばらくしてから" + std::string(kAgain);
}

std::string_view KindName(RaceFileKind kind) {
  switch (kind) {
    case RaceFileKind::Raceform:
      return "出馬表";
    case RaceFileKind::Seiseki:
      return "成績";
    case RaceFileKind::Odds:
      return "オッズ";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

}  // namespace

std::string FetchFailureText(const FetchResult& result) {
  // Converted gives an empty text. HttpStatus quotes result.status, and NetworkFailure and
  // Redirected add result.detail in brackets.
  switch (result.outcome) {
    case FetchOutcome::Converted:
      return {};
    case FetchOutcome::NoPage:
      return "SPAT4サイトからページが届きませんでした（空の応答）。しばらくしてから" + std::string(kAgain);
    case FetchOutcome::ErrorPage:
      return "SPAT4サイトがエラーページを返しました。しばらくしてから" + std::string(kAgain);
    case FetchOutcome::ServiceStopped:
      return "SPAT4サービスが停止しているか、開催時間外です。サービス時間内に" + std::string(kAgain);
    case FetchOutcome::HttpStatus:
      return "SPAT4サイトのサーバーがエラーを返しました（HTTP " + std::to_string(result.status) + "）。しばらくしてから" +
             std::string(kAgain);
    case FetchOutcome::NetworkFailure:
      return "ページが届きませんでした" + InBrackets(result.detail) + "。ネットワークの接続を確認して、" +
             std::string(kAgain);
    case FetchOutcome::CutShort:
      return "ページが途中で切れて届きました。" + std::string(kAgain);
    case FetchOutcome::Redirected:
      return "SPAT4サイトの外への転送を止めたため、ダウンロードしませんでした" + InBrackets(result.detail) +
             "。Site.iniのSPAT4サイトのアドレスを確認してください。";
    case FetchOutcome::Cancelled:
      return "ダウンロードを中止しました。";
    case FetchOutcome::NotConverted:
      return ConversionText(result.conversion);
  }
  return {};
}

std::string ExportStatusLine(std::string_view what, const ExportResult& result) {
  const std::string w(what);
  switch (result.outcome) {
    case ExportOutcome::Written:
      return {};
    case ExportOutcome::NothingToWrite:
      // The reason depends on the exact text of what: only "CSV出力" gets the no-odds reason, and
      // every other caller gets no race files.
      return w + "なし（" + (what == "CSV出力" ? "オッズ未取得" : "レースのファイルなし") + "）";
    case ExportOutcome::SwitchedOff:
      return w + "はオフです（環境設定でオン）";
    case ExportOutcome::FolderRefused:
      return w + "失敗（出力フォルダがありません）";
    case ExportOutcome::LayoutClash:
      return w + "中止（別の形式の出力フォルダ）";
    case ExportOutcome::Damaged:
      return w + "失敗（ファイルが壊れています）";
    case ExportOutcome::WriteFailed:
      return w + "失敗（書き込めません）";
    case ExportOutcome::Busy:
      return w + "中止（他のプロセスが書込中）";
  }
  return {};
}

std::string DownloadPassText(const DownloadSummary& summary, const MeetingTable& meetings) {
  // The checks run in order: a refusal, a failed login or a cancel each replace any per-race
  // failures. When only failures remain, just the first is described.
  if (summary.refused) return summary.refusal;
  if (!summary.loggedIn) return summary.loginFailure;
  if (summary.cancelled) return "ダウンロードを中止しました。残りは次のダウンロードで取得します。";
  if (summary.failures.empty()) return {};
  const DownloadFailure& first = summary.failures.front();
  std::string race;
  // The course name is added only when first.meeting indexes a row of meetings. The race number is
  // zero-padded, so race 5 gives "05R" followed by the kind.
  if (first.meeting >= 0 && first.meeting < meetings.Count())
    race = clsHorseRace().GetCourse(meetings[first.meeting].Course);
  race += FormatZeroPad(first.race, 2) + "R" + std::string(KindName(first.kind));
  // With three failures the text starts with the count 3 and names the first race in brackets,
  // with its reason on the next line. A single failure instead puts the race before the reason.
  std::string text = std::to_string(summary.failures.size()) + "件のダウンロードに失敗しました";
  if (summary.failures.size() > 1) text += "（最初は" + race + "）";
  text += "。\n" + (summary.failures.size() > 1 ? std::string() : race + ": ") + FetchFailureText(first.result);
  return text;
}

std::string DownloadPassLine(const DownloadSummary& summary) {
  // Checks the same conditions, in the same order, as DownloadPassText but gives short lines;
  // folderBusy tells the two kinds of refusal apart.
  if (summary.refused)
    return summary.folderBusy ? "ダウンロード中止（他のプロセスが書込中）" : "ダウンロード中止（ダウンロード中）";
  if (!summary.loggedIn) return "ダウンロード失敗（ログインできません）";
  if (summary.cancelled) return "ダウンロードを中止しました";
  if (summary.failures.empty()) return {};
  return std::to_string(summary.failures.size()) + "件を取得できませんでした";
}

}  // namespace velmora
