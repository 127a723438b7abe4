#pragma once
// The automation object: runs download passes over the day's meetings and
// drives the PAT exporter and the day archive.
//
// A pass logs in, fetches and converts every race page the meeting table
// asks for (race card, results, odds, in that order, race by race), writes
// the PAT files after each race when the settings ask for it, saves the
// meeting information, logs out and refreshes the race file times. Window
// events run between races and between pages, so the user interface stays
// live; a pass asked for from such an event while another is running (a
// timer tick, a second click, another window's object) is refused, never
// run inside the first.
//
// Nothing is lost when the site misbehaves: a page that does not come, comes
// cut short, comes as an error page or too late never replaces a race file;
// the race's request stays for the next pass and the failure is logged.
//
// With HideDownload on the pass shows nothing: no progress, no message box,
// and it is not cancelled from the progress display. A stop request of the
// program (SIGINT, SIGTERM) ends any pass: the page under way within a
// tenth of a second, and nothing more is fetched.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "automation/DownloadSummary.h"
#include "automation/PassProgress.h"
#include "automation/PassUserInterface.h"
#include "automation/ProgramState.h"
#include "core/Environment.h"
#include "core/OddsRecords.h"
#include "core/RaceInfo.h"
#include "core/RaceResult.h"
#include "core/SiteConfig.h"
#include "core/clsLog.h"
#include "export/clsPAT.h"
#include "spat4/clsSPAT4.h"

namespace velmora {

class clsVelmora {
 public:
  clsVelmora(const Environment& env, const SiteConfig& site, ProgramState state);
  clsVelmora(const clsVelmora&) = delete;
  clsVelmora& operator=(const clsVelmora&) = delete;

  // On for the value 1 only; off at first. (There is no switch for the
  // odds timeline: every odds download keeps its snapshot, clsSPAT4.h.)
  void SetHideDownload(std::int32_t value) { hideDownload_ = value == 1; }
  bool HideDownload() const { return hideDownload_; }

  // One pass over every requested page of every meeting; mask: the odds
  // page groups (bit 1 単勝・複勝, 2 枠複・枠単, 3 馬連, 4 ワイド, 5 馬単,
  // 6 三連複, 7 三連単; 255 all). What the pass did: Ran() when the login
  // succeeded, whatever became of single races (each failure with its
  // FetchResult); otherwise refused (another pass was running) or the
  // login's failure with what the user was told.
  DownloadSummary DownloadData(std::int32_t mask);
  // The progress maximum of a pass as it starts: one step per requested
  // race card and results, per odds page group of the mask that the race's
  // field can have, and per first horse of the 三連複 and 三連単 groups, by
  // the field sizes of the meeting table. A running pass counts each race
  // again as its field size becomes known (PassProgress).
  int CountDownloadSteps(std::int32_t mask) const;
  // True while a pass of any object runs.
  static bool IsPassRunning() { return passRunning_; }

  // PAT files of race r (1..12) of meeting i in every switched-on layout:
  // written when any file was, and the first failure with its reason
  // (SwitchedOff with neither layout on, FolderRefused for a folder that is
  // gone). While both layouts are switched on with one folder
  // (export/PatFolders.h) nothing of either is written: that is logged and,
  // unless HideDownload, shown, once per download pass. A layout whose
  // folder holds files of the other layout is skipped, told the same way
  // (once per pass and per OutputPatAllData); both are LayoutClash.
  ExportResult OutputPatFile(int i, int r);
  // OutputPatFile for every race of every meeting; the number of races
  // that gave a file. With the layouts in one folder: 0, logged only (the
  // caller tells the user, program/ActionMessages.h).
  int OutputPatAllData();
  // The meeting-information files in every switched-on layout; nothing,
  // as OutputPatFile says, with the layouts in one folder.
  ExportResult OutputPatKaisaiInfo();
  // Copies of race r of meeting i from its race files; the meeting's field
  // size follows a race card or results file that says otherwise. The
  // first of the files that is damaged (and so not read), or Read.
  RaceFileLoad LoadRaceData(int i, int r);

  // Packs the first meeting's day folder into the archive folder's year
  // subfolder. True when the archive was written (false without a meeting).
  bool ArchiveFile();
  // Where ArchiveFile writes the first meeting's day (empty without one).
  std::filesystem::path ArchivePath() const;

  // The copies taken by LoadRaceData.
  const TanFukuWakuOdds& TanFukuWaku() const { return tanFukuWaku_; }
  const UmarenOdds& Umaren() const { return umaren_; }
  const WideOdds& Wide() const { return wide_; }
  const UmatanOdds& Umatan() const { return umatan_; }
  const RaceInfo& RaceCard() const { return raceInfo_; }
  const RaceResult& Results() const { return raceResult_; }

  // The session the passes use (its HTTP client and page pause, for tests
  // and measurements).
  clsSPAT4& Session() { return session_; }

 private:
  struct PassGuard;

  void PrepareSession(std::int32_t mask);
  void RunPass(DownloadSummary& summary);
  bool RunDownload(RaceFileKind kind, int i, int r, DownloadSummary& summary);
  FetchResult Fetch(RaceFileKind kind, KaisaiRecord& meeting, int r);
  FetchResult FetchOdds(KaisaiRecord& meeting, int r);
  int CountRequests() const;
  int MeetingCount() const;
  bool Cancelled() const { return env_.ui.IsStopRequested() || (!hideDownload_ && env_.ui.IsCancelled()); }
  // Sets up the exporter for layout k (1 PAT98, 2 PAT V50); nullopt when it
  // may write, otherwise why not (SwitchedOff for a layout that is off).
  std::optional<ExportResult> PrepareExporter(clsPAT& pat, int k, std::string_view operation);
  // The PAT runs of one race or of the meeting information over both
  // layouts: SwitchedOff when neither is on.
  ExportResult OverLayouts(std::string_view operation, const std::function<ExportResult(clsPAT&)>& run);
  // False when the folder of layout k holds files of the other layout;
  // told as PatFoldersApart tells, once per pass or OutputPatAllData.
  bool LayoutFolderFree(int k, const std::filesystem::path& folder, std::string_view operation, std::string& clash);
  // False, with nothing written, while both layouts are on with one folder;
  // the first time in a pass (every time outside one) it is logged under
  // `operation` and, with `show` and the pass not hidden, shown.
  bool PatFoldersApart(std::string_view operation, bool show);
  std::filesystem::path DataFolder() const;

  static bool passRunning_;

  const Environment& env_;
  const SiteConfig& site_;
  ProgramState state_;
  clsLog log_;
  PassProgress progress_;
  PassUserInterface passUi_;
  Environment passEnv_;
  clsSPAT4 session_;
  bool hideDownload_ = false;
  bool patClashTold_ = false;  // in the running pass
  bool allDataRunning_ = false;
  std::array<bool, 2> layoutClashTold_{};  // per layout, in the running pass or OutputPatAllData

  TanFukuWakuOdds tanFukuWaku_{};
  UmarenOdds umaren_{};
  WideOdds wide_{};
  UmatanOdds umatan_{};
  RaceInfo raceInfo_;
  RaceResult raceResult_;
};

}  // namespace velmora
