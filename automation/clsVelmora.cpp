#include "automation/clsVelmora.h"

#include <algorithm>
#include <system_error>

#include "automation/PassLoginMessage.h"
#include "automation/clsArchive.h"
#include "core/AtomicFile.h"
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

std::string_view KindLabel(DownloadKind kind) {
  switch (kind) {
    case DownloadKind::Raceform:
      return "出馬表";
    case DownloadKind::Seiseki:
      return "成績";
    case DownloadKind::Odds:
      return "オッズ";
  }
  return "";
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

bool clsVelmora::DownloadData(std::int32_t mask, DownloadSummary* summary) {
  DownloadSummary result;
  if (passRunning_) {
    // Asked from a window event of the running pass (or of another
    // object's): running it inside would interleave two passes' pages.
    log_.WriteLog("DownloadData", 0, kPassRunningText);
    result.refused = true;
    if (summary != nullptr) *summary = std::move(result);
    return false;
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
  if (session_.Login()) {
    result.loggedIn = true;
    passUi_.SetCancelStops(true);
    RunPass(result);
    passUi_.SetCancelStops(false);
    session_.SaveKaisaiInfo(state_.meetings.Entries());
    session_.Logout();
  } else {
    const std::string message = PassLoginMessage(session_.LastLoginFailure(), session_.LastNetworkFailure());
    std::string line = message;
    std::replace(line.begin(), line.end(), '\n', ' ');
    log_.WriteLog("DownloadData", 0, line);
    if (!hideDownload_) env_.ui.ShowMessage(message, kCaption, MessageIcon::Warning, MessageButtons::Ok);
  }
  session_.CheckFileState(state_.meetings.Entries());
  state_.meetings.NotifyUpdated();
  passUi_.EndProgress();
  const bool ran = result.loggedIn;
  if (summary != nullptr) *summary = std::move(result);
  return ran;
}

void clsVelmora::RunPass(DownloadSummary& summary) {
  for (int i = 0; i < MeetingCount(); ++i) {
    KaisaiRecord& meeting = state_.meetings.Edit(i);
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
      if (meeting.DownloadRaceform[s] == 1) RunDownload(DownloadKind::Raceform, i, r, summary);
      if (meeting.DownloadSeiseki[s] == 1) RunDownload(DownloadKind::Seiseki, i, r, summary);
      if (meeting.DownloadOdds[s] == 1) RunDownload(DownloadKind::Odds, i, r, summary);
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
bool clsVelmora::RunDownload(DownloadKind kind, int i, int r, DownloadSummary& summary) {
  KaisaiRecord& meeting = state_.meetings.Edit(i);
  if (summary.cancelled || Cancelled()) {
    summary.cancelled = true;
    FetchResult skipped;
    skipped.Cancel();
    summary.failures.push_back({i, r, kind, std::move(skipped)});
    return false;
  }
  FetchResult result = Fetch(kind, meeting, r);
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
                meeting.Date.Format("yyyy年mm月dd日") + clsHorseRace().GetCourse(meeting.Course) + FormatZeroPad(r, 2) +
                    "R" + std::string(KindLabel(kind)) + "を取得できませんでした: " + DescribeFetch(result));
  summary.failures.push_back({i, r, kind, std::move(result)});
  return false;
}

FetchResult clsVelmora::Fetch(DownloadKind kind, KaisaiRecord& meeting, int r) {
  switch (kind) {
    case DownloadKind::Raceform:
      return session_.FetchRaceform(meeting, r);
    case DownloadKind::Seiseki:
      return session_.FetchSeiseki(meeting, r);
    case DownloadKind::Odds:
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

bool clsVelmora::PrepareExporter(clsPAT& pat, int k, std::string_view operation) {
  const Settings& s = state_.settings;
  if ((k == 1 ? s.PAT1 : s.PAT2) != 1) return false;
  pat.SetPatFormat(k);
  // A folder that is gone (an unplugged drive) skips the layout rather than
  // writing into the exporter's previous folder; the exporter logs it.
  const std::filesystem::path folder = PathFromUtf8(k == 1 ? s.Output1 : s.Output2);
  if (!pat.SetOutputFolder(folder)) return false;
  if (!LayoutFolderFree(k, folder, operation)) return false;
  pat.SetTreatJraCode(s.Option1);
  pat.SetDataFolder(DataFolder());
  pat.SetShowErrors(!hideDownload_);
  return true;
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

bool clsVelmora::LayoutFolderFree(int k, const std::filesystem::path& folder, std::string_view operation) {
  const std::string clash = PatFolderHoldsOtherLayout(k, folder);
  if (clash.empty()) return true;
  bool& told = layoutClashTold_[static_cast<std::size_t>(k - 1)];
  const bool batch = passRunning_ || allDataRunning_;
  if (batch && told) return false;
  log_.WriteLog(operation, 0, clash);
  if (!hideDownload_) env_.ui.ShowMessage(clash, kCaption, MessageIcon::Warning, MessageButtons::Ok);
  told = batch;
  return false;
}

bool clsVelmora::OutputPatFile(int i, int r) {
  if (i < 0 || i >= kMaxMeetings || !KaisaiRecord::IsRace(r)) return false;
  if (!PatFoldersApart("OutputPatFile", true)) return false;
  KaisaiRecord& meeting = state_.meetings.Edit(i);
  bool written = false;
  for (int k = 1; k <= 2; ++k) {
    // A store of its own for every run: odds rewritten within the minute of
    // an earlier run are read again, not taken for the ones already loaded.
    auto store = std::make_unique<RaceDataStore>(env_);
    clsPAT pat(env_, *store);
    if (!PrepareExporter(pat, k, "OutputPatFile")) continue;
    LoadRaceData(i, r);
    if (!raceInfo_.Date.IsEmpty()) written = pat.WritePatRaceform(meeting, r) || written;
    if (tanFukuWaku_.TanshoOK) written = pat.WritePatOdds(meeting, r, 0) || written;
    if (!raceResult_.Date.IsEmpty()) written = pat.WritePatSeiseki(meeting, r) || written;
  }
  return written;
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
    for (int r = 1; r <= std::min(meeting.RaceNo, kMaxRaces); ++r) races += OutputPatFile(i, r) ? 1 : 0;
  }
  return races;
}

bool clsVelmora::OutputPatKaisaiInfo() {
  if (!PatFoldersApart("OutputPatKaisaiInfo", true)) return false;
  bool written = false;
  for (int k = 1; k <= 2; ++k) {
    auto store = std::make_unique<RaceDataStore>(env_);
    clsPAT pat(env_, *store);
    if (PrepareExporter(pat, k, "OutputPatKaisaiInfo"))
      written = pat.WritePatKaisaiInfo(state_.meetings.Entries()) || written;
  }
  return written;
}

void clsVelmora::LoadRaceData(int i, int r) {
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
  if (i < 0 || i >= kMaxMeetings || !KaisaiRecord::IsRace(r)) return;

  KaisaiRecord& meeting = state_.meetings.Edit(i);
  const int s = KaisaiRecord::Slot(r);
  auto store = std::make_unique<RaceDataStore>(env_);
  store->SetFolder(DataFolder());
  if (store->LoadOdds(meeting, r, 0)) {
    store->GetTanFukuWakuOdds(tanFukuWaku_);
    store->GetUmarenOdds(umaren_);
    store->GetWideOdds(wide_);
    store->GetUmatanOdds(umatan_);
  }
  if (store->LoadRaceform(meeting, r)) {
    store->GetRaceInfo(raceInfo_);
    if (raceInfo_.Tou > 0 && raceInfo_.Tou != meeting.Tou[s]) meeting.Tou[s] = static_cast<std::int16_t>(raceInfo_.Tou);
  }
  if (store->LoadSeiseki(meeting, r)) {
    store->GetRaceResult(raceResult_);
    if (raceResult_.Tou > 0 && raceResult_.Tou != meeting.Tou[s])
      meeting.Tou[s] = static_cast<std::int16_t>(raceResult_.Tou);
  }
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
