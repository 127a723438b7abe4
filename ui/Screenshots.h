#pragma once
// Pictures of the windows for review: the main window with each of its
// menus open, the odds browser with each group of bet types, the settings
// dialog, the version box, the download selection window (closed and with
// its side panel), the calendar and the download window during a real
// download pass of the shown race, saved as PNG files in a folder (the
// hidden --screenshot option). Each window is saved again at the large
// font setting (大きいフォント(11pt)), as "<name>-11pt.png".

#include <QString>

namespace velmora {

class frmMain;
class mMain;
class QtUserInterface;
class SiteConfig;

// True when every picture was written.
bool SaveScreenshots(frmMain& window, mMain& main, QtUserInterface& ui, const SiteConfig& site, const QString& folder);

}  // namespace velmora
