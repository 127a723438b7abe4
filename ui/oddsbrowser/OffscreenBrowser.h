#pragma once
// The odds browser driven without a screen, for measurements: the Qt
// application (offscreen), the window and the paint counting live behind
// this header, which names no Qt type, so a benchmark needs no Qt of its own.

#include <memory>

#include "program/mMain.h"
#include "ui/oddsbrowser/MovementProvider.h"

namespace velmora {

class OffscreenBrowser {
 public:
  // Makes the application on first use (offscreen unless a platform is set).
  static void StartApplication();

  explicit OffscreenBrowser(mMain& main);
  ~OffscreenBrowser();
  OffscreenBrowser(const OffscreenBrowser&) = delete;
  OffscreenBrowser& operator=(const OffscreenBrowser&) = delete;

  // Opens the window on the race with every bet type switched on.
  void Open(int meeting, int race);
  // A race change, then one paint of the window (and of the movement view
  // when it is open).
  void SelectRace(int race);
  // The race shown.
  int ShownRace() const;
  // The movement view's data, and the view opened or closed.
  void SetMovementProvider(MovementProvider provider);
  void ShowMovementView(bool open);
  // The 買い目 window opened on a 3連単 formation with a budget (marks: ◎ on
  // the first row, ▲ on `seconds` rows, × on `thirds` rows after them), or
  // closed; the ticket count it shows.
  void ShowTicketsView(bool open, int seconds = 0, int thirds = 0);
  int TicketCount() const;
  // The 5-second check, then one paint; false when nothing was reloaded.
  bool CheckForNewFiles();
  // Paints of the odds matrix since the window opened.
  int MatrixPaints() const;

 private:
  struct Window;
  std::unique_ptr<Window> window_;
};

}  // namespace velmora
