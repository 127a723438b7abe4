#pragma once
// Pictures of the windows for review: the main window with each of its
// menus open, the settings dialog, the version box and the download window,
// saved as PNG files in a folder (the hidden --screenshot option); also the
// download selection window (closed and with its side panel) and the calendar.

#include <QString>

namespace velmora {

class frmMain;
class mMain;
class QtUserInterface;

// True when every picture was written.
bool SaveScreenshots(frmMain& window, mMain& main, QtUserInterface& ui, const QString& folder);

}  // namespace velmora
