#pragma once
// What the main window tells the user after a PAT export of every race and
// after the day archive: what was written and where, or why nothing was;
// what any window says of an action another process kept from writing; and
// what the windows say after a download pass and of a race download that
// failed: what happened and what to do.

#include <filesystem>
#include <string>
#include <string_view>

#include "automation/DownloadSummary.h"
#include "core/MeetingTable.h"
#include "core/Settings.h"
#include "export/ExportResult.h"

namespace velmora {

// Said wherever the work needs the day's meetings and there are none.
inline constexpr std::string_view kNoMeetingsText = "開催情報がありません。先に開催情報をダウンロードしてください。";

// After the PAT export of every race that wrote files for `races` races.
std::string PatAllDataText(int races, const Settings& settings, const MeetingTable& meetings);

// After the day archive: `path` is where it went (empty without a meeting).
std::string ArchiveText(bool written, const std::filesystem::path& path);

// An action (as the user knows it: "開催情報のダウンロード") that did not
// run because another process writes the program folder; `refusal` is the
// lock's word, naming that process.
std::string FolderBusyText(std::string_view action, std::string_view refusal);

// One race download that failed, for the user: what happened and what to do
// ("SPAT4サイトがエラーページを返しました。しばらくしてから…"); empty when
// it was converted.
std::string FetchFailureText(const FetchResult& result);

// The odds browser's status line after its CSV or PAT button failed (`what`:
// "CSV出力" or "PAT出力"): a few words of why ("PAT出力失敗（ファイルが壊れています）");
// ExportFailureText (export/ExportResult.h) is the whole sentence with what
// to do. Empty when the export wrote and nothing failed.
std::string ExportStatusLine(std::string_view what, const ExportResult& result);

// After a download pass: empty when every requested download was converted;
// otherwise why not and what to do: the refusal, the login's failure, a
// cancel, or how many downloads failed with the first one's race and reason.
std::string DownloadPassText(const DownloadSummary& summary, const MeetingTable& meetings);
// The same for a status line: a few words ("ダウンロード中止（他のプロセスが書込中）",
// "3件を取得できませんでした"); empty when every download was converted.
std::string DownloadPassLine(const DownloadSummary& summary);

}  // namespace velmora
