#pragma once
// The download window's picture taken during a real download pass, for the
// screenshot mode: one race's race card and odds (what the odds browser's ↓
// asks for) are downloaded with the window shown, and the picture is taken
// when the name of the page that follows a third of the pass comes up, so
// it shows a page of the day and the bar a third of the way.
//
// Only from a site on this machine (the simulated site of the demo): the
// screenshot mode never logs in to the real site with the program
// folder's account.

#include <QPixmap>
#include <string>
#include <vector>

namespace velmora {

class mMain;
class QtUserInterface;
class SiteConfig;

struct DownloadPassPicture {
  QPixmap picture;                   // null when none was taken
  std::string page;                  // the page named when it was taken
  int count = 0;                     // the pages fetched by then
  int maximum = 0;                   // the pass's total by then
  std::string reason;                // why there is no picture
  std::vector<std::string> clipped;  // texts the window cut then (ui::ClippedTexts)
};

// True when the site's host is this machine (127.x.x.x, ::1, localhost).
bool IsLocalSite(const SiteConfig& site);

// Downloads race `race` of meeting `meeting` of the program's meeting
// table from the site through `ui`'s download window, taking its picture.
DownloadPassPicture TakeDownloadPassPicture(mMain& main, QtUserInterface& ui, const SiteConfig& site, int meeting,
                                            int race);

}  // namespace velmora
