/*
 * Takes a picture of the download progress window in the middle of a real one-race pass against a
 * site on this machine. `TakeDownloadPassPicture` checks the site and the meeting and race, saves
 * the meeting table's requests and replaces them with this race's race card and odds. It then runs
 * `clsVelmora`'s download through `PictureUserInterface` and puts the saved requests back. The
 * wrapper forwards every call to the real interface while counting steps, and it grabs the window
 * on the first page label that arrives once a third of the pages are done.
 */
#include "ui/DownloadPassPicture.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>

#include "automation/clsVelmora.h"
#include "core/SiteConfig.h"
#include "program/mMain.h"
#include "ui/QtUserInterface.h"
#include "ui/TextFit.h"
#include "ui/progress/frmProgress.h"

namespace velmora {
namespace {

// Passes everything on to the window program's user interface and takes
// the download window's picture once, at the first page name that comes
// when a third of the pass's pages are in.
class PictureUserInterface final : public UserInterface {
 public:
  PictureUserInterface(QtUserInterface& ui, DownloadPassPicture& shot) : ui_(ui), shot_(shot) {}

  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override {
    return ui_.ShowMessage(text, caption, icon, buttons);
  }
  void ProcessEvents() override { ui_.ProcessEvents(); }
  void BeginProgress(int maximum) override {
    ui_.BeginProgress(maximum);
    // A new pass resets the step count; `SetProgressMaximum` changes only the total.
    maximum_ = maximum;
    count_ = 0;
  }
  void SetProgressMaximum(int maximum) override {
    ui_.SetProgressMaximum(maximum);
    maximum_ = maximum;
  }
  void SetProgressLabel(std::string_view label) override {
    ui_.SetProgressLabel(label);
    // The check runs on the label rather than the step, so the picture shows the label of the page
    // that follows. It fires once, after at least one step, when 3×count ≥ maximum. For example,
    // with a maximum of 10, count 3 gives 9 < 10 and count 4 gives 12 ≥ 10.
    if (shot_.picture.isNull() && count_ > 0 && 3 * count_ >= maximum_) Take(label);
  }
  void StepProgress() override {
    ui_.StepProgress();
    ++count_;
  }
  void AddReceivedBytes(std::uint64_t bytes) override { ui_.AddReceivedBytes(bytes); }
  bool IsCancelled() const override { return ui_.IsCancelled(); }
  void EndProgress() override { ui_.EndProgress(); }
  void SetLoginProgressMax(int maximum) override { ui_.SetLoginProgressMax(maximum); }
  void StepLoginProgress() override { ui_.StepLoginProgress(); }

 private:
  void Take(std::string_view label) {
    frmProgress* window = ui_.ProgressWindow();
    // Without a window the picture stays null, and the caller fills in a reason afterwards.
    if (window == nullptr) return;
    // Lets the window repaint the new label and bar before it is grabbed.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    shot_.picture = window->grab();
    shot_.clipped = ui::ClippedTexts(*window);
    shot_.page = std::string(label);
    shot_.count = count_;
    shot_.maximum = maximum_;
  }

  QtUserInterface& ui_;
  DownloadPassPicture& shot_;
  int maximum_ = 0;
  int count_ = 0;
};

}  // namespace

bool IsLocalSite(const SiteConfig& site) {
  const std::string host = site.SiteHost();
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  // An IPv4 address of the loopback network (127.0.0.0/8), not a name that begins so.
  return host.rfind("127.", 0) == 0 && std::count(host.begin(), host.end(), '.') == 3 &&
         host.find_first_not_of("0123456789.") == std::string::npos;
}

DownloadPassPicture TakeDownloadPassPicture(mMain& main, QtUserInterface& ui, const SiteConfig& site, int meeting,
                                            int race) {
  DownloadPassPicture shot;
  if (!IsLocalSite(site)) {
    shot.reason = "the site " + site.SiteUrl() + " is not on this machine: no download for a picture";
    return shot;
  }
  if (meeting < 0 || meeting >= main.Meetings().Count() || !KaisaiRecord::IsRace(race)) {
    shot.reason = "no meeting stored to download";
    return shot;
  }
  // The requests of this pass only; the table's own are given back after it.
  MeetingTable& table = main.Meetings();
  // Saves every meeting's requests so that only this race's pages are downloaded.
  std::array<DownloadRequests, kMaxMeetings> kept{};
  for (int i = 0; i < kMaxMeetings; ++i) kept[static_cast<std::size_t>(i)] = table[i];
  table.ClearRequests();
  table.Request(meeting, race, RaceFileKind::Raceform);
  table.Request(meeting, race, RaceFileKind::Odds);

  PictureUserInterface pictureUi(ui, shot);
  const Environment& env = main.Env();
  // The same environment, but every user-interface call goes through the picture wrapper.
  Environment passEnv{env.programFolder, env.clock, pictureUi, env.logClock};
  clsVelmora velmora(passEnv, site, ProgramState{main.Settings, table});
  const DownloadSummary summary = velmora.DownloadData(255);
  const bool ran = summary.Ran();
  // The saved requests are restored whether or not the pass ran.
  for (int i = 0; i < kMaxMeetings; ++i) table.SetRequests(i, kept[static_cast<std::size_t>(i)]);
  if (!ran)
    shot.reason = summary.refused ? "another download is running" : "the login to " + site.SiteUrl() + " failed";
  // The pass ran but ended before the picture condition was ever met.
  if (shot.picture.isNull() && shot.reason.empty()) shot.reason = "the pass ended before a third of its pages";
  return shot;
}

}  // namespace velmora
