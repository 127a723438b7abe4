#pragma once
// The meeting calendar (開催日選択): the meeting days of one year with up
// to three meetings each. Showing a year rebuilds the yearly schedule file
// from the day folders and reads it back; a double-click on a day loads its
// meetings into the meeting table (the main window and an open odds
// browser follow the table's change) and closes the window; a day without
// any race file is loaded too, with a message that says so.
//
// The year is built in slices on the window's thread: a zero-time timer
// probes a few days per turn of the event loop, so a data folder with
// hundreds of day folders never freezes the window; a year button pressed
// meanwhile drops the build under way and starts the new year.
//
// What the window computes comes from windowlogic/calendar.

#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

#include "program/mMain.h"
#include "ui/oddsbrowser/OddsGridView.h"
#include "windowlogic/calendar/Schedule.h"

class QLabel;
class QPushButton;

namespace velmora {

class frmSelect : public QDialog {
  Q_OBJECT

 public:
  // Days probed per turn of the event loop.
  static constexpr int kDaysPerSlice = 8;

  frmSelect(mMain& main, QWidget* owner = nullptr);
  ~frmSelect() override;

  // Shows the current year. Call once before show().
  void Load();

  // User commands.
  void ShowYear(int year);       // a year: lblYear, the grid cleared, the build started
  void StepYear(int direction);  // btnUpDown: 0 previous, 1 next
  void DoubleClickRow(int row);  // fCalendar

  // Inspection and test hooks.
  int Year() const { return year_; }
  bool Building() const { return builder_ != nullptr; }
  // Runs the rest of the build at once (the tool and tests).
  void FinishBuild();
  const windowlogic::CalendarGrid& Grid() const { return grid_; }
  ui::OddsGridView& CalendarView() { return *fCalendar_; }
  QLabel* YearLabel() const { return lblYear_; }
  QPushButton* UpDownButton(int direction) const { return btnUpDown_.at(static_cast<std::size_t>(direction)); }
  QPushButton* CloseButton() const { return btnClose_; }

 signals:
  // The year's grid is drawn.
  void YearShown(int year);
  // A double-click loaded a day into the meeting table.
  void DayLoaded();

 private:
  void BuildSlice();
  void DrawGrid(std::vector<windowlogic::ScheduleDay> days);

  mMain& main_;
  int year_ = 0;
  windowlogic::CalendarGrid grid_;
  std::unique_ptr<windowlogic::ScheduleBuilder> builder_;
  QTimer sliceTimer_;
  QLabel* lblYear_ = nullptr;
  std::array<QPushButton*, 2> btnUpDown_{};
  ui::OddsGridView* fCalendar_ = nullptr;
  QPushButton* btnClose_ = nullptr;
};

}  // namespace velmora
