/*
 * Implements the CSV odds export. WriteCsvOdds loads the race's odds and, when there is one, its
 * race card from the shared store, has CsvOddsText build the text, and writes it atomically in
 * code page 932. Every failure goes through Fail, which logs the race label with the message and
 * returns it as the result's reason. Only a run that wrote the file logs its completion.
 */
#include "export/clsCsvOdds.h"

#include "core/AtomicFile.h"
#include "core/MeetingLabels.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsHorseRace.h"
#include "export/CsvOddsText.h"

namespace velmora {
namespace {

constexpr std::string_view kLogHeading = "CSV出力";

}  // namespace

clsCsvOdds::clsCsvOdds(const Environment& env, RaceDataSource& store)
    : store_(store),
      log_(env),
      common_(env),
      folder_(env.programFolder.OutputFolder()),
      odds_(std::make_unique<RaceOdds>()) {}

clsCsvOdds::~clsCsvOdds() = default;

void clsCsvOdds::SetFolder(const std::filesystem::path& folder) {
  if (!folder.empty()) folder_ = folder;
}

void clsCsvOdds::SetFileName(const std::filesystem::path& file) {
  if (!file.empty()) fileName_ = file;
}

std::string clsCsvOdds::Label(const KaisaiRecord& meeting, std::int32_t race) { return RaceLabel(meeting, race); }

std::string clsCsvOdds::DefaultFileName(const KaisaiRecord& meeting, std::int32_t race) {
  return Label(meeting, race) + ".csv";
}

// The log line is the label, a colon and the message, as in "2007年03月13日大井05R:…"; the same message
// becomes the result's reason.
ExportResult clsCsvOdds::Fail(const std::string& label, ExportOutcome why, std::string message) {
  log_.WriteLog(kLogHeading, 0, label + ":" + message);
  return ExportResult::Failure(why, std::move(message));
}

ExportResult clsCsvOdds::WriteCsvOdds(const KaisaiRecord& meeting, std::int32_t race) {
  const std::string label = Label(meeting, race);
  if (!dataFolder_.empty()) store_.SetFolder(dataFolder_);
  // Odds are loaded at time index 0. A missing odds file is no error: the default ExportResult
  // means nothing to write, and nothing is logged.
  if (const RaceFileLoad odds = store_.LoadOdds(meeting, race, 0); !odds) {
    return odds.Damaged() ? Fail(label, ExportOutcome::Damaged, DamageText(odds)) : ExportResult{};
  }
  store_.GetRaceOdds(*odds_);
  // Without a race card the runner columns stay empty; a damaged one stops the export.
  RaceInfo info;
  const RaceFileLoad card = store_.LoadRaceform(meeting, race);
  // The info stays default-built when the card did not load, which is what leaves the runner
  // columns empty.
  if (card) store_.GetRaceInfo(info);
  if (card.Damaged()) return Fail(label, ExportOutcome::Damaged, DamageText(card));

  // The field size comes from the meeting's slot for the race; a number outside the race range
  // gives 0 instead of indexing the table.
  const std::int32_t tou = KaisaiRecord::IsRace(race) ? meeting.Tou[KaisaiRecord::Slot(race)] : 0;
  // The builder's text gets one more CR LF appended, so the file ends in an empty line.
  const std::string text = CsvOddsText::Build(tou, info, *odds_) + "\r\n";
  if (fileName_.empty()) return Fail(label, ExportOutcome::WriteFailed, "CSVファイル名がありません");
  // The empty last piece makes the path end in a separator, so the whole folder path is created
  // even when its last name holds a dot.
  if (!common_.MakeFolders(folder_ / ""))
    return Fail(label, ExportOutcome::FolderRefused, "フォルダを作成できません: " + PathToUtf8(folder_));
  std::string why;
  if (!WriteFileAtomic(fileName_, text::EncodeCp932(text), &why)) {
    return Fail(label, ExportOutcome::WriteFailed,
                "CSVファイルを書き込めません: " + PathToUtf8(fileName_) + " (" + why + ")");
  }
  log_.WriteLog(kLogHeading, 0, label + "CSVオッズ出力完了");
  ExportResult written;
  written.Wrote();
  return written;
}

}  // namespace velmora
