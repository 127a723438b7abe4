#pragma once
// The program's access to the SPAT4 site: the login session, the saved
// pages and the meeting table of the site. The site is addressed through
// one base address (SiteUrl, "https://<host>/keiba/pc"): GET requests append
// a query to it, POST requests send a form to its path. Pages come back in
// code page 932; every page downloaded is saved byte for byte.
//
// The login state lives in the site's cookies, which the HTTP client keeps
// for the whole process. Nothing here records whether it is logged in.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/AtomicFile.h"
#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/SiteConfig.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"
#include "core/clsLog.h"
#include "racefiles/RaceDataStore.h"
#include "racefiles/clsSpat4Odds.h"
#include "spat4/FetchResult.h"
#include "spat4/clsKaisaiInfo.h"
#include "spat4/clsNet.h"

namespace velmora {

// Why the last Login gave false, for messages of the headless tool.
enum class LoginFailure { None, Unreachable, ServiceStopped, NoAnswer, NoMeeting, Redirected, BadMemberID };

class clsSPAT4 {
 public:
  clsSPAT4(const Environment& env, const SiteConfig& site);

  // Subscriber number (加入者番号); negative values become 0. One above
  // kMaxMemberID (more than the form's eight digits) is kept, and Login
  // refuses it before any request.
  static constexpr std::int32_t kMaxMemberID = 99999999;
  void SetMemberID(std::int32_t id) { memberId_ = id < 0 ? 0 : id; }
  // User ID (利用者ID): the birth date; the date part only.
  void SetMemberBirthday(DateTime birth) { memberBirthday_ = birth.Serial() >= 1.0 ? birth.DatePart() : DateTime(); }
  // The meeting being downloaded, 1 for the first of the day: the race
  // requests name it as the place (PLACEIDR, PLACE).
  void SetKaisaiID(std::int32_t id) { kaisaiId_ = id < 0 ? 0 : id; }
  // The data folder (ProgramFolder::DataFolder); empty means the default.
  void SetFolder(const std::filesystem::path& folder);
  const std::filesystem::path& Folder() const { return folder_; }
  // Folder of the saved meeting page.
  void SetTemporaryFolder(const std::filesystem::path& folder) { kaisai_.SetTemporaryFolder(folder); }
  void SetOddsFlag(std::int32_t flag) { oddsFlag_ = flag; }
  std::int32_t OddsFlag() const { return oddsFlag_; }
  // Keep downloaded pages after conversion (the number 1 only).
  void SetLeftHtml(std::int32_t value) { leftHtml_ = value == 1; }
  void SetHideDownload(bool hide) { hideDownload_ = hide; }

  // Fetches the top page, posts the login form and saves and parses the
  // meeting page it answers with. True when that page holds a meeting.
  bool Login(bool updateKaisaiinfo = false);
  void Logout();
  LoginFailure LastLoginFailure() const { return lastLoginFailure_; }
  // The HTTP client's reason when the last Login got no page (a refused
  // redirect names where it led); empty otherwise.
  const std::string& LastNetworkFailure() const { return lastNetworkFailure_; }

  // True for the site's error page and its service-stopped page (and logs which).
  bool IsErrorPage(std::string_view page);
  // Writes bytes as received; a relative path goes into the data folder.
  // Failures are logged under "SaveFile" and told in `why`; an existing
  // read-only file stays (and is no failure).
  bool SaveFile(const std::filesystem::path& path, std::string_view bytes, bool absolute, WriteError* why = nullptr);

  // Meeting information.
  int AnalyseKaisaiInfo() { return kaisai_.AnalyseKaisaiInfo(); }
  bool LoadKaisaiInfo(DateTime date) { return kaisai_.LoadKaisaiInfo(date); }
  bool SaveKaisaiInfo(std::span<const KaisaiRecord> entries) { return kaisai_.SaveKaisaiInfo(entries); }
  int KaisaiNo() const { return kaisai_.KaisaiNo(); }
  KaisaiRecord GetKaisai(int index) const { return kaisai_.GetKaisai(index); }
  void CheckFileState(std::span<KaisaiRecord> entries) const { kaisai_.CheckFileState(entries); }
  RaceFileTimes FileTimesOf(const KaisaiRecord& meeting) const { return kaisai_.FileTimesOf(meeting); }

  // Race pages (one race per call; the meeting is a copy of an entry of a
  // meeting table, filled in as the pages convert, for the caller to hand
  // back with MeetingTable::TakeRaceFacts). Ok when the pages
  // were fetched, saved and converted; the race's download request is then
  // cleared. Otherwise the result says what went wrong first (a cancel
  // overrides), the request stays for the next pass and no race file is
  // replaced; a refused conversion is logged with the race and the reason.
  // Either way it counts the race pages asked for and answered.
  //
  // Every odds file FetchOdds writes is also kept as the race's next
  // timeline snapshot (racefiles/Timeline.h), whoever asked for the
  // download: the movement view must see every odds the browser showed.
  FetchResult FetchRaceform(KaisaiRecord& meeting, int race);
  FetchResult FetchOdds(KaisaiRecord& meeting, int race);
  FetchResult FetchSeiseki(KaisaiRecord& meeting, int race);

  // Whether bet type t's pages are fetched for the race (OddsFlag and field size).
  bool IsOddsWanted(int t, const KaisaiRecord& meeting, int race) const;
  // The saved page of bet type t (h: first horse of a 三連 page, 0 otherwise).
  std::filesystem::path OddsPagePath(int t, const KaisaiRecord& meeting, int race, int h) const;
  void DeleteOddsPages(const KaisaiRecord& meeting, int race);
  struct OddsRequest {
    std::string body;
    std::string path;
    std::string referer;
  };
  OddsRequest MakeOddsRequest(int t, int h, int race) const;

  // The race data store: the race files read back for exporters and windows.
  RaceDataStore& Store() { return store_; }
  RaceFileLoad LoadRaceform(const KaisaiRecord& meeting, int race) { return store_.LoadRaceform(meeting, race); }
  RaceFileLoad LoadOdds(const KaisaiRecord& meeting, int race, int timeIndex = 0) {
    return store_.LoadOdds(meeting, race, timeIndex);
  }
  RaceFileLoad LoadSeiseki(const KaisaiRecord& meeting, int race) { return store_.LoadSeiseki(meeting, race); }
  DateTime UpdateOdds() const { return store_.UpdateOdds(); }
  DateTime UpdateRaceform() const { return store_.UpdateRaceform(); }
  DateTime UpdateSeiseki() const { return store_.UpdateSeiseki(); }

  // The pause after every page before the next request goes out (it keeps
  // the load on the site low).
  void SetPagePause(std::chrono::milliseconds pause) { pagePause_ = pause; }

  // The login form as it is posted (for tests; it carries personal data).
  std::string LoginForm() const;

  clsNet& Net() { return net_; }
  const SiteConfig& Site() const { return site_; }
  const Environment& Env() const { return env_; }
  clsLog& Log() { return log_; }

 private:
  // One odds page: true when it came and was saved; a failure is noted in
  // `download`, which also counts the page.
  bool FetchOddsPage(int t, int race, const std::filesystem::path& page, int h, FetchResult& download);
  FetchResult FetchRacePage(KaisaiRecord& meeting, int race, std::string_view handler, std::string_view kind,
                            std::string_view suffix);
  // Logs a refused conversion with the race's label and the converter's reason.
  void LogRefusal(const std::string& label, const ConversionResult& refusal);
  // Why a request gave no page (the HTTP client's failure).
  static void NoteNoAnswer(const HttpResult& answer, FetchResult& download);
  static std::string NetworkReason(const HttpResult& failed);
  // Notes (and logs) why an answer is no race page: an HTTP error status
  // (the server's page, not the site's) or the site's error or
  // service-stopped page. Such an answer is neither saved nor converted.
  bool IsRefusedPage(const std::string& bytes, const HttpResult& answer, FetchResult& download);
  // Which of the site's own pages the page is, when it is its error or
  // service-stopped page (logged).
  std::optional<FetchOutcome> SitePageOf(std::string_view page);
  std::string Place() const;
  std::string RaceLabel(const KaisaiRecord& meeting, int race, std::string_view kind) const;
  std::filesystem::path RacePagePath(const KaisaiRecord& meeting, int race, std::string_view suffix) const;
  void PrepareConverter();
  // Progress bridges: nothing is shown or asked with HideDownload.
  void ShowProgressFile(const std::filesystem::path& page);
  bool IsCanceled() const;
  void StepProgress();
  // Waits, letting window events run, until the page pause has passed since
  // the last race page request returned; every request after a page does.
  void Pace();

  const Environment& env_;
  const SiteConfig& site_;
  clsNet net_;
  clsLog log_;
  clsHorseRace horseRace_;
  clsKaisaiInfo kaisai_;
  std::unique_ptr<clsSpat4Odds> converter_;
  RaceDataStore store_;
  std::chrono::milliseconds pagePause_{50};
  std::chrono::steady_clock::time_point lastAnswer_{};  // when the last race page request returned

  std::int32_t memberId_ = 0;
  DateTime memberBirthday_;
  std::int32_t kaisaiId_ = 0;
  std::filesystem::path folder_;
  std::int32_t oddsFlag_ = 255;
  bool leftHtml_ = false;
  bool hideDownload_ = false;
  LoginFailure lastLoginFailure_ = LoginFailure::None;
  std::string lastNetworkFailure_;
};

}  // namespace velmora
