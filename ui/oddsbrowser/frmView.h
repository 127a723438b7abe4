#pragma once
// The odds browser: one race of one stored meeting at a time. Above, the
// race header and the horse grid with the two side panels (pair summary,
// payouts); below, the bet-type buttons and the odds matrix. Everything it
// shows is computed by the window logic (windowlogic/oddsbrowser); this
// class holds the widgets, the two timers and the user's events.
//
// It reads the race files through a race data store of its own, never
// through the site; only its download button fetches anything. A download
// by any window (or the unattended mode) that gives the shown race newer
// files reloads it at once, and the 5-second timer catches what came
// otherwise, from another process too (the race's files on disk are
// compared at every tick); marks, bet types, the axis horse and the odds
// mode survive.
//
// The movement view (オッズ推移, F6) opens beside it and follows the shown
// race: at every load and reload it asks the movement provider for the
// race's odds movement, and while it is open the horse grid colours the
// win odds of a horse that fell sharply.

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/MeetingTable.h"
#include "program/mMain.h"
#include "racefiles/RaceDataStore.h"
#include "ui/oddsbrowser/MovementProvider.h"
#include "ui/oddsbrowser/PastRacesProvider.h"
#include "ui/oddsbrowser/OddsBrowserActions.h"
#include "ui/oddsbrowser/OddsGridView.h"
#include "windowlogic/oddsbrowser/BrowserKeys.h"
#include "windowlogic/oddsbrowser/GridCursor.h"
#include "windowlogic/oddsbrowser/HorseGrid.h"
#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/oddsbrowser/OddsMatrix.h"
#include "windowlogic/oddsbrowser/PaymentsGrid.h"
#include "windowlogic/oddsbrowser/RaceData.h"
#include "windowlogic/oddsbrowser/RaceLoader.h"

class QComboBox;
class QMenu;
class QPushButton;
class QToolButton;

namespace velmora {

namespace ui {
class MovementView;
class TicketsView;
class PastRacesView;
}

class frmView : public QWidget {
  Q_OBJECT

 public:
  frmView(mMain& main, OddsBrowserActions& actions, QWidget* parent = nullptr);
  ~frmView() override;

  // Shows meeting `kaisai` (0..2 with a date, otherwise 0) and race `race`
  // (1..its races, otherwise 1), loading them when they differ from what is
  // shown or nothing is; the window opens at its saved place.
  void ShowRaceOf(int kaisai, int race);

  // The 5-second check: reloads when the meeting table has newer files of
  // the shown race, or its files on disk changed (written by any process).
  // True when it reloaded.
  bool CheckForNewFiles();

  // The CSV file chooser (tests answer it without a dialog): given the
  // proposed path, the chosen one, or empty for a cancel.
  using SaveDialog = std::function<QString(QWidget*, const QString& proposed)>;
  void SetSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }

  // Where the movement view gets a race's movement. By default the window
  // reads the day's odds snapshots in the program folder (through a
  // MovementLoader that keeps what it read for the window's life); an empty
  // provider makes the view say that there is none. Asked again at once
  // when the view is open.
  void SetMovementProvider(MovementProvider provider);
  // Opens or closes the movement view (the オッズ推移 button, F6).
  void ShowMovementView(bool open);
  bool MovementViewOpen() const { return movementOpen_; }
  // The view once it was opened, otherwise null.
  ui::MovementView* MovementWindow() { return movementView_; }
  // Opens or closes the 買い目 window (F7), which follows the marks, the
  // bet-type buttons and the shown race.
  void ShowTicketsView(bool open);
  ui::TicketsView* TicketsWindow() { return ticketsView_; }
  // Where the 過去の成績 window reads a horse's earlier races. By default
  // the odds history the settings name (history.sqlite3 in the program
  // folder), opened read-only at each asking.
  void SetPastRacesProvider(PastRacesProvider provider) { pastRacesProvider_ = std::move(provider); }
  // Opens the 過去の成績 window for the horse on horse-grid row `row` (1..);
  // the horse grid's menu and the Menu key call it for the highlighted row.
  void ShowPastRaces(int row);
  ui::PastRacesView* PastRacesWindow() { return pastRacesView_; }

  const windowlogic::OddsBrowserState& State() const { return state_; }
  const windowlogic::RaceData& Race() const { return race_; }
  const windowlogic::RaceLoadReport& LoadReport() const { return report_; }
  ui::OddsGridView& HorseGridView() { return *fUma_; }
  ui::OddsGridView& MatrixView() { return *fOdds_; }
  ui::OddsGridView& PaymentsView() { return *fPayment_; }
  QTimer& WheelTimer() { return wheelTimer_; }

  // User commands, as the buttons, menus and grids call them.
  void StepRace(int delta);           // btnUpDown
  void SelectRace(int race);          // the race menu
  void SelectMeeting(int listIndex);  // cbCourse
  void ToggleBetType(int betType);    // btnType
  void SetFilter(bool on);            // ckFilter
  void SetShare(bool on);             // ckShare
  void SaveCsv();                     // btnCSV
  void OutputPat();                   // btnPAT
  void Download();                    // btnDownLoad
  void ChooseAxisHorse(int horse);    // the horse menu
  void SetOddsMode(int mode);         // the odds-mode menu
  void WheelStep(bool down);          // the wheel and the "+" / "-" keys
  void FlipPanels();                  // a click on a side panel's title
  void FlipEnlarged();                // a double-click on the matrix
  // The font size of the settings changed: the grids and the views redrawn
  // at it, with everything else kept.
  void ApplyFontSetting();
  // The odds matrix's cell cursor (arrow keys; Enter and Space act on it).
  std::optional<windowlogic::GridPos> MatrixCursor() const { return matrixCursor_; }
  // A left click on a cell of the horse grid / the odds matrix.
  void ClickHorseGrid(int row, int column) { OnHorseGridPressed(row, column, Qt::LeftButton); }
  void ClickMatrix(int row, int column) { OnMatrixPressed(row, column, Qt::LeftButton); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildHeader();
  void BuildPanels();
  void BuildBottomBar();
  void BuildKeys();
  void RunKey(windowlogic::BrowserCommand command, int argument);
  // After a mark changed: the grid, the movement view, the tickets and,
  // with the filter on, the matrix follow.
  void MarksChanged();
  void FillCourseList();
  void ResetAndShow();
  void ShowRace(bool reload);
  void ShowRaceHeader();
  void ShowLoadReport();
  void FillHorseGrid();
  void FillOddsMatrix();
  void FillPayments();
  void ShowPairSummary();
  void RefreshBetTypeButtons();
  void ArrangeControls();
  void PlaceSidePanels(int bottom);
  void OnHorseGridPressed(int row, int column, Qt::MouseButton button);
  void OnMatrixPressed(int row, int column, Qt::MouseButton button);
  void OnWheelTimer();
  void PopUpRaceMenu(const QPoint& at);
  void PopUpHorseMenu(const QPoint& at);
  // The horse grid's menu: the odds modes, and 過去の成績 for row `row`'s horse.
  void PopUpOddsModeMenu(const QPoint& at, int row = 0);
  // Where a keyboard-opened menu appears: under the highlighted row / the
  // matrix's cursor cell.
  QPoint MenuPlace(ui::OddsGridView& grid, int row, int column) const;
  void MoveMatrixCursor(windowlogic::CursorMove move);
  // The cursor kept on the rebuilt matrix and shown.
  void PlaceMatrixCursor();
  // The status line under the buttons; `detail`, when given, is its tooltip
  // (a short line on screen, the whole story on hover).
  void SetStatus(const QString& text, bool problem, const QString& detail = {});
  windowlogic::RaceMovement AskMovement();
  void ShowMovement(windowlogic::RaceMovement movement);
  void OnMovementClosed();
  void UpdateTickets(bool opening = false);
  const KaisaiRecord& Meeting() const;
  int FontPoints() const;
  // The grids' font at the size of the settings, made once.
  const QFont& GridFont();

  mMain& main_;
  OddsBrowserActions& actions_;
  RaceDataStore store_;
  windowlogic::OddsBrowserState state_;
  windowlogic::RaceData race_;
  windowlogic::RaceLoadReport report_;
  std::unique_ptr<windowlogic::HorseGrid> horseGrid_;
  std::unique_ptr<windowlogic::OddsMatrix> matrix_;
  std::unique_ptr<windowlogic::PaymentsGrid> payments_;
  bool loaded_ = false;
  bool fillingCourses_ = false;
  bool busy_ = false;
  bool wheelHooked_ = false;
  QFont gridFont_;          // the wheel moves the axis horse (setting Option3)
  int summaryWidth_ = 200;  // the pair summary's panel: the race's widest summary
  SaveDialog saveDialog_;
  MovementProvider movementProvider_;
  PastRacesProvider pastRacesProvider_;
  ui::PastRacesView* pastRacesView_ = nullptr;
  bool movementOpen_ = false;
  std::optional<windowlogic::GridPos> matrixCursor_;
  windowlogic::PerBrowserHorse<bool> sharpFalls_{};  // while the movement view is open

  QLabel* lblRNo_ = nullptr;
  std::array<QToolButton*, 2> btnUpDown_{};
  QLabel* lblRace_ = nullptr;
  QLabel* picCondition_ = nullptr;
  QLabel* lblTruck_ = nullptr;
  QComboBox* cbCourse_ = nullptr;
  QLabel* lblTime_ = nullptr;
  ui::OddsGridView* fUma_ = nullptr;
  std::array<QLabel*, 2> lblWin_{};
  QPlainTextEdit* txtKaime_ = nullptr;
  ui::OddsGridView* fPayment_ = nullptr;
  QWidget* picBaken_ = nullptr;
  std::array<QPushButton*, windowlogic::kMatrixBetTypes> btnType_{};
  std::array<int, windowlogic::kMatrixBetTypes> buttonOn_ = [] {
    std::array<int, windowlogic::kMatrixBetTypes> never{};
    never.fill(-1);  // not drawn yet
    return never;
  }();
  QToolButton* btnCSV_ = nullptr;
  QToolButton* btnPAT_ = nullptr;
  QToolButton* btnDownLoad_ = nullptr;
  QToolButton* btnMovement_ = nullptr;
  ui::MovementView* movementView_ = nullptr;
  QToolButton* btnTickets_ = nullptr;
  ui::TicketsView* ticketsView_ = nullptr;
  QCheckBox* ckFilter_ = nullptr;
  QCheckBox* ckShare_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QPushButton* btnClose_ = nullptr;
  ui::OddsGridView* fOdds_ = nullptr;
  QTimer watchTimer_;
  QTimer wheelTimer_;
  MeetingTable::Subscription meetingsChanged_;
};

}  // namespace velmora
