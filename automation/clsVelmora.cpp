#include "automation/clsVelmora.h"

#include <algorithm>
#include <system_error>

#include "automation/PassLoginMessage.h"
#include "automation/clsArchive.h"
#include "core/AtomicFile.h"
#include "core/MeetingLabels.h"
#include "core/VbNumber.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"
#include "export/PatFolders.h"
#include "racefiles/RaceDataStore.h"
#include "spat4/SessionSetup.h"

namespace velmora {
namespace {

constexpr std::string_view kCaption = "ベルモラSPAT4";

template <typename Table>
void FillNoOdds(Table& table) {
  for (auto& row : table) row.fill(kNoOdds);
}

}  // namespace

bool clsVelmora::passRunning_ = false;

// Marks a pass as running for the life of the guard, whatever way it ends.
struct clsVelmora::PassGuard {
  PassGuard() { passRunning_ = true; }
  ~PassGuard() { passRunning_ = false; }
  PassGuard(const PassGuard&) = delete;
  PassGuard& operator=(const PassGuard&) = delete;
};

clsVelmora::clsVelmora(const Environment& env, const SiteConfig& site, ProgramState state)
    : env_(env),
      site_(site),
      state_(state),
      log_(env),
      passUi_(env.ui),
      passEnv_{env.programFolder, env.clock, passUi_},
      session_(passEnv_, site) {
  passUi_.SetProgress(&progress_);
}

int clsVelmora::MeetingCount() const { return state_.meetings.Count(); }

std::filesystem::path clsVelmora::DataFolder() const { return env_.programFolder.DataFolder(state_.settings); }

// --- The download pass ---------------------------------------------------------

int clsVelmora::CountDownloadSteps(std::int32_t mask) const {
  PassProgress plan;
  plan.Plan(state_.meetings.Entries(), mask);
  return plan.Total();
}

int clsVelmora::CountRequests() const {
  int count = 0;
  for (int i = 0; i < MeetingCount(); ++i) {
    const KaisaiRecord& m = state_.meetings[i];
    for (int s = 0; s < kMaxRaces; ++s) {
      count += (m.DownloadRaceform[s] == 1) + (m.DownloadSeiseki[s] == 1) + (m.DownloadOdds[s] == 1);
    }
  }
  return count;
}

void clsVelmora::PrepareSession(std::int32_t mask) {
  SetUpSession(session_, state_.settings, {DataFolder(), env_.programFolder.SavedPages()});
  session_.SetOddsFlag(mask);
  session_.SetHideDownload(hideDownload_);
  passUi_.SetHidden(hideDownload_);
}

DownloadSummary clsVelmora::DownloadData(std::int32_t mask) {
  DownloadSummary result;
  if (passRunning_) {
    // Asked from a window event of the running pass (or of another
    // object's): running it inside would interleave two passes' pages.
    log_.WriteLog("DownloadData", 0, kPassRunningText);
    result.refused = true;
    result.refusal = "ダウンロード中のため、新しいダウンロードは行いませんでした。\n"
                     "今のダウンロードが終わってから、もう一度ダウンロードしてください。";
    return result;
  }
  PassGuard guard;
  patClashTold_ = false;
  layoutClashTold_ = {};
  result.requested = CountRequests();
  progress_.Plan(state_.meetings.Entries(), mask);
  passUi_.SetHidden(hideDownload_);
  passUi_.BeginProgress(progress_.Total());
  passUi_.SetProgressLabel(site_.SiteUrl());
  PrepareSession(mask);
  {
    // The windows hear of the pass once, when its files are all written.
    const MeetingTable::Batch batch(state_.meetings);
    if (session_.Login()) {
      result.loggedIn = true;
      passUi_.SetCancelStops(true);
      RunPass(result);
      passUi_.SetCancelStops(false);
      session_.SaveKaisaiInfo(state_.meetings.Entries());
      session_.Logout();
    } else {
      result.loginFailure = PassLoginMessage(session_.LastLoginFailure(), session_.LastNetworkFailure());
      std::string line = result.loginFailure;
      std::replace(line.begin(), line.end(), '\n', ' ');
      log_.WriteLog("DownloadData", 0, line);
      if (!hideDownload_) env_.ui.ShowMessage(result.loginFailure, kCaption, MessageIcon::Warning, MessageButtons::Ok);
    }
    state_.meetings.RefreshFileTimes([&](const KaisaiRecord& k) { return session_.FileTimesOf(k); });
  }
  passUi_.EndProgress();
  return result;
}

void clsVelmora::RunPass(DownloadSummary& summary) {
  for (int i = 0; i < MeetingCount(); ++i) {
    const KaisaiRecord& meeting = state_.meetings[i];
    session_.SetKaisaiID(i + 1);
    for (int r = 1; r <= kMaxRaces; ++r) {
      env_.ui.ProcessEvents();
      const int s = KaisaiRecord::Slot(r);
      // After a cancel the total stays as it was: the count shows how far
      // the pass came.
      const bool counting = !summary.cancelled;
      if (counting) {
        progress_.BeginRace(i, r, meeting);
        passUi_.FollowProgress();
      }
      if (meeting.DownloadRaceform[s] == 1) RunDownload(RaceFileKind::Raceform, i, r, summary);
      if (meeting.DownloadSeiseki[s] == 1) RunDownload(RaceFileKind::Seiseki, i, r, summary);
      if (meeting.DownloadOdds[s] == 1) RunDownload(RaceFileKind::Odds, i, r, summary);
      if (counting && !summary.cancelled) {
        progress_.EndRace();
        passUi_.FollowProgress();
      }
      if (!summary.cancelled && state_.settings.Option2 == 1) OutputPatFile(i, r);
      env_.ui.ProcessEvents();
    }
  }
}

// One race page download. After a cancel nothing more is fetched; the
// requests left are reported as cancelled.
bool clsVelmora::RunDownload(RaceFileKind kind, int i, int r, DownloadSummary& summary) {
  if (summary.cancelled || Cancelled()) {
    summary.cancelled = true;
    FetchResult skipped;
    skipped.Cancel();
    summary.failures.push_back({i, r, kind, std::move(skipped)});
    return false;
  }
  // The download works on a copy of the meeting and gives back what it
  // learnt of the race; a converted page is no longer asked for.
  // The progress follows the field size as the download learns it.
  KaisaiRecord meeting = state_.meetings[i];
  progress_.FollowRecord(meeting);
  FetchResult result = Fetch(kind, meeting, r);
  progress_.FollowRecord(state_.meetings[i]);
  state_.meetings.TakeRaceFacts(i, r, meeting);
  if (result.Ok()) state_.meetings.Request(i, r, kind, false);
  summary.pagesRequested += result.pagesAsked;
  summary.pagesAnswered += result.pagesAnswered;
  if (result.Ok()) {
    ++summary.converted;
    return true;
  }
  // A cancel pressed while the last page came is seen here; the download
  // itself keeps the reason it failed for.
  if (result.outcome == FetchOutcome::Cancelled || Cancelled()) summary.cancelled = true;
  log_.WriteLog("DownloadData", 0,
                RaceLabel(meeting, r) + std::string(RaceFileKindName(kind)) + "を取得できませんでした: " +
                    DescribeFetch(result));
  summary.failures.push_back({i, r, kind, std::move(result)});
  return false;
}

FetchResult clsVelmora::Fetch(RaceFileKind kind, KaisaiRecord& meeting, int r) {
  switch (kind) {
    case RaceFileKind::Raceform:
      return session_.FetchRaceform(meeting, r);
    case RaceFileKind::Seiseki:
      return session_.FetchSeiseki(meeting, r);
    case RaceFileKind::Odds:
      break;
  }
  return FetchOdds(meeting, r);
}

// The field size in the meeting record may be only the meeting page's
// placeholder (16 for every race until its race card is read). The
// first-horse pages asked for by that number would include horses the race
// does not have, which the site refuses, and the odds would never convert.
// With the 単勝 page in the mask the record's field size is forgotten, so
// that the downloader converts that page first and asks for the first-horse
// pages of the field it shows. Pages of an older download go first, while
// the old field size still names them.
FetchResult clsVelmora::FetchOdds(KaisaiRecord& meeting, int r) {
  const int s = KaisaiRecord::Slot(r);
  const std::int16_t recorded = meeting.Tou[s];
  if (!clsCommon::GetBit(session_.OddsFlag(), 1)) return session_.FetchOdds(meeting, r);
  session_.DeleteOddsPages(meeting, r);
  meeting.Tou[s] = 0;
  FetchResult result = session_.FetchOdds(meeting, r);
  if (meeting.Tou[s] == 0) meeting.Tou[s] = recorded;
  return result;
}

// --- PAT export -------------------------------------------------------------------

std::optional<ExportResult> clsVelmora::PrepareExporter(clsPAT& pat, int k, std::string_view operation) {
  const Settings& s = state_.settings;
  if ((k == 1 ? s.PAT1 : s.PAT2) != 1) return ExportResult::Failure(ExportOutcome::SwitchedOff, {});
  pat.SetPatFormat(k);
  // A folder that is gone (an unplugged drive) skips the layout rather than
  // writing into the exporter's previous folder; the exporter logs it.
  const std::filesystem::path folder = PathFromUtf8(k == 1 ? s.Output1 : s.Output2);
  if (!pat.SetOutputFolder(folder)) {
    return ExportResult::Failure(ExportOutcome::FolderRefused,
                                 std::string(PatLayoutName(k)) + "の出力フォルダがありません: " + PathToUtf8(folder));
  }
  if (std::string clash; !LayoutFolderFree(k, folder, operation, clash))
    return ExportResult::Failure(ExportOutcome::LayoutClash, std::move(clash));
  pat.SetTreatJraCode(s.Option1);
  pat.SetDataFolder(DataFolder());
  pat.SetShowErrors(!hideDownload_);
  return std::nullopt;
}

ExportResult clsVelmora::OverLayouts(std::string_view operation,
                                     const std::function<ExportResult(clsPAT&)>& run) {
  ExportResult result;
  bool anyOn = false;
  for (int k = 1; k <= 2; ++k) {
    // A store of its own for every run: odds rewritten within the minute of
    // an earlier run are read again, not taken for the ones already loaded.
    auto store = std::make_unique<RaceDataStore>(env_);
    clsPAT pat(env_, *store);
    const std::optional<ExportResult> refused = PrepareExporter(pat, k, operation);
    if (refused && refused->outcome == ExportOutcome::SwitchedOff) continue;
    anyOn = true;
    result.Add(refused ? *refused : run(pat));
  }
  if (!anyOn) return ExportResult::Failure(ExportOutcome::SwitchedOff, "PAT出力がオフになっています");
  return result;
}

bool clsVelmora::PatFoldersApart(std::string_view operation, bool show) {
  const std::string clash = PatFolderClash(state_.settings);
  if (clash.empty()) return true;
  if (passRunning_ && patClashTold_) return false;
  log_.WriteLog(operation, 0, clash);
  if (show && !hideDownload_) env_.ui.ShowMessage(clash, kCaption, MessageIcon::Warning, MessageButtons::Ok);
  // A pass exports after every race: once is enough to say it.
  patClashTold_ = passRunning_;
  return false;
}

bool clsVelmora::LayoutFolderFree(int k, const std::filesystem::path& folder, std::string_view operation,
                                  std::string& clash) {
  clash = PatFolderHoldsOtherLayout(k, folder);
  if (clash.empty()) return true;
  bool& told = layoutClashTold_[static_cast<std::size_t>(k - 1)];
  const bool batch = passRunning_ || allDataRunning_;
  if (batch && told) return false;
  log_.WriteLog(operation, 0, clash);
  if (!hideDownload_) env_.ui.ShowMessage(clash, kCaption, MessageIcon::Warning, MessageButtons::Ok);
  told = batch;
  return false;
}

ExportResult clsVelmora::OutputPatFile(int i, int r) {
  if (i < 0 || i >= kMaxMeetings || !KaisaiRecord::IsRace(r)) return {};
  if (!PatFoldersApart("OutputPatFile", true))
    return ExportResult::Failure(ExportOutcome::LayoutClash, PatFolderClash(state_.settings));
  const KaisaiRecord& meeting = state_.meetings[i];
  return OverLayouts("OutputPatFile", [&](clsPAT& pat) {
    ExportResult race;
    // A damaged race file is not exported, and the run says so.
    if (const RaceFileLoad damaged = LoadRaceData(i, r); damaged.Damaged())
      race.Fail(ExportOutcome::Damaged, DamageText(damaged));
    if (!raceInfo_.Date.IsEmpty()) race.Add(pat.WritePatRaceform(meeting, r));
    if (tanFukuWaku_.TanshoOK) race.Add(pat.WritePatOdds(meeting, r, 0));
    if (!raceResult_.Date.IsEmpty()) race.Add(pat.WritePatSeiseki(meeting, r));
    return race;
  });
}

int clsVelmora::OutputPatAllData() {
  if (!PatFoldersApart("OutputPatAllData", false)) return 0;
  // A layout refused for its folder is told once, not once a race.
  struct Batch {
    clsVelmora& v;
    bool was;
    explicit Batch(clsVelmora& velmora) : v(velmora), was(velmora.allDataRunning_) {
      if (!was) v.layoutClashTold_ = {};
      v.allDataRunning_ = true;
    }
    ~Batch() { v.allDataRunning_ = was; }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  } batch(*this);
  int races = 0;
  for (int i = 0; i < kMaxMeetings; ++i) {
    const KaisaiRecord& meeting = state_.meetings[i];
    if (meeting.Date.IsEmpty()) continue;
    for (int r = 1; r <= std::min(meeting.RaceNo, kMaxRaces); ++r) races += OutputPatFile(i, r).written ? 1 : 0;
  }
  return races;
}

ExportResult clsVelmora::OutputPatKaisaiInfo() {
  if (!PatFoldersApart("OutputPatKaisaiInfo", true))
    return ExportResult::Failure(ExportOutcome::LayoutClash, PatFolderClash(state_.settings));
  return OverLayouts("OutputPatKaisaiInfo",
                     [this](clsPAT& pat) { return pat.WritePatKaisaiInfo(state_.meetings.Entries()); });
}

RaceFileLoad clsVelmora::LoadRaceData(int i, int r) {
  tanFukuWaku_ = TanFukuWakuOdds{};
  tanFukuWaku_.Tansho.fill(kNoOdds);
  for (auto& f : tanFukuWaku_.Fukusho) f.fill(kNoOdds);
  FillNoOdds(tanFukuWaku_.Wakuren);
  FillNoOdds(tanFukuWaku_.Wakutan);
  umaren_ = UmarenOdds{};
  FillNoOdds(umaren_.Umaren);
  wide_ = WideOdds{};
  FillNoOdds(wide_.Lower);
  FillNoOdds(wide_.Upper);
  umatan_ = UmatanOdds{};
  FillNoOdds(umatan_.Umatan);
  raceInfo_ = RaceInfo{};
  raceResult_ = RaceResult{};
  if (i < 0 || i >= kMaxMeetings || !KaisaiRecord::IsRace(r)) return {};

  const KaisaiRecord& meeting = state_.meetings[i];
  const int s = KaisaiRecord::Slot(r);
  auto store = std::make_unique<RaceDataStore>(env_);
  store->SetFolder(DataFolder());
  RaceFileLoad damaged = RaceFileLoad::Of(RaceFileOutcome::Read);
  auto note = [&damaged](const RaceFileLoad& load) {
    if (load.Damaged() && !damaged.Damaged()) damaged = load;
    return load.Ok();
  };
  if (note(store->LoadOdds(meeting, r, 0))) {
    store->GetTanFukuWakuOdds(tanFukuWaku_);
    store->GetUmarenOdds(umaren_);
    store->GetWideOdds(wide_);
    store->GetUmatanOdds(umatan_);
  }
  if (note(store->LoadRaceform(meeting, r))) {
    store->GetRaceInfo(raceInfo_);
    if (raceInfo_.Tou > 0 && raceInfo_.Tou != meeting.Tou[s])
      state_.meetings.SetFieldSize(i, r, static_cast<std::int16_t>(raceInfo_.Tou));
  }
  if (note(store->LoadSeiseki(meeting, r))) {
    store->GetRaceResult(raceResult_);
    if (raceResult_.Tou > 0 && raceResult_.Tou != meeting.Tou[s])
      state_.meetings.SetFieldSize(i, r, static_cast<std::int16_t>(raceResult_.Tou));
  }
  return damaged;
}

// --- Day archive ------------------------------------------------------------------

std::filesystem::path clsVelmora::ArchivePath() const {
  const KaisaiRecord& first = state_.meetings[0];
  if (first.Date.IsEmpty()) return {};
  // The year of the meeting, not of today: a day archived after new year
  // goes with its own year.
  clsArchive archive(env_);
  archive.SetFolder(env_.programFolder.ArchiveFolder(state_.settings) / first.Date.Format("yyyy"));
  archive.SetRaceDate(first.Date);
  return archive.ArchivePath();
}

bool clsVelmora::ArchiveFile() {
  const std::filesystem::path path = ArchivePath();
  if (path.empty()) return false;
  clsCommon(env_).MakeFolders(path.parent_path() / "");
  clsArchive archive(env_);
  archive.SetFolder(path.parent_path());
  archive.SetRaceDate(state_.meetings[0].Date);
  return archive.Archive(DataFolder());
}

}  // namespace velmora
