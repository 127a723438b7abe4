/*
 * Shows the meeting days of a year and opens one. ShowYear clears the grid and starts a
 * ScheduleBuilder that a zero-interval timer advances kDaysPerSlice days per call, so the window
 * stays live; once Step reports done, BuildSlice hands the days to FinishYear, draws them and
 * emits YearShown. The arrow buttons change the year through StepYear. A double-click or Enter on
 * a row loads that day through LoadMeetingDay and closes the box; DoubleClickRow ignores rows
 * while Building() is true.
 */
#include "ui/calendar/frmSelect.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "program/MeetingDays.h"
#include "ui/UiStyle.h"
#include "windowlogic/calendar/DayFiles.h"

namespace velmora {
namespace {
using ui::Twips;
}

frmSelect::frmSelect(mMain& main, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      main_(main) {
  setObjectName(QStringLiteral("frmSelect"));
  setWindowTitle(QStringLiteral("開催日選択"));
  setWindowIcon(ui::VelmoraIcon());

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("picIcon"));
  picture->setGeometry(Twips(120), Twips(120), 32, 32);
  picture->setPixmap(ui::VelmoraIcon().pixmap(32, 32));

  lblYear_ = new QLabel(this);
  lblYear_->setObjectName(QStringLiteral("lblYear"));
  lblYear_->setGeometry(Twips(840), Twips(120), Twips(1500), Twips(480));
  lblYear_->setFont(ui::MakeFont(ui::FontFace::Arial, 18, true));
  lblYear_->setAlignment(Qt::AlignCenter);
  auto* suffix = new QLabel(QStringLiteral("年"), this);
  suffix->setGeometry(Twips(2340), Twips(120), Twips(400), Twips(480));
  suffix->setFont(ui::MakeFont(ui::FontFace::Gothic, 12));
  static const std::array<const char*, 2> arrows = {"◀", "▶"};
  static const std::array<const char*, 2> tips = {"前の年", "次の年"};
  // d 0 is the previous year and d 1 the next, matching StepYear's direction; the buttons sit 540
  // twips apart.
  for (int d = 0; d < 2; ++d) {
    auto* b = new QPushButton(QString::fromUtf8(arrows[static_cast<std::size_t>(d)]), this);
    b->setObjectName(QStringLiteral("btnUpDown%1").arg(d));
    b->setToolTip(QString::fromUtf8(tips[static_cast<std::size_t>(d)]));
    b->setGeometry(Twips(2880 + 540 * d), Twips(150), Twips(480), Twips(420));
    connect(b, &QPushButton::clicked, this, [this, d] { StepYear(d); });
    btnUpDown_[static_cast<std::size_t>(d)] = b;
  }

  fCalendar_ = new ui::OddsGridView(this);
  fCalendar_->setObjectName(QStringLiteral("fCalendar"));
  fCalendar_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fCalendar_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The column is ignored: the row alone picks the day.
  connect(fCalendar_, &ui::OddsGridView::CellDoubleClicked, this, [this](int row, int) { DoubleClickRow(row); });
  // Enter opens the day under the row cursor, as a double-click does.
  fCalendar_->ShowRowCursor(true);
  auto* open = new QAction(fCalendar_);
  open->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  // Widget context: Enter opens a day only while the grid has focus.
  open->setShortcutContext(Qt::WidgetShortcut);
  connect(open, &QAction::triggered, this, [this] { DoubleClickRow(fCalendar_->currentIndex().row()); });
  fCalendar_->addAction(open);
  // An empty grid is drawn before the geometry below is worked out.
  DrawGrid({});
  const int scroll = fCalendar_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // A 100 px column and three of 90 px, plus the always-on vertical scroll bar and both frame
  // sides.
  const int gridWidth = 100 + 3 * 90 + scroll + 2 * fCalendar_->frameWidth();
  // Tall enough for kCalendarMinRows rows with the frame.
  const int gridHeight = windowlogic::kCalendarMinRows * windowlogic::kCalendarRowHeight + 2 * fCalendar_->frameWidth();
  const int gridTop = Twips(720);
  fCalendar_->setGeometry(Twips(120), gridTop, gridWidth, gridHeight);

  btnClose_ = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose_->setObjectName(QStringLiteral("btnClose"));
  const int closeTop = gridTop + gridHeight + Twips(120);
  // The close button's right edge lines up with the grid's.
  btnClose_->setGeometry(Twips(120) + gridWidth - Twips(1500), closeTop, Twips(1500), Twips(420));
  connect(btnClose_, &QPushButton::clicked, this, &QDialog::close);
  // 120 twips of margin on each side of the grid and below the button.
  setFixedSize(Twips(120) * 2 + gridWidth, closeTop + Twips(420) + Twips(120));

  // A zero interval fires once pending events are handled, so slices alternate with painting and
  // input.
  sliceTimer_.setInterval(0);
  connect(&sliceTimer_, &QTimer::timeout, this, &frmSelect::BuildSlice);
}

frmSelect::~frmSelect() = default;

void frmSelect::Load() { ShowYear(main_.Env().clock.Today().Year()); }

void frmSelect::ShowYear(int year) {
  year_ = year;
  lblYear_->setText(ui::Q(windowlogic::YearText(year)));
  // The old year's days are cleared at once, and the new builder replaces any build still running.
  DrawGrid({});
  builder_ = std::make_unique<windowlogic::ScheduleBuilder>(year, windowlogic::LoaderOver(MeetingDayReaderOf(main_)));
  sliceTimer_.start();
}

void frmSelect::BuildSlice() {
  if (!builder_) {
    sliceTimer_.stop();
    return;
  }
  // Step returns false while days remain; the timer keeps running for the next slice.
  if (!builder_->Step(kDaysPerSlice)) return;
  sliceTimer_.stop();
  // builder_ is emptied before the message box and the signal, so Building() is already false then
  // and FinishBuild's loop ends.
  std::unique_ptr<windowlogic::ScheduleBuilder> done = std::move(builder_);
  windowlogic::ShownYear shown = windowlogic::FinishYear(done->Year(), done->Days(), ScheduleFolder(main_.Env()));
  // The days just found are shown either way; the message says that the
  // schedule file on disk was not brought up to date.
  DrawGrid(std::move(shown.days));
  if (!shown.error.empty()) {
    main_.Env().ui.ShowMessage(shown.error, ui::S(ui::MessageCaption()), MessageIcon::Warning, MessageButtons::Ok);
  }
  emit YearShown(done->Year());
}

void frmSelect::FinishBuild() {
  while (builder_) BuildSlice();
}

void frmSelect::DrawGrid(std::vector<windowlogic::ScheduleDay> days) {
  grid_ = windowlogic::CalendarGrid(std::move(days));
  fCalendar_->ShowGrid(
      &grid_, font(), [](int) { return windowlogic::kCalendarRowHeight; }, 0);
}

void frmSelect::StepYear(int direction) {
  const int current = main_.Env().clock.Today().Year();
  // NextYear also gets today's year, not only the shown one.
  ShowYear(direction == 0 ? windowlogic::PreviousYear(year_) : windowlogic::NextYear(year_, current));
}

void frmSelect::DoubleClickRow(int row) {
  // Ignored while building and for rows outside the grid, such as -1 when no row is current.
  if (Building() || row < 0 || row >= grid_.RowCount()) return;
  // The date comes from the year and the row's first column; no date leaves the box open.
  const std::optional<DateTime> date = windowlogic::DoubleClickDate(year_, grid_.Text(row, 0));
  if (!date) return;
  std::string damage;
  // On success DayLoaded is emitted before any message; on failure a message shows only when a
  // damage text was given.
  if (LoadMeetingDay(main_, *date, &damage)) {
    emit DayLoaded();
    // The day is shown all the same (its races may be downloaded now), but
    // not in silence when it has nothing to show.
    const std::string empty = windowlogic::NoRaceFilesMessage(main_.Meetings().Entries());
    if (!empty.empty()) {
      main_.Env().ui.ShowMessage(empty, ui::S(ui::MessageCaption()), MessageIcon::Information, MessageButtons::Ok);
    }
  } else if (!damage.empty()) {
    main_.Env().ui.ShowMessage(damage, ui::S(ui::MessageCaption()), MessageIcon::Warning, MessageButtons::Ok);
  }
  // Closes whenever a date was found, loaded or not.
  close();
}

}  // namespace velmora
