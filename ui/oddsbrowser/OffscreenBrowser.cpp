/*
 * Runs one odds browser window without a screen. StartApplication creates a QApplication on the
 * offscreen platform only if none exists. Window holds a frmView whose actions all return default
 * results, plus a counter of paint events on the matrix's viewport. Each call forwards to the
 * view, then repaints or processes events so its work is done on return. The counter is installed
 * only in Open, so MatrixPaints counts only paints after Open.
 */
#include "ui/oddsbrowser/OffscreenBrowser.h"

#include <QApplication>
#include <QEvent>

#include "ui/UiStyle.h"
#include "ui/oddsbrowser/MovementView.h"
#include "ui/oddsbrowser/TicketsView.h"
#include "ui/oddsbrowser/frmView.h"

namespace velmora {
namespace {

struct NoActions : OddsBrowserActions {
  ExportResult OutputPatRace(int, int) override { return {}; }
  DownloadSummary DownloadRace(int, int) override { return {}; }
  ExportResult SaveCsv(int, int, const std::filesystem::path&) override { return {}; }
};

// Counts paint events and returns false, so every paint still goes through.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

// The actions and counter are declared before the view, so they are built before it and destroyed
// after it. Delete-on-close is off because the view is a member.
struct OffscreenBrowser::Window {
  NoActions actions;
  PaintCounter counter;
  frmView view;
  explicit Window(mMain& main) : view(main, actions) { view.setAttribute(Qt::WA_DeleteOnClose, false); }
  void Repaint() {
    view.repaint();
    // The movement view repaints as a window does: its chart lays itself out
    // and asks for its paint in posted events.
    if (view.MovementViewOpen()) QCoreApplication::sendPostedEvents();
    if (view.TicketsWindow() != nullptr && view.TicketsWindow()->isVisible()) view.TicketsWindow()->repaint();
  }
};

void OffscreenBrowser::StartApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // A platform already chosen in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // These are static because QApplication refers to argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "velmora";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the process
  ui::InstallApplicationFont();
}

OffscreenBrowser::OffscreenBrowser(mMain& main) {
  StartApplication();
  window_ = std::make_unique<Window>(main);
}

OffscreenBrowser::~OffscreenBrowser() = default;

void OffscreenBrowser::Open(int meeting, int race) {
  frmView& view = window_->view;
  view.ShowRaceOf(meeting, race);
  // Flips each bet type's switch once from the window's initial state.
  for (int t = 0; t < windowlogic::kMatrixBetTypes; ++t) view.ToggleBetType(t);
  view.MatrixView().viewport()->installEventFilter(&window_->counter);
  view.show();
  QCoreApplication::processEvents();
  // Paints from the first showing are processed above, then discarded from the count.
  window_->counter.paints = 0;
}

void OffscreenBrowser::SelectRace(int race) {
  window_->view.SelectRace(race);
  window_->Repaint();
}

int OffscreenBrowser::ShownRace() const { return window_->view.State().raceNo; }

void OffscreenBrowser::SetMovementProvider(MovementProvider provider) {
  window_->view.SetMovementProvider(std::move(provider));
}

void OffscreenBrowser::ShowMovementView(bool open) {
  window_->view.ShowMovementView(open);
  QCoreApplication::processEvents();
}

bool OffscreenBrowser::CheckForNewFiles() {
  const bool reloaded = window_->view.CheckForNewFiles();
  window_->Repaint();
  return reloaded;
}

void OffscreenBrowser::ShowTicketsView(bool open, int seconds, int thirds) {
  frmView& view = window_->view;
  view.ShowTicketsView(open);
  if (open) {
    // For example, with seconds 2 and thirds 3: row 1 is clicked in column 0, rows 2 and 3 in
    // column 1, and rows 4 to 6 in column 2. Then a 三連単 formation with a budget of 10000 is set.
    view.ClickHorseGrid(1, 0);
    for (int row = 2; row < 2 + seconds; ++row) view.ClickHorseGrid(row, 1);
    for (int row = 2 + seconds; row < 2 + seconds + thirds; ++row) view.ClickHorseGrid(row, 2);
    view.TicketsWindow()->SetBetType(BetType::Sanrentan);
    view.TicketsWindow()->SetKind(windowlogic::TicketKind::Formation);
    view.TicketsWindow()->SetBudget(10000);
  }
  QCoreApplication::processEvents();
}

int OffscreenBrowser::TicketCount() const {
  const ui::TicketsView* tickets = window_->view.TicketsWindow();
  // Returns 0 while the tickets window does not exist.
  return tickets == nullptr ? 0 : static_cast<int>(tickets->Tickets().Tickets.size());
}

int OffscreenBrowser::MatrixPaints() const { return window_->counter.paints; }

}  // namespace velmora
