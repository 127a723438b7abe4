/*
 * Runs the PAT exports. Each Write method opens a run with BeginRun, loads its race file from the
 * store, has the matching Pat*File builder produce the header and body, saves the files through
 * SavePatFile or WriteBytes, collects the builder's notes and closes with EndRun. Runs share run_
 * and notes_, which BeginRun resets. Fail keeps the first failure as the run's outcome and queues
 * later messages as notes. SetRaceTitle fills title_ from the race card for the headers, while
 * raceInfo_ and raceResult_ keep the last card and results loaded.
 */
#include "export/clsPAT.h"

#include <algorithm>
#include <numeric>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "export/PatFileNames.h"
#include "export/PatFolders.h"
#include "export/PatFormat.h"
#include "export/PatKaisaiFile.h"
#include "export/PatOddsFile.h"
#include "export/PatRaceformFile.h"
#include "export/PatSeisekiFile.h"

namespace velmora {
namespace {

// These are appended to the reason and used as the caption of the warning box that EndRun shows.
constexpr std::string_view kMessageSuffix = "【PATオッズの出力】";
constexpr std::string_view kCaption = "ベルモラSPAT4";
// Uy-A .. Uy-F: three meetings are written, the letters after them are
// left from older versions and removed.
constexpr int kMeetingFiles = 6;

// The field size of the race; a number outside the race range gives 0 instead of indexing the
// table.
std::int32_t RaceTou(const KaisaiRecord& meeting, std::int32_t race) {
  return KaisaiRecord::IsRace(race) ? meeting.Tou[KaisaiRecord::Slot(race)] : 0;
}

}  // namespace

clsPAT::clsPAT(const Environment& env, RaceDataSource& store)
    : env_(env),
      store_(store),
      log_(env),
      common_(env),
      outputFolder_(env.programFolder.OutputFolder()),
      patFormat_(kPatV50),
      odds_(std::make_unique<RaceOdds>()) {}

clsPAT::~clsPAT() = default;

bool clsPAT::SetOutputFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // The error_code overload makes a missing or unreadable path yield false instead of throwing;
  // both the kept folder and the refused one are logged.
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    log_.WriteLog("OutputFolder", 0,
                  "no such folder, keeping " + PathToUtf8(outputFolder_) + ": " + PathToUtf8(folder));
    return false;
  }
  outputFolder_ = folder;
  return true;
}

bool clsPAT::SetPatFormat(std::int32_t format) {
  if (!IsPatFormat(format)) return false;
  patFormat_ = format;
  return true;
}

std::filesystem::path clsPAT::FilePath(std::string_view fileName) const {
  return outputFolder_ / PathFromUtf8(fileName);
}

// --- Runs --------------------------------------------------------------------

bool clsPAT::BeginRun() {
  // Clears the previous run's outcome, written flag and notes, so nothing carries over into this
  // run.
  run_ = ExportResult{};
  notes_.clear();
  if (!dataFolder_.empty()) store_.SetFolder(dataFolder_);
  // The trailing separator makes the last piece a folder even when it holds a dot.
  if (!common_.MakeFolders(outputFolder_ / "")) {
    Fail(ExportOutcome::FolderRefused, "出力フォルダを作成できません: " + PathToUtf8(outputFolder_));
    return false;
  }
  // The files of the two layouts share names: never one over the other's.
  if (std::string clash = PatFolderHoldsOtherLayout(patFormat_, outputFolder_); !clash.empty()) {
    Fail(ExportOutcome::LayoutClash, std::move(clash));
    return false;
  }
  return true;
}

// Notes are logged first, then the failure's reason under the same operation name. A run that both
// wrote files and failed returns both facts.
ExportResult clsPAT::EndRun(std::string_view operation, bool written) {
  for (const std::string& note : notes_) log_.WriteLog(operation, 0, note);
  if (written) run_.Wrote();
  if (!run_.Failed()) return run_;
  log_.WriteLog(operation, 0, run_.reason);
  if (showErrors_) {
    env_.ui.ShowMessage(run_.reason + std::string(kMessageSuffix), kCaption, MessageIcon::Warning, MessageButtons::Ok);
  }
  return run_;
}

void clsPAT::Fail(ExportOutcome why, std::string message) {
  // The first failure of a run is the one reported; later ones are logged.
  if (!run_.Failed()) {
    run_.Fail(why, std::move(message));
  } else {
    notes_.push_back(std::move(message));
  }
}

// This always returns false, so callers pass it as EndRun's written flag. A load that failed only
// because the file is missing ends the run with nothing written and no failure.
bool clsPAT::FailOnDamage(const RaceFileLoad& load) {
  if (load.Damaged()) Fail(ExportOutcome::Damaged, DamageText(load));
  return false;
}

void clsPAT::KeepNotes(const std::vector<std::string>& notes) {
  notes_.insert(notes_.end(), notes.begin(), notes.end());
}

bool clsPAT::WriteBytes(std::string_view fileName, std::string_view bytes) {
  std::string why;
  const std::filesystem::path path = FilePath(fileName);
  if (WriteFileAtomic(path, bytes, &why)) return true;
  Fail(ExportOutcome::WriteFailed, "PATファイルを書き込めません: " + PathToUtf8(path) + " (" + why + ")");
  return false;
}

bool clsPAT::RemoveFile(std::string_view fileName) {
  std::error_code ec;
  const std::filesystem::path path = FilePath(fileName);
  // remove returns false with no error for a file that does not exist, and that counts as removed.
  if (std::filesystem::remove(path, ec) || !ec) return true;
  Fail(ExportOutcome::WriteFailed, "PATファイルを削除できません: " + PathToUtf8(path) + " (" + ec.message() + ")");
  return false;
}

bool clsPAT::SavePatFile(std::string_view fileName, std::string_view content, DateTime stamp) {
  std::string text(content);
  // Race files end in a single CR with no line feed.
  text += '\r';
  if (!WriteBytes(fileName, text::EncodeCp932(text))) return false;
  // The file times are set only after the write, because the write gives the file new times.
  clsCommon::ChangeFileTime(FilePath(fileName), stamp);
  return true;
}

void clsPAT::SetRaceTitle(const KaisaiRecord& meeting, std::int32_t race) {
  // The title is reset first, so a missing card leaves blank titles. A damaged card becomes the
  // run's failure, but the caller still goes on to write its files.
  title_ = PatRaceTitle();
  if (const RaceFileLoad card = store_.LoadRaceform(meeting, race); !card) {
    FailOnDamage(card);
    return;
  }
  RaceInfo info;
  store_.GetRaceInfo(info);
  title_ = PatRaceTitle::FromRaceName(info.Name);
}

// --- Odds ----------------------------------------------------------------------

ExportResult clsPAT::WritePatOdds(const KaisaiRecord& meeting, std::int32_t race, std::int32_t timeIndex) {
  if (!BeginRun()) return EndRun("WritePatOdds", false);
  // A missing odds file ends the run with nothing written; a damaged one fails the run.
  if (const RaceFileLoad load = store_.LoadOdds(meeting, race, timeIndex); !load) return EndRun("WritePatOdds", FailOnDamage(load));
  store_.GetRaceOdds(*odds_);
  const RaceOdds& o = *odds_;
  // The odds file's Update stamp goes into the header and onto every written file's times.
  const DateTime stamp = store_.UpdateOdds();
  const std::string base = PatFileNames::RaceBaseName(meeting, race, treatJraCode_);
  SetRaceTitle(meeting, race);

  PatOddsFile file(patFormat_, treatJraCode_);
  const std::string header = file.Header(meeting, race, stamp, title_);
  const std::int32_t tou = RaceTou(meeting, race);
  const bool v50 = patFormat_ == kPatV50;
  bool written = false;
  // This file is written when any of TanshoOK, FukushoOK or WakurenOK is set, and its body also
  // takes o.Umaren.
  if (o.TanFukuWaku.TanshoOK || o.TanFukuWaku.FukushoOK || o.TanFukuWaku.WakurenOK) {
    const std::string body = file.TanFukuWakuBody(meeting, race, o.TanFukuWaku, o.Umaren);
    // Because written is combined with |=, a failed save does not stop the later files; the first
    // failure stays the run's outcome.
    written |= SavePatFile(PatFileNames::FileName(PatFileNames::kTanFukuWaku, base), header + body, stamp);
  }
  if (o.Umaren.OK) {
    const std::string body = file.UmarenWideBody(tou, o.Umaren, o.Wide);
    written |= SavePatFile(PatFileNames::FileName(PatFileNames::kUmarenWide, base), header + body, stamp);
  }
  // The Umatan and Sanrenpuku files belong to the V50 layout only; under PAT98 they are skipped
  // even when those odds are present.
  if (v50 && o.Umatan.OK) {
    const std::string body = file.UmatanBody(tou, o.Umatan);
    written |= SavePatFile(PatFileNames::FileName(PatFileNames::kUmatan, base), header + body, stamp);
  }
  if (v50 && o.Sanrenpuku.OK) {
    const std::string body = file.SanrenpukuBody(tou, o.Sanrenpuku);
    written |= SavePatFile(PatFileNames::FileName(PatFileNames::kSanrenpuku, base), header + body, stamp);
  }
  KeepNotes(file.Notes());
  return EndRun("WritePatOdds", written);
}

// --- Race card and results -------------------------------------------------------

bool clsPAT::BelongsToRace(const KaisaiRecord& meeting, std::int32_t race) const {
  // The card counts as this race's only when the race number, calendar day and course all match
  // and a first horse name is present; otherwise the race card file is skipped.
  return raceInfo_.RaceNo == race && raceInfo_.Date.DatePart() == meeting.Date.DatePart() &&
         raceInfo_.Course == meeting.Course && !raceInfo_.Horse.Name[0].empty();
}

ExportResult clsPAT::WritePatRaceform(const KaisaiRecord& meeting, std::int32_t race) {
  if (!BeginRun()) return EndRun("WritePatRaceform", false);
  if (const RaceFileLoad load = store_.LoadRaceform(meeting, race); !load) return EndRun("WritePatRaceform", FailOnDamage(load));
  store_.GetRaceInfo(raceInfo_);
  const DateTime stamp = store_.UpdateRaceform();
  const std::string base = PatFileNames::RaceBaseName(meeting, race, treatJraCode_);
  SetRaceTitle(meeting, race);

  PatRaceformFile file(treatJraCode_);
  bool written = false;
  if (BelongsToRace(meeting, race)) {
    const std::string content =
        file.RaceCardHeader(meeting, race, raceInfo_, stamp, title_) + file.RaceCardBody(meeting, race, raceInfo_);
    written |= SavePatFile(PatFileNames::FileName(PatFileNames::kRaceCard, base), content, stamp);
  }
  const auto& weights = raceInfo_.Horse.Weight1;
  // Summed in 64 bits, any positive body weight means weights are present, and the body weight
  // file is written.
  if (std::accumulate(weights.begin(), weights.end(), std::int64_t{0}) > 0) {
    const std::string content =
        file.BodyWeightHeader(meeting, race, raceInfo_, stamp, title_) + file.BodyWeightBody(raceInfo_);
    written |= SavePatFile(PatFileNames::FileName(PatFileNames::kBodyWeight, base), content, stamp);
  }
  KeepNotes(file.Notes());
  return EndRun("WritePatRaceform", written);
}

ExportResult clsPAT::WritePatSeiseki(const KaisaiRecord& meeting, std::int32_t race) {
  if (!BeginRun()) return EndRun("WritePatSeiseki", false);
  if (const RaceFileLoad load = store_.LoadSeiseki(meeting, race); !load) return EndRun("WritePatSeiseki", FailOnDamage(load));
  store_.GetRaceResult(raceResult_);
  const DateTime stamp = store_.UpdateSeiseki();
  // The results file's name is derived from the results record, not from the meeting.
  const std::string name =
      PatFileNames::FileName(PatFileNames::kResults, PatFileNames::SeisekiBaseName(raceResult_, race, treatJraCode_));
  SetRaceTitle(meeting, race);

  PatSeisekiFile file(patFormat_, treatJraCode_);
  const std::string content =
      file.Header(meeting, race, raceResult_, stamp, title_) + file.Body(meeting, race, raceResult_);
  // There is only one file, so written is the outcome of that save.
  const bool written = SavePatFile(name, content, stamp);
  KeepNotes(file.Notes());
  return EndRun("WritePatSeiseki", written);
}

// --- Meeting information -----------------------------------------------------------

ExportResult clsPAT::WritePatKaisaiInfo(std::span<const KaisaiRecord> table) {
  if (!BeginRun()) return EndRun("WritePatKaisaiInfo", false);
  PatKaisaiFile file(patFormat_, treatJraCode_);
  std::array<bool, kMeetingFiles> written{};
  // At most kMaxMeetings entries are read. An entry whose date serial is not positive has no
  // meeting and gets no file.
  for (std::size_t i = 0; i < table.size() && i < std::size_t{kMaxMeetings}; ++i) {
    if (table[i].Date.Serial() <= 0) continue;
    const int index = static_cast<int>(i);
    written[i] = WriteBytes(PatFileNames::MeetingFileName(index), text::EncodeCp932(file.FileText(table[i], index)));
  }
  // A meeting not written this time must not leave an older day's file behind.
  for (int letter = 0; letter < kMeetingFiles; ++letter)
    if (!written[static_cast<std::size_t>(letter)]) RemoveFile(PatFileNames::MeetingFileName(letter));
  KeepNotes(file.Notes());
  // The run counts as written when any meeting file was written.
  const bool any = std::find(written.begin(), written.end(), true) != written.end();
  return EndRun("WritePatKaisaiInfo", any);
}

}  // namespace velmora
