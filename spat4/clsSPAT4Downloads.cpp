// Race page downloads of clsSPAT4: race cards, odds of every selected bet
// type and results, one race per call, saved in the day folder and handed
// to the converter.
#include <algorithm>
#include <thread>

#include "core/AtomicFile.h"
#include "core/MeetingLabels.h"
#include "core/RacePaths.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "spat4/OddsPages.h"
#include "spat4/clsSPAT4.h"

namespace velmora {
namespace {

// Logged under "SPAT4" whenever an odds request gets no answer, both for the odds menu request and
// for each odds page request.
constexpr std::string_view kNoAnswer = "サーバーの応答がありません(オッズダウンロード)";

// The race (or first-horse) number in the two-digit form that the queries and page names use.
std::string Race2(int race) { return FormatZeroPad(race, 2); }

}  // namespace

// The meeting's place on the site: the downloader names the meeting it
// fetches (KaisaiID, 1 for the first meeting of the day), so that on a day
// of two or three meetings each one's pages are its own.
std::string clsSPAT4::Place() const { return std::to_string(kaisaiId_ > 0 ? kaisaiId_ : 1); }

// The meeting's race label with the page kind appended. It heads the download-complete and refusal
// log lines.
std::string clsSPAT4::RaceLabel(const KaisaiRecord& meeting, int race, std::string_view kind) const {
  return velmora::RaceLabel(meeting, race) + std::string(kind);
}

// Every race page lives under the data folder, placed by meeting date, course and race, with a
// suffix naming the page. FetchRaceform shows the same path that FetchRacePage saves to.
std::filesystem::path clsSPAT4::RacePagePath(const KaisaiRecord& meeting, int race, std::string_view suffix) const {
  return RaceFilePath(folder_, meeting.Date, meeting.Course, race, suffix);
}

// Runs before every conversion, so the converter always sees the current folder and the current
// keep-HTML setting. Timeline odds stay on, so every odds file it writes also becomes a timeline
// snapshot.
void clsSPAT4::PrepareConverter() {
  converter_->SetLeftHtml(leftHtml_);
  converter_->SetTimelineOdds(true);
  converter_->SetFolder(folder_);
}

void clsSPAT4::ShowProgressFile(const std::filesystem::path& page) {
  if (!hideDownload_) env_.ui.SetProgressLabel(PathToUtf8(page.filename()));
}

// A stop request cancels even with HideDownload. The window's cancel counts only while progress is
// shown.
bool clsSPAT4::IsCanceled() const { return env_.ui.IsStopRequested() || (!hideDownload_ && env_.ui.IsCancelled()); }

void clsSPAT4::StepProgress() {
  if (!hideDownload_) env_.ui.StepProgress();
}

// The pause keeps the load on the site low: no request goes out until the
// pause has passed since the last page came. Counted from the answer, the
// saving and converting of a page take their part of it instead of adding
// to it.
void clsSPAT4::Pace() {
  using clock = std::chrono::steady_clock;
  // Example: with a 50 ms pause and the last answer 20 ms ago, it waits about 30 ms. While
  // lastAnswer_ still holds its default, the target lies in the past and only one ProcessEvents
  // runs.
  const auto until = lastAnswer_ + pagePause_;
  env_.ui.ProcessEvents();
  while (clock::now() < until && !env_.ui.IsStopRequested()) {
    // Sleeps at most 10 ms per turn, so events and a stop request are seen soon. Near the end it
    // sleeps only what is left, so the wait does not run past the target.
    std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(
        std::chrono::milliseconds(10), std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now())));
    env_.ui.ProcessEvents();
  }
}

// The HTTP client's failure code is read by range. A code of 400 and up is an HTTP status: 503
// becomes HttpStatus with 503. A code from 100 to 399 is an answer without a body. Below 100, the
// client's own reasons are checked in turn, and a stop becomes a cancel rather than a failure.
void clsSPAT4::NoteNoAnswer(const HttpResult& answer, FetchResult& download) {
  const long failure = answer.failure;
  if (failure >= 400) {
    download.Fail(FetchOutcome::HttpStatus, failure);
  } else if (failure >= 100) {
    download.Fail(FetchOutcome::NoPage);  // an answer without a body
  } else if (answer.RedirectRefused()) {
    download.Fail(FetchOutcome::Redirected, 0, answer.refusedRedirect);
  } else if (answer.CutShort()) {
    download.Fail(FetchOutcome::CutShort);
  } else if (answer.Stopped()) {
    download.Cancel();
  } else {
    download.Fail(FetchOutcome::NetworkFailure, 0, answer.reason);
  }
}

// The status is tested first, so a 4xx/5xx answer is logged with its number and never decoded.
// Otherwise the body, decoded from code page 932, is compared with the site's error and
// service-stopped pages.
bool clsSPAT4::IsRefusedPage(const std::string& bytes, const HttpResult& answer, FetchResult& download) {
  if (const long status = answer.status; status >= 400) {
    log_.WriteLog("SPAT4", 0, "サーバーがエラーを返しました(HTTP " + std::to_string(status) + ")");
    download.Fail(FetchOutcome::HttpStatus, status);
    return true;
  }
  if (const std::optional<FetchOutcome> sitePage = SitePageOf(text::DecodeCp932(bytes))) {
    download.Fail(*sitePage);
    return true;
  }
  return false;
}

// Shared by race cards and results, in this order: pace, request, note the answer time, reject
// error pages, save, convert, clear the request. Every failure returns before the clearing, so the
// race stays requested for the next pass.
FetchResult clsSPAT4::FetchRacePage(KaisaiRecord& meeting, int race, std::string_view handler, std::string_view kind,
                                    std::string_view suffix) {
  FetchResult result;
  // An out-of-range race is refused before any request and counts no page.
  if (!KaisaiRecord::IsRace(race)) {
    result.Refuse(
        ConversionResult::Refused(ConversionRefusal::NoPage, "レース番号が範囲外です(" + std::to_string(race) + ")"));
    return result;
  }
  const std::filesystem::path page = RacePagePath(meeting, race, suffix);
  std::string bytes;
  Pace();
  // Counted before the request, so a page that fails still counts as asked.
  ++result.pagesAsked;
  const HttpResult answer = net_.GetHttp(
      site_.SiteUrl() + "?HANDLERR=" + std::string(handler) + "&PLACEIDR=" + Place() + "&RACER=" + Race2(race), bytes);
  // The next request's pause runs from here, whether or not this request succeeded.
  lastAnswer_ = std::chrono::steady_clock::now();
  if (!answer.Ok()) {
    NoteNoAnswer(answer, result);
    return result;
  }
  // An error page also counts as answered, is logged as downloaded and steps progress, because the
  // refusal check comes after.
  ++result.pagesAnswered;
  const std::string label = RaceLabel(meeting, race, kind);
  log_.WriteLog("SPAT", 0, label + "のダウンロードが完了しました");
  StepProgress();
  // The site's error page is no race page: it is neither saved nor converted.
  if (IsRefusedPage(bytes, answer, result)) return result;
  // An unsaved page must not leave an older one of the race to be converted.
  if (WriteError unsaved; !SaveFile(page, bytes, true, &unsaved)) {
    // Returning before conversion keeps the converter from reading an older saved page of the
    // race.
    result.Refuse(ConversionResult::WriteFailed(unsaved.DiskFull(), unsaved.text));
    return result;
  }
  env_.ui.ProcessEvents();
  PrepareConverter();
  // Only the kind "出馬表" goes to AnalyseRaceform; any other kind converts as results.
  ConversionResult converted =
      kind == "出馬表" ? converter_->AnalyseRaceform(meeting, race) : converter_->AnalyseSeiseki(meeting, race);
  if (!converted.Ok()) {
    LogRefusal(label, converted);
    result.Refuse(std::move(converted));
    return result;
  }
  (kind == "出馬表" ? meeting.DownloadRaceform : meeting.DownloadSeiseki)[KaisaiRecord::Slot(race)] = 0;
  return result;
}

void clsSPAT4::LogRefusal(const std::string& label, const ConversionResult& refusal) {
  log_.WriteLog("SPAT", 0,
                label + "のHTML解析処理に失敗しました" + (refusal.detail.empty() ? "" : "(" + refusal.detail + ")"));
}

FetchResult clsSPAT4::FetchRaceform(KaisaiRecord& meeting, int race) {
  ShowProgressFile(RacePagePath(meeting, race, "出馬表.htm"));
  // A cancel seen before the race card request returns at once, with nothing asked or counted.
  if (IsCanceled()) {
    FetchResult cancelled;
    cancelled.Cancel();
    return cancelled;
  }
  return FetchRacePage(meeting, race, "WP103S", "出馬表", "出馬表.htm");
}

FetchResult clsSPAT4::FetchSeiseki(KaisaiRecord& meeting, int race) {
  ShowProgressFile(RacePagePath(meeting, race, "成績.htm"));
  return FetchRacePage(meeting, race, "WP105S", "成績", "成績.htm");
}

bool clsSPAT4::IsOddsWanted(int t, const KaisaiRecord& meeting, int race) const {
  // Nothing is wanted for an out-of-range race. Otherwise OddsFlag and the race's field size (Tou)
  // decide.
  return KaisaiRecord::IsRace(race) && IsOddsPageWanted(t, oddsFlag_, meeting.Tou[KaisaiRecord::Slot(race)]);
}

std::filesystem::path clsSPAT4::OddsPagePath(int t, const KaisaiRecord& meeting, int race, int h) const {
  std::string suffix = horseRace_.GetBetTypeName(static_cast<BetType>(t));
  // A 三連 page for first horse h gets the two-digit h after the bet type name, so every first horse
  // has its own file.
  if (h > 0) suffix += Race2(h);
  return RacePagePath(meeting, race, suffix + ".htm");
}

void clsSPAT4::DeleteOddsPages(const KaisaiRecord& meeting, int race) {
  if (!KaisaiRecord::IsRace(race)) return;
  std::error_code ec;
  // Missing files are fine: errors go into ec and are ignored. Types 8 and 9 have one page per
  // first horse, up to the field size clamped as in FetchOdds.
  for (int t = 1; t <= 7; ++t) std::filesystem::remove(OddsPagePath(t, meeting, race, 0), ec);
  const int tou = std::clamp<int>(meeting.Tou[KaisaiRecord::Slot(race)], 0, kMaxFirstHorsePages);
  for (int t = 8; t <= 9; ++t) {
    for (int h = 1; h <= tou; ++h) std::filesystem::remove(OddsPagePath(t, meeting, race, h), ec);
  }
}

clsSPAT4::OddsRequest clsSPAT4::MakeOddsRequest(int t, int h, int race) const {
  const std::string rr = Race2(race);
  const std::string ts = std::to_string(t);
  OddsRequest r;
  // h of 0 or 1 is a bet type's first page: the full handler form is posted to the site path with
  // no referer. From h 2 on, the body selects horse h, naming the previous horse's link fields.
  // The odds page query serves both as referer and as the path suffix. Example: h=3 gives
  // "UMANUM=3&sanrenLink2-1=3&sanrenLink2-2=".
  if (h <= 1) {
    r.body = "HANDLERR=WP110S&PLACEIDR=" + Place() + "&RACER=" + rr + "&KINDINFOR=" + ts + "&PLACE=" + Place() +
             "&RACE=" + rr + "&SHIKILINK=" + ts;
    r.path = site_.SitePath();
  } else {
    const std::string hs = std::to_string(h);
    const std::string prev = std::to_string(h - 1);
    r.body = "UMANUM=" + hs + "&sanrenLink" + prev + "-1=" + hs + "&sanrenLink" + prev + "-2=";
    r.referer = "?HANDLERR=WP110S&PLACEIDR=" + Place() + "&RACER=" + rr + "&KINDINFOR=" + ts;
    r.path = site_.SitePath() + r.referer;
  }
  return r;
}

// True only when the page was saved. An error page counts as answered but stays unsaved. The
// referer is reset at the end, so requests that follow do not carry it.
bool clsSPAT4::FetchOddsPage(int t, int race, const std::filesystem::path& page, int h, FetchResult& download) {
  ShowProgressFile(page);
  const OddsRequest request = MakeOddsRequest(t, h, race);
  net_.SetReferer(request.referer);
  net_.SetUseSSL(true);
  Pace();
  env_.ui.ProcessEvents();
  std::string bytes;
  ++download.pagesAsked;
  const HttpResult answer = net_.PostHttp(site_.SiteAuthority(), bytes, request.path, request.body);
  lastAnswer_ = std::chrono::steady_clock::now();
  env_.ui.ProcessEvents();
  bool saved = false;
  if (!answer.Ok()) {
    log_.WriteLog("SPAT4", 0, kNoAnswer);
    NoteNoAnswer(answer, download);
  } else {
    ++download.pagesAnswered;
    if (!IsRefusedPage(bytes, answer, download)) {
      WriteError unsaved;
      saved = SaveFile(page, bytes, true, &unsaved);
      // A failed save refuses the race's conversion, as it does for race cards.
      if (!saved) download.Refuse(ConversionResult::WriteFailed(unsaved.DiskFull(), unsaved.text));
    }
    StepProgress();
  }
  net_.SetReferer("");
  return saved;
}

// Asks for the race's odds menu first, which is not counted as a page. Then it fetches each wanted
// bet type's pages, and converts all of them at once only when every page arrived.
FetchResult clsSPAT4::FetchOdds(KaisaiRecord& meeting, int race) {
  FetchResult result;
  if (!KaisaiRecord::IsRace(race)) {
    result.Refuse(
        ConversionResult::Refused(ConversionRefusal::NoPage, "レース番号が範囲外です(" + std::to_string(race) + ")"));
    return result;
  }
  const int slot = KaisaiRecord::Slot(race);
  std::string bytes;
  Pace();
  const HttpResult menu =
      net_.GetHttp(site_.SiteUrl() + "?HANDLERR=WP109S&PLACEIDR=" + Place() + "&RACER=" + Race2(race), bytes);
  if (!menu.Ok()) {
    log_.WriteLog("SPAT4", 0, kNoAnswer);
    NoteNoAnswer(menu, result);
    return result;
  }
  if (IsRefusedPage(bytes, menu, result)) return result;

  // n is the field size known so far. While it is 0, each saved single-type page is converted
  // early, only to learn the field size that the 三連 page loop needs.
  int n = meeting.Tou[slot];
  // Removes the old pages first, so a page that does not arrive this pass cannot be converted from
  // an earlier pass.
  DeleteOddsPages(meeting, race);
  // A page that did not arrive keeps the old odds file: converting the rest
  // would replace it with a table that lacks that page's odds.
  for (int t = 1; t <= 9; ++t) {
    if (IsOddsWanted(t, meeting, race)) {
      if (t <= 7) {
        if (FetchOddsPage(t, race, OddsPagePath(t, meeting, race, 0), 0, result) && n == 0) {
          PrepareConverter();
          // When that conversion fails, n stays 0 and the next saved page tries again.
          if (converter_->AnalyseOdds(meeting, race, t).Ok()) n = meeting.Tou[slot];
        }
        env_.ui.ProcessEvents();
      } else if (n > 0) {
        // Clamped the same way as in DeleteOddsPages, so the fetched paths match the deleted ones.
        const int horses = std::clamp<int>(meeting.Tou[slot], 0, kMaxFirstHorsePages);
        for (int h = 1; h <= horses; ++h) {
          FetchOddsPage(t, race, OddsPagePath(t, meeting, race, h), h, result);
          env_.ui.ProcessEvents();
          if (IsCanceled()) break;
        }
      }
    }
    if (IsCanceled()) break;
  }
  // A cancel overrides any failure noted along the way.
  if (IsCanceled()) {
    result.Cancel();
    return result;
  }
  const std::string label = RaceLabel(meeting, race, "オッズ");
  if (!result.Ok()) {
    log_.WriteLog("SPAT", 0, label + "のページが揃わないため変換しません");
    return result;
  }
  PrepareConverter();
  // Type 0 converts every saved page of the race into its odds file.
  ConversionResult converted = converter_->AnalyseOdds(meeting, race, 0);
  if (converted.Ok()) {
    // The odds request is cleared only after a successful conversion.
    meeting.DownloadOdds[slot] = 0;
    return result;
  }
  LogRefusal(label, converted);
  result.Refuse(std::move(converted));
  return result;
}

}  // namespace velmora
