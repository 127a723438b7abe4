/*
 * Drives the odds browser window. A race chosen from the meeting table is loaded through
 * windowlogic into state_ and race_, then shown in the horse grid (fUma_), the odds matrix
 * (fOdds_), the payouts grid and the pair summary, with the bet-type buttons and a status line
 * below. User actions go to windowlogic functions that change state_, after which the window
 * refills only the widgets affected and calls ArrangeControls when sizes may have changed. A
 * 5-second timer and the meeting table's change notices reload the race when its files change. The
 * movement, tickets and past-races windows are made on first use as children and fed from the same
 * state_ and race_.
 */
#include "ui/oddsbrowser/frmView.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/AtomicFile.h"
#include "program/ActionMessages.h"
#include "program/HistoryUpdate.h"
#include "ui/FileDialogs.h"
#include "ui/UiStyle.h"
#include "ui/oddsbrowser/ConditionIcons.h"
#include "ui/oddsbrowser/MovementView.h"
#include "ui/oddsbrowser/PastRacesView.h"
#include "ui/oddsbrowser/TicketsView.h"
#include "windowlogic/movement/MovementChart.h"
#include "windowlogic/movement/MovementLoader.h"
#include "windowlogic/oddsbrowser/BrowserKeys.h"
#include "windowlogic/oddsbrowser/HorseSelection.h"
#include "windowlogic/oddsbrowser/MatrixActions.h"
#include "windowlogic/oddsbrowser/OddsColors.h"
#include "windowlogic/oddsbrowser/PairSummary.h"
#include "windowlogic/oddsbrowser/RaceHeader.h"
#include "windowlogic/oddsbrowser/StatusTexts.h"
#include "windowlogic/pastraces/PastRaces.h"
#include "windowlogic/tickets/TicketMarks.h"

namespace velmora {
namespace {

namespace wl = windowlogic;

constexpr int kDesignWidth = 1014;  // 15210 twips
constexpr int kDesignHeight = 722;  // 10830 twips
constexpr int kGridTop = 28;        // 420 twips
constexpr int kPanelTop = 48;       // 720 twips
constexpr int kTitleHeight = 18;
constexpr int kBarHeight = 26;

QColor ToColor(const wl::Rgb& c) { return QColor(c.r, c.g, c.b); }

// A picture button's face: a caption drawn on a 20 x 20 picture.
QIcon ButtonPicture(const QString& glyph, const QColor& colour) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font = ui::MakeFont(ui::FontFace::Arial, 7, true);
  font.setPixelSize(glyph.size() > 2 ? 8 : 13);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, glyph);
  return QIcon(pixmap);
}

// The movement button's face: a small line chart.
QIcon ChartPicture() {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(96, 96, 96), 1));
  p.drawLine(2, 2, 2, 17);
  p.drawLine(2, 17, 18, 17);
  p.setPen(QPen(QColor(192, 0, 0), 2));
  const QPoint fall[] = {{4, 5}, {8, 7}, {12, 6}, {17, 14}};
  p.drawPolyline(fall, 4);
  p.setPen(QPen(QColor(0, 0, 192), 2));
  const QPoint rise[] = {{4, 13}, {8, 12}, {12, 10}, {17, 5}};
  p.drawPolyline(rise, 4);
  return QIcon(pixmap);
}

QToolButton* PictureButton(QWidget* parent, const char* name, const QIcon& icon, const char* tip) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(icon);
  b->setIconSize(QSize(20, 20));
  b->setToolTip(QString::fromUtf8(tip));
  b->setFixedSize(24, 24);
  return b;
}

QString TipOf(std::string_view tip, wl::BrowserCommand command, int argument = 0) {
  return ui::Q(wl::TipWithKey(tip, command, argument));
}

QString DefaultSaveDialog(QWidget* owner, const QString& proposed) {
  return ui::ChooseSaveFile(owner, QStringLiteral("CSVファイル名を入力してください"), proposed,
                            QStringLiteral("CSVファイル (*.csv);;全てのファイル (*)"));
}

}  // namespace

// store_ is built from the program environment, and saveDialog_ starts as the real file chooser.
frmView::frmView(mMain& main, OddsBrowserActions& actions, QWidget* parent)
    : QWidget(parent, Qt::Window), main_(main), actions_(actions), store_(main.Env()), saveDialog_(DefaultSaveDialog) {
  setObjectName(QStringLiteral("frmView"));
  setWindowTitle(QStringLiteral("オッズブラウザ"));
  setWindowIcon(ui::VelmoraIcon());
  setAttribute(Qt::WA_DeleteOnClose);
  resize(kDesignWidth, kDesignHeight);
  setMinimumSize(640, 400);
  // The builders must run before the lines that use their widgets. fUma_'s tooltip needs
  // BuildPanels, and BuildKeys needs fUma_, fOdds_ and every button for its shortcuts and tab
  // chain.
  BuildHeader();
  BuildPanels();
  BuildBottomBar();
  fOdds_ = new ui::OddsGridView(this);
  fOdds_->setObjectName(QStringLiteral("fOdds"));
  fOdds_->ShowCellCursor(true);
  fOdds_->setToolTip(
      QStringLiteral("↑↓←→: カーソル　Enter / Space: クリックと同じ（組を補助ウィンドウへ、見出しでは並べ替え）\n"
                     "Ctrl+Enter: 拡大・縮小　Menu / Shift+F10: 3連の軸馬"));
  fUma_->setToolTip(QStringLiteral("↑↓ (- +): 選択行　Z / A / B: 軸・(a)・(b)\nMenu / Shift+F10: 単勝の表示（通常・馬連換算）"));
  BuildKeys();
  connect(fOdds_, &ui::OddsGridView::CellPressed, this, &frmView::OnMatrixPressed);
  connect(fOdds_, &ui::OddsGridView::CellDoubleClicked, this, [this](int, int) { FlipEnlarged(); });
  // The wheel is taken over only when Option3 is 1. The filter sits on the window and on both
  // grids' viewports, so wheeling over them steps the highlighted horse in eventFilter.
  wheelHooked_ = main_.Settings.Option3 == 1;
  if (wheelHooked_) {
    for (QWidget* w : {static_cast<QWidget*>(this), fUma_->viewport(), fOdds_->viewport()}) w->installEventFilter(this);
  }

  // The 5000 ms interval is the 5-second check for new files.
  watchTimer_.setInterval(5000);
  connect(&watchTimer_, &QTimer::timeout, this, [this] { CheckForNewFiles(); });
  watchTimer_.start();
  // The wheel timer is started by WheelStep and stopped by OnWheelTimer once the tick says the
  // matrix may be refilled.
  wheelTimer_.setInterval(250);
  connect(&wheelTimer_, &QTimer::timeout, this, &frmView::OnWheelTimer);
  // When the table is Replaced, the whole meeting list is new. loaded_ is cleared so that
  // ShowRaceOf reloads even when meeting 0, race 1 is already the shown race. Any other change
  // only runs the file check.
  meetingsChanged_ = main_.Meetings().Subscribe([this](MeetingTable::Change change) {
    if (change == MeetingTable::Change::Replaced) {
      loaded_ = false;
      FillCourseList();
      ShowRaceOf(0, 1);
    } else {
      CheckForNewFiles();
    }
  });
  // The loader is held by a shared pointer, so every copy of the provider works with the same
  // loader.
  auto loader = std::make_shared<wl::MovementLoader>();
  movementProvider_ = [this, loader](const KaisaiRecord& meeting, int race, const wl::RaceData& shown) {
    // The data folder is looked up on each call, so a folder changed in the settings takes effect
    // at the next load.
    return loader->Load(main_.Env().programFolder.DataFolder(main_.Settings), meeting, race, shown);
  };
  pastRacesProvider_ = [this](const std::string& name, DateTime before) {
    const std::string url = HistoryDatabase(main_);
    // No database yet: nothing imported, which the window's note explains.
    if (history::IsMissingSqliteFile(url)) return history::HorseHistoryResult{};
    // The history is opened read only on each call. A failed open returns its status with no
    // races.
    auto opened = history::OpenHistory(url, history::Access::ReadOnly);
    if (!opened) return history::HorseHistoryResult{opened.status, {}};
    return opened.store->HorseHistory(name, before);
  };
  // The settings keep the position in twips, at 15 per pixel; closeEvent stores it back multiplied
  // by 15.
  move(main_.Settings.OddsLEFT / 15, main_.Settings.OddsTOP / 15);
  // No race is loaded here; the window stays empty until ShowRaceOf is called.
  FillCourseList();
}

frmView::~frmView() = default;

// ---- Building the window ------------------------------------------------------

void frmView::BuildHeader() {
  auto* box = new QWidget(this);
  // A black box behind the race number, sized to the label on top of it.
  box->setGeometry(4, 2, 56, 24);
  box->setAutoFillBackground(true);
  box->setPalette(QPalette(Qt::black));
  lblRNo_ = new QLabel(QStringLiteral("12R"), box);
  lblRNo_->setObjectName(QStringLiteral("lblRNo"));
  lblRNo_->setGeometry(0, 0, 56, 24);
  lblRNo_->setAlignment(Qt::AlignCenter);
  lblRNo_->setFont(ui::MakeFont(ui::FontFace::Arial, 12, true));
  lblRNo_->setStyleSheet(QStringLiteral("color: white; background: black;"));
  lblRNo_->setToolTip(QStringLiteral("右クリックでレースを選択 (PageUp / PageDown)"));
  // Lets eventFilter catch right clicks on the race number, which open the race menu.
  lblRNo_->installEventFilter(this);
  const char* arrows[] = {"◀", "▶"};
  for (int i = 0; i < 2; ++i) {
    btnUpDown_[static_cast<std::size_t>(i)] = new QToolButton(this);
    QToolButton* b = btnUpDown_[static_cast<std::size_t>(i)];
    b->setObjectName(QStringLiteral("btnUpDown%1").arg(i));
    b->setText(QString::fromUtf8(arrows[i]));
    b->setGeometry(64 + 22 * i, 3, 20, 22);
    b->setToolTip(i == 0 ? TipOf("前のレース", wl::BrowserCommand::PreviousRace)
                         : TipOf("次のレース", wl::BrowserCommand::NextRace));
    // Button 0 steps one race back and button 1 one race forward.
    connect(b, &QToolButton::clicked, this, [this, i] { StepRace(i == 0 ? -1 : 1); });
  }
  lblRace_ = new QLabel(QStringLiteral("レース名"), this);
  lblRace_->setObjectName(QStringLiteral("lblRace"));
  lblRace_->setFont(ui::MakeFont(ui::FontFace::Gothic, 11, true));
  lblRace_->setGeometry(112, 4, 280, 20);
  picCondition_ = new QLabel(this);
  picCondition_->setObjectName(QStringLiteral("picCondition"));
  picCondition_->setGeometry(396, 6, 32, 16);
  lblTruck_ = new QLabel(QStringLiteral("芝右1000ｍ"), this);
  lblTruck_->setObjectName(QStringLiteral("lblTruck"));
  lblTruck_->setGeometry(434, 4, 90, 20);
  cbCourse_ = new QComboBox(this);
  cbCourse_->setObjectName(QStringLiteral("cbCourse"));
  cbCourse_->setGeometry(528, 3, 290, 22);
  connect(cbCourse_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // clear, addItem and setCurrentIndex also fire currentIndexChanged. fillingCourses_ ignores
    // those, and -1 (an empty list) is skipped.
    if (!fillingCourses_ && i >= 0) SelectMeeting(i);
  });
  // Placeholder texts, which ShowRaceHeader replaces with the race's own.
  lblTime_ = new QLabel(QStringLiteral("１６：１０ 発走"), this);
  lblTime_->setObjectName(QStringLiteral("lblTime"));
  lblTime_->setAlignment(Qt::AlignCenter);
  lblTime_->setFrameShape(QFrame::Box);
  lblTime_->setAutoFillBackground(true);
  QPalette green = lblTime_->palette();
  green.setColor(QPalette::Window, ToColor(wl::colors::kLightGreen));
  lblTime_->setPalette(green);
  lblTime_->setGeometry(824, 3, 100, 22);
}

void frmView::BuildPanels() {
  fUma_ = new ui::OddsGridView(this);
  fUma_->setObjectName(QStringLiteral("fUma"));
  // No scroll bars: ArrangeControls sizes the grid to its whole content.
  fUma_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fUma_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(fUma_, &ui::OddsGridView::CellPressed, this, &frmView::OnHorseGridPressed);
  // '+' steps the highlight down and any other typed key steps it up, as the wheel does.
  connect(fUma_, &ui::OddsGridView::KeyTyped, this, [this](char key) { WheelStep(key == '+'); });
  for (int i = 0; i < 2; ++i) {
    QLabel* title = new QLabel(this);
    title->setObjectName(QStringLiteral("LblWin%1").arg(i));
    title->setStyleSheet(QStringLiteral("color: white; background: blue; padding-left: 2px;"));
    title->setCursor(Qt::PointingHandCursor);
    title->setToolTip(QStringLiteral("クリックで左右を入れ替え"));
    // A press on either title swaps the two panels through eventFilter.
    title->installEventFilter(this);
    lblWin_[static_cast<std::size_t>(i)] = title;
  }
  txtKaime_ = new QPlainTextEdit(this);
  txtKaime_->setObjectName(QStringLiteral("txtKaime"));
  txtKaime_->setReadOnly(true);
  txtKaime_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtKaime_->setFont(ui::MakeFont(ui::FontFace::GothicMono, 9.75));
  fPayment_ = new ui::OddsGridView(this);
  fPayment_->setObjectName(QStringLiteral("fPayment"));
  // Payments scroll only vertically. PlaceSidePanels adds the scroll bar's width to the panel.
  fPayment_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void frmView::BuildBottomBar() {
  picBaken_ = new QWidget(this);
  picBaken_->setObjectName(QStringLiteral("picBaken"));
  picBaken_->setAutoFillBackground(true);
  picBaken_->setPalette(QPalette(QColor(0, 128, 0)));
  // One button per matrix bet type, 50 pixels apart inside picBaken_. The index k is what
  // ToggleBetType and the BetType key receive.
  for (int k = 0; k < wl::kMatrixBetTypes; ++k) {
    auto* b = new QPushButton(QString::fromUtf8(wl::BetTypeButtonText(k)), picBaken_);
    b->setObjectName(QStringLiteral("btnType%1").arg(k));
    b->setGeometry(4 + 50 * k, 2, 48, kBarHeight - 4);
    b->setToolTip(TipOf(wl::BetTypeButtonText(k), wl::BrowserCommand::BetType, k));
    connect(b, &QPushButton::clicked, this, [this, k] { ToggleBetType(k); });
    btnType_[static_cast<std::size_t>(k)] = b;
  }
  btnCSV_ =
      PictureButton(this, "btnCSV", ButtonPicture(QStringLiteral("CSV"), QColor(0, 96, 0)), "CSVファイルで出力する");
  btnPAT_ =
      PictureButton(this, "btnPAT", ButtonPicture(QStringLiteral("PAT"), QColor(0, 0, 160)), "PATオッズを出力する");
  btnDownLoad_ = PictureButton(this, "btnDownLoad", ButtonPicture(QStringLiteral("↓"), QColor(192, 0, 0)),
                               "オッズをダウンロードする");
  connect(btnCSV_, &QToolButton::clicked, this, &frmView::SaveCsv);
  connect(btnPAT_, &QToolButton::clicked, this, &frmView::OutputPat);
  connect(btnDownLoad_, &QToolButton::clicked, this, &frmView::Download);
  btnMovement_ = PictureButton(this, "btnMovement", ChartPicture(), "");
  btnMovement_->setToolTip(TipOf("オッズ推移を表示する", wl::BrowserCommand::Movement));
  btnMovement_->setCheckable(true);
  // The movement and tickets buttons are checkable so they show whether their window is open.
  // ShowMovementView and ShowTicketsView also set the check, which keeps it right when a key opens
  // them.
  connect(btnMovement_, &QToolButton::clicked, this, [this](bool on) { ShowMovementView(on); });
  btnTickets_ = PictureButton(this, "btnTickets", ButtonPicture(QStringLiteral("買"), QColor(128, 0, 128)), "");
  btnTickets_->setToolTip(TipOf("買い目を表示する", wl::BrowserCommand::Tickets));
  btnTickets_->setCheckable(true);
  connect(btnTickets_, &QToolButton::clicked, this, [this](bool on) { ShowTicketsView(on); });
  ckFilter_ = new QCheckBox(QStringLiteral("フィルタ"), this);
  ckFilter_->setObjectName(QStringLiteral("ckFilter"));
  ckFilter_->setToolTip(TipOf("印の付いた馬だけを表示", wl::BrowserCommand::Filter));
  // `clicked` is not emitted by setChecked, so SetFilter and ResetAndShow can set the box without
  // coming back here. The same holds for ckShare_.
  connect(ckFilter_, &QCheckBox::clicked, this, [this](bool on) { SetFilter(on); });
  ckShare_ = new QCheckBox(QStringLiteral("シェア表示"), this);
  ckShare_->setObjectName(QStringLiteral("ckShare"));
  ckShare_->setToolTip(TipOf("オッズの代わりにシェアを表示", wl::BrowserCommand::Share));
  connect(ckShare_, &QCheckBox::clicked, this, [this](bool on) { SetShare(on); });
  lblStatus_ = new QLabel(this);
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  btnClose_ = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose_->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose_, &QPushButton::clicked, this, &QWidget::close);
}

void frmView::FillCourseList() {
  // The guard keeps the list's own index signals from selecting a meeting while it is rebuilt.
  fillingCourses_ = true;
  cbCourse_->clear();
  for (const wl::CourseEntry& e : wl::CourseEntries(main_.Meetings().Entries())) {
    cbCourse_->addItem(ui::Q(e.text), e.meeting);
  }
  // An empty date in meeting 0 means no meetings are stored, so the list and both race buttons are
  // disabled.
  const bool any = !main_.Meetings()[0].Date.IsEmpty();
  cbCourse_->setEnabled(any);
  if (!any) {
    for (QToolButton* b : btnUpDown_) b->setEnabled(false);
  }
  // findData gives -1 when state_.Kaisai is not in the list, which leaves the combo with no
  // selection.
  const int at = cbCourse_->findData(state_.Kaisai);
  cbCourse_->setCurrentIndex(at);
  fillingCourses_ = false;
}

// ---- Choosing and loading a race -------------------------------------------------

const KaisaiRecord& frmView::Meeting() const { return main_.Meetings()[state_.Kaisai]; }

const QFont& frmView::GridFont() {
  // The font is made again only when the point size changes, so a new font setting is picked up at
  // the next fill.
  if (gridFont_.pointSize() != FontPoints()) gridFont_ = ui::MakeFont(ui::FontFace::Gothic, FontPoints());
  return gridFont_;
}

int frmView::FontPoints() const {
  // The Font setting is clamped to 0..2 before indexing FontSizes. For example, 5 reads
  // FontSizes[2] and -1 reads FontSizes[0].
  const auto index = static_cast<std::size_t>(std::clamp(main_.Settings.Font, 0, 2));
  return main_.FontSizes[index];
}

void frmView::ShowRaceOf(int kaisai, int race) {
  bool changed = wl::SetKaisai(state_, kaisai, main_.Meetings().Entries());
  // `changed` is on the right of `||`, so SetRaceNo runs even when SetKaisai already reported a
  // change.
  changed = wl::SetRaceNo(state_, race, Meeting()) || changed;
  if (main_.Meetings()[0].Date.IsEmpty()) {
    // Nothing stored: the lists and race buttons stay off, nothing loads.
    FillCourseList();
    ShowRaceHeader();
    SetStatus(QStringLiteral("開催情報がありません。メイン画面で開催情報を取得してください"), true);
    return;
  }
  // The same race, already loaded, is not read again.
  if (changed || !loaded_) {
    // The combo is moved to the meeting under the guard, so SelectMeeting does not run a second
    // time.
    fillingCourses_ = true;
    cbCourse_->setCurrentIndex(cbCourse_->findData(state_.Kaisai));
    fillingCourses_ = false;
    ResetAndShow();
  }
}

void frmView::ResetAndShow() {
  // A new race starts with no selection, no matrix cursor and the filter box unchecked, then reads
  // its files.
  wl::ResetSelection(state_);
  matrixCursor_.reset();
  ckFilter_->setChecked(false);
  ShowRace(true);
}

void frmView::StepRace(int delta) {
  // false when there is no race in that direction, in which case nothing changes.
  if (!wl::StepRace(state_, Meeting(), delta)) return;
  ResetAndShow();
}

void frmView::SelectRace(int race) {
  if (!wl::SelectRace(state_, Meeting(), race)) return;
  ResetAndShow();
}

void frmView::SelectMeeting(int listIndex) {
  const QVariant meeting = cbCourse_->itemData(listIndex);
  // An index without data, such as -1, is ignored.
  if (!meeting.isValid()) return;
  wl::SelectMeeting(state_, meeting.toInt(), main_.Meetings().Entries());
  ResetAndShow();
}

bool frmView::CheckForNewFiles() {
  // No check is made before the first load or during a download; Download runs the check itself
  // when it ends.
  if (!loaded_ || busy_) return false;
  // What the check and the reload give the meeting table (file times, the
  // field size) is told once the race shows: this window hears it too.
  const MeetingTable::Batch batch(main_.Meetings());
  if (!wl::RaceNeedsReload(state_, main_.Env().programFolder.DataFolder(main_.Settings), main_.Meetings()))
    return false;
  ShowRace(true);
  return true;
}

void frmView::ShowRace(bool reload) {
  // reload reads the race's files and records what was read in report_. Without it, the race
  // already in race_ is laid out again, for example after a share toggle or a font change.
  if (reload) {
    report_ =
        wl::ReloadRace(state_, race_, store_, main_.Env().programFolder.DataFolder(main_.Settings), main_.Meetings());
    loaded_ = true;
  } else {
    wl::RaceShown(state_, race_);
  }
  // Movement is asked for only on a reload with the view open. It comes before the grids because
  // FillHorseGrid reads sharpFalls_.
  std::optional<wl::RaceMovement> movement;
  if (reload && movementOpen_) {
    movement = AskMovement();
    sharpFalls_ = wl::SharpFallFlags(*movement);
  }
  // Updates stay off while the widgets are refilled, so nothing paints a half-filled window.
  setUpdatesEnabled(false);
  ShowRaceHeader();
  FillHorseGrid();
  FillOddsMatrix();
  FillPayments();
  ShowPairSummary();
  // Must follow ShowPairSummary, which sets summaryWidth_, and precede ArrangeControls, which uses
  // it.
  RefreshBetTypeButtons();
  ArrangeControls();
  setUpdatesEnabled(true);
  setWindowTitle(ui::Q(wl::TitleText(Meeting(), state_.raceNo)));
  ShowLoadReport();
  if (movement) ShowMovement(std::move(*movement));
  // The tickets window, when visible, follows every reload or relayout.
  UpdateTickets();
}

void frmView::ShowRaceHeader() {
  const KaisaiRecord& k = Meeting();
  const int race = state_.raceNo;
  lblRNo_->setText(ui::Q(wl::RaceNumberText(race)));
  lblTime_->setText(ui::Q(wl::PostTimeText(k, race)));
  lblTruck_->setText(ui::Q(wl::TrackText(race_.Info)));
  lblRace_->setText(ui::Q(wl::RaceNameText(k, race)));
  const wl::RaceButtons buttons = wl::RaceButtonState(k, race);
  // Both race buttons are off when the meeting has no date, whatever the race's position.
  btnUpDown_[0]->setEnabled(buttons.previous && !k.Date.IsEmpty());
  btnUpDown_[1]->setEnabled(buttons.next && !k.Date.IsEmpty());
  // A 32 x 16 picture with the weather on the left half and the going on the right. A missing icon
  // leaves its half transparent.
  QPixmap condition(32, 16);
  condition.fill(Qt::transparent);
  QPainter p(&condition);
  const wl::ConditionIcons icons = wl::ConditionIconPositions(race_.Info);
  if (icons.going) p.drawPixmap(16, 0, ui::ConditionIcon(*icons.going));
  if (icons.weather) p.drawPixmap(0, 0, ui::ConditionIcon(*icons.weather));
  p.end();
  picCondition_->setPixmap(condition);
}

void frmView::ShowLoadReport() {
  // Pools older than the rest (kept from an earlier download) are named
  // after any file problem.
  const wl::StatusText age = wl::PoolAgeStatus(race_.PoolTimes);
  if (report_.AllRead()) {
    // With every file read, only the pools' age is shown, never in red.
    SetStatus(ui::Q(age.text), false, ui::Q(age.detail));
    return;
  }
  // A file not there yet (odds before sale, results before the race) is
  // normal; one that is there but could not be read is a problem.
  bool problem = false;
  for (wl::RaceFileState s : report_.files)
    problem = problem || s == wl::RaceFileState::CutShort || s == wl::RaceFileState::Empty;
  QString text = ui::Q(report_.ProblemText()).trimmed();
  // The status is one line, so line breaks become ideographic spaces.
  text.replace(QLatin1Char('\n'), QStringLiteral("　"));
  if (!age.text.empty()) text += QStringLiteral("　") + ui::Q(age.text);
  // The tooltip adds the age detail to the line when there is one. Otherwise SetStatus uses the
  // line itself.
  SetStatus(text, problem, age.detail.empty() ? QString() : text + QStringLiteral("\n") + ui::Q(age.detail));
}

void frmView::SetStatus(const QString& text, bool problem, const QString& detail) {
  lblStatus_->setText(text);
  // Without a detail, the tooltip repeats the text.
  lblStatus_->setToolTip(detail.isEmpty() ? text : detail);
  QPalette palette = lblStatus_->palette();
  palette.setColor(QPalette::WindowText, problem ? QColor(192, 0, 0) : QColor(Qt::gray));
  lblStatus_->setPalette(palette);
}

// ---- The grids --------------------------------------------------------------------

void frmView::FillHorseGrid() {
  const int points = FontPoints();
  // A new grid is built on each fill and given the current sharp-fall flags, which stay empty
  // while the movement view is closed.
  horseGrid_ = std::make_unique<wl::HorseGrid>(state_, race_, points);
  horseGrid_->SetSharpFalls(sharpFalls_);
  const int rowHeight = horseGrid_->RowHeight();
  // Every horse row has the same height, and there are no fixed rows.
  fUma_->ShowGrid(
      horseGrid_.get(), GridFont(), [rowHeight](int) { return rowHeight; }, 0);
}

void frmView::FillOddsMatrix() {
  const int points = FontPoints();
  matrix_ = std::make_unique<wl::OddsMatrix>(state_, race_, points);
  const wl::OddsMatrix* m = matrix_.get();
  fOdds_->ShowGrid(
      m, GridFont(), [m](int row) { return m->RowHeight(row); }, m->FixedRows());
  // The cursor is placed again after every refill. Where matrixCursor_ was reset beforehand, it
  // lands on the first pair.
  PlaceMatrixCursor();
}

void frmView::PlaceMatrixCursor() {
  if (!matrix_) return;
  // PlaceCursor can return no position, in which case the view's current index is left alone.
  matrixCursor_ = wl::PlaceCursor(*matrix_, matrixCursor_);
  if (matrixCursor_) fOdds_->setCurrentIndex(fOdds_->Model().index(matrixCursor_->row, matrixCursor_->column));
}

void frmView::MoveMatrixCursor(wl::CursorMove move) {
  if (!matrix_) return;
  if (!matrixCursor_) {
    // The first move only places the cursor. Later moves step from it.
    PlaceMatrixCursor();
  } else {
    matrixCursor_ = wl::MoveCursor(*matrix_, *matrixCursor_, move);
  }
  if (!matrixCursor_) return;
  const QModelIndex index = fOdds_->Model().index(matrixCursor_->row, matrixCursor_->column);
  fOdds_->setCurrentIndex(index);
  // Keeps the moved cursor in view.
  fOdds_->scrollTo(index);
}

void frmView::FillPayments() {
  const int points = FontPoints();
  payments_ = std::make_unique<wl::PaymentsGrid>(race_.Result, points);
  fPayment_->ShowGrid(
      payments_.get(), GridFont(), [](int) { return wl::PaymentsGrid::kRowHeight; }, -1);
}

// The kept pair's summary from the race as loaded now (empty after a race
// change), in a panel wide enough for the race's widest summary.
void frmView::ShowPairSummary() {
  QString shown = ui::Q(wl::ShownPairSummary(state_, race_));
  // CR LF pairs become single line breaks for the text box.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The text is reset only when it changed, so an unchanged summary keeps its scroll position and
  // selection.
  if (txtKaime_->toPlainText() != shown) txtKaime_->setPlainText(shown);
  const QFontMetrics mono(txtKaime_->font());
  // The width is at least 22 digits, widened to the race's widest summary line, so the panel does
  // not change size as pairs are picked.
  int widest = mono.horizontalAdvance(QString(22, QLatin1Char('0')));
  for (const std::string& line : wl::PairSummaryWidestLines(race_))
    widest = std::max(widest, mono.horizontalAdvance(ui::Q(line)));
  const auto margin = static_cast<int>(std::ceil(txtKaime_->document()->documentMargin()));
  // The text width plus both document margins, both frame edges, the scroll bar's width and 2
  // pixels.
  summaryWidth_ =
      widest + 2 * margin + 2 * txtKaime_->frameWidth() + txtKaime_->verticalScrollBar()->sizeHint().width() + 2;
}

void frmView::RefreshBetTypeButtons() {
  for (int k = 0; k < wl::kMatrixBetTypes; ++k) {
    const wl::BetTypeButton s = wl::BetTypeButtonState(state_, race_, k);
    QPushButton* b = btnType_[static_cast<std::size_t>(k)];
    // Enabled is applied on every call. Bold and the colour are applied only below, when the on
    // state flips.
    b->setEnabled(s.enabled);
    // A style sheet is costly to apply: only when the button flips.
    int& shown = buttonOn_[static_cast<std::size_t>(k)];
    // buttonOn_ remembers the on state last styled. An unchanged button keeps its font and style
    // sheet even if bold or the colour would differ.
    if (shown == (s.on ? 1 : 0)) continue;
    shown = s.on ? 1 : 0;
    QFont font = b->font();
    font.setBold(s.bold);
    b->setFont(font);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid gray; }"
                                    " QPushButton:focus { border: 3px solid %2; }")
                         .arg(ToColor(s.back).name(), ui::FocusFrameColour().name()));
  }
}

void frmView::OnHorseGridPressed(int row, int column, Qt::MouseButton button) {
  if (button == Qt::RightButton) {
    // A right click opens the odds-mode menu for the row pressed. Only the left button acts
    // otherwise.
    PopUpOddsModeMenu(QCursor::pos(), row);
    return;
  }
  if (button != Qt::LeftButton) return;
  // Row 0 is the header, where a column with a sort key sorts the horses. Widths can change, so
  // the controls are arranged again.
  if (row == 0) {
    wl::HorseSortKey key{};
    if (!wl::HeaderSortKey(column, key)) return;
    wl::SortHorses(state_, race_, key);
    FillHorseGrid();
    ArrangeControls();
    return;
  }
  // ToggleMark returns false when the cell takes no mark, in which case nothing is refreshed.
  if (wl::ToggleMark(state_, race_, row, column)) MarksChanged();
}

void frmView::MarksChanged() {
  // The grid is repainted from state_ without being rebuilt.
  fUma_->Refresh();
  if (movementOpen_) movementView_->SetMarks(state_.Marks);
  UpdateTickets();
  // With the filter on, the matrix shows only marked horses, so a mark change refills it.
  if (state_.FilterOn) {
    FillOddsMatrix();
    ArrangeControls();
  }
}

void frmView::OnMatrixPressed(int row, int column, Qt::MouseButton button) {
  if (button == Qt::RightButton) {
    PopUpHorseMenu(QCursor::pos());
    return;
  }
  if (button != Qt::LeftButton || !matrix_) return;
  // The cursor jumps to the start of the block clicked before the click's action runs.
  matrixCursor_ = wl::BlockStart(*matrix_, {row, column});
  fOdds_->setCurrentIndex(fOdds_->Model().index(matrixCursor_->row, matrixCursor_->column));
  switch (wl::MatrixClickAction(row, column)) {
    case wl::MatrixClick::SortColumns:
      wl::SortOddsMatrix(state_, race_, wl::kMatrixColumns);
      FillOddsMatrix();
      break;
    case wl::MatrixClick::SortRows:
      wl::SortOddsMatrix(state_, race_, wl::kMatrixRows);
      FillOddsMatrix();
      break;
    case wl::MatrixClick::PairSummary:
      if (wl::ChooseSummaryPair(state_, *matrix_, row, column)) ShowPairSummary();
      break;
  }
}

// A new set of columns or rows: the cursor starts again on the first pair.
void frmView::ToggleBetType(int betType) {
  wl::ToggleBetType(state_, betType);
  matrixCursor_.reset();
  // Filling the matrix places the cursor again now that it has been reset.
  FillOddsMatrix();
  RefreshBetTypeButtons();
  ArrangeControls();
  UpdateTickets();
}

void frmView::SetFilter(bool on) {
  // The box is set here too, so the Filter key keeps it in step.
  ckFilter_->setChecked(on);
  wl::SetFilter(state_, race_, on);
  matrixCursor_.reset();
  fUma_->Refresh();
  FillOddsMatrix();
  ArrangeControls();
}

void frmView::SetShare(bool on) {
  ckShare_->setChecked(on);
  wl::SetShare(state_, on);
  // Share changes only how odds are shown, so the race is laid out again without reading files.
  ShowRace(false);
}

void frmView::ChooseAxisHorse(int horse) {
  wl::ChooseAxisHorse(state_, race_, horse);
  fUma_->Refresh();
  // The axis horse changes what the matrix shows, so it is refilled.
  FillOddsMatrix();
}

void frmView::SetOddsMode(int mode) {
  wl::SetOddsMode(state_, mode);
  FillHorseGrid();
  ArrangeControls();
}

void frmView::WheelStep(bool down) {
  if (down) {
    wl::WheelMinus(state_, race_);
  } else {
    wl::WheelPlus(state_, race_);
  }
  fUma_->Refresh();
  // Focus moves to the horse grid so that keys keep stepping the highlight there.
  fUma_->setFocus(Qt::OtherFocusReason);
  // The matrix is refilled only in OnWheelTimer, so a run of quick steps rebuilds it when a tick
  // allows, not at each step.
  if (state_.WheelTimerOn && !wheelTimer_.isActive()) wheelTimer_.start();
}

void frmView::OnWheelTimer() {
  // While the tick returns false, the timer keeps running and the matrix waits.
  if (!wl::WheelTimerTick(state_, race_)) return;
  wheelTimer_.stop();
  fUma_->Refresh();
  FillOddsMatrix();
  fUma_->setFocus(Qt::OtherFocusReason);
}

void frmView::ApplyFontSetting() {
  // Before any race has loaded there is nothing to redraw.
  if (!loaded_) return;
  ShowRace(false);
  // The movement view is asked for again so that it is drawn at the new font.
  if (movementOpen_) ShowMovement(AskMovement());
}

void frmView::FlipPanels() {
  wl::FlipPanels(state_);
  ArrangeControls();
}

void frmView::FlipEnlarged() {
  wl::SetEnlarged(state_, !state_.OddsEnlarged);
  ArrangeControls();
}

// ---- Keys ---------------------------------------------------------------------------

// The key table's shortcuts: the window's own reach this window and the
// views it opens (they get its actions); the grids' only their grid.
void frmView::BuildKeys() {
  for (const wl::BrowserKey& key : wl::BrowserKeyTable()) {
    // The key's scope chooses the widget that owns its action: the horse grid, the matrix, or the
    // window itself.
    QWidget* owner = key.scope == wl::KeyScope::HorseGrid ? static_cast<QWidget*>(fUma_)
                     : key.scope == wl::KeyScope::Matrix  ? static_cast<QWidget*>(fOdds_)
                                                          : this;
    auto* action = new QAction(ui::Q(key.does), owner);
    // The movement action gets an object name so it can be found by name.
    if (key.command == wl::BrowserCommand::Movement) action->setObjectName(QStringLiteral("mMovement"));
    action->setShortcut(QKeySequence::fromString(ui::Q(key.keys), QKeySequence::PortableText));
    // Window-wide keys also work in the child windows that copy this window's actions. Grid keys
    // work only while their grid has focus.
    action->setShortcutContext(owner == this ? Qt::WindowShortcut : Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this,
            [this, command = key.command, argument = key.argument] { RunKey(command, argument); });
    owner->addAction(action);
  }
  // Tab goes through the controls as they stand, top left to bottom right.
  QWidget* chain[] = {btnUpDown_[0], btnUpDown_[1], cbCourse_, fUma_};
  // Chains the race buttons, the course list and the horse grid in that order. The bet-type
  // buttons, the picture buttons, the check boxes, the matrix and Close follow.
  for (std::size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
  QWidget* last = fUma_;
  for (QPushButton* b : btnType_) {
    setTabOrder(last, b);
    last = b;
  }
  for (QWidget* w : std::initializer_list<QWidget*>{btnCSV_, btnPAT_, btnDownLoad_, btnMovement_, btnTickets_,
                                                    ckFilter_, ckShare_, fOdds_, btnClose_}) {
    setTabOrder(last, w);
    last = w;
  }
  // The side panels take the focus by a click only.
  txtKaime_->setFocusPolicy(Qt::ClickFocus);
  fPayment_->setFocusPolicy(Qt::ClickFocus);
}

void frmView::RunKey(wl::BrowserCommand command, int argument) {
  using C = wl::BrowserCommand;
  // Before a race has loaded, only the movement, tickets and Escape commands run.
  const bool enabled = loaded_ || command == C::Movement || command == C::Tickets || command == C::Escape;
  if (!enabled) return;
  switch (command) {
    case C::PreviousRace:
    case C::NextRace:
      StepRace(command == C::NextRace ? 1 : -1);
      break;
    case C::PreviousMeeting:
    case C::NextMeeting:
      if (wl::StepMeeting(state_, main_.Meetings().Entries(), command == C::NextMeeting ? 1 : -1)) {
        fillingCourses_ = true;
        // The course list follows the new meeting under the guard, so its signal does not select
        // the meeting again.
        cbCourse_->setCurrentIndex(cbCourse_->findData(state_.Kaisai));
        fillingCourses_ = false;
        ResetAndShow();
      }
      break;
    case C::HighlightUp:
    case C::HighlightDown:
      WheelStep(command == C::HighlightDown);
      break;
    case C::MarkAxis:
    case C::MarkA:
    case C::MarkB: {
      const wl::Mark mark = command == C::MarkAxis ? wl::kAxisMark : command == C::MarkA ? wl::kMarkA : wl::kMarkB;
      if (wl::MarkHighlighted(state_, race_, mark)) MarksChanged();
      break;
    }
    case C::BetType:
      // The key for a disabled bet-type button does nothing, just as a click would.
      if (btnType_[static_cast<std::size_t>(argument)]->isEnabled()) ToggleBetType(argument);
      break;
    case C::Filter:
      SetFilter(!state_.FilterOn);
      break;
    case C::Share:
      SetShare(!state_.ShareOn);
      break;
    case C::Movement:
      ShowMovementView(!movementOpen_);
      break;
    case C::Tickets:
      // The tickets window has no open flag here, so the button's check is used to toggle it.
      ShowTicketsView(!btnTickets_->isChecked());
      break;
    case C::Enlarge:
      FlipEnlarged();
      break;
    case C::MoveCell:
      MoveMatrixCursor(static_cast<wl::CursorMove>(argument));
      break;
    case C::PickCell:
      // Acts on the cursor's cell as a click would. Without a cursor, nothing happens.
      if (matrixCursor_) ClickMatrix(matrixCursor_->row, matrixCursor_->column);
      break;
    case C::ContextMenu:
      if (fOdds_->hasFocus()) {
        // Without a cursor, the menu is placed at the default grid position.
        const wl::GridPos at = matrixCursor_.value_or(wl::GridPos{});
        PopUpHorseMenu(MenuPlace(*fOdds_, at.row, at.column));
      } else {
        // 1 is added because grid row 0 is the header.
        PopUpOddsModeMenu(MenuPlace(*fUma_, state_.HighlightPos[1] + 1, wl::kColName), state_.HighlightPos[1] + 1);
      }
      break;
    case C::Escape:
      switch (wl::Escape(state_, movementOpen_)) {
        case wl::EscapeAction::ShrinkMatrix:
          ArrangeControls();
          break;
        case wl::EscapeAction::CloseMovement:
          ShowMovementView(false);
          // After the movement view closes, the browser gets the focus back.
          activateWindow();
          break;
        case wl::EscapeAction::Nothing:
          break;
      }
      break;
  }
}

// ---- Menus --------------------------------------------------------------------------

QPoint frmView::MenuPlace(ui::OddsGridView& grid, int row, int column) const {
  const QRect cell = grid.visualRect(grid.Model().index(row, column));
  // A cell with no valid rectangle puts the menu at the viewport's top left.
  const QPoint at = cell.isValid() ? cell.bottomLeft() : QPoint(0, 0);
  return grid.viewport()->mapToGlobal(at);
}

void frmView::PopUpRaceMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("menuSelectRace"));
  const std::vector<std::string> entries = wl::RaceMenuEntries(Meeting());
  for (std::size_t k = 0; k < entries.size(); ++k) {
    QAction* a = menu.addAction(ui::Q(entries[k]));
    a->setCheckable(true);
    // Entry k is race k + 1, and the shown race is checked.
    a->setChecked(static_cast<int>(k) + 1 == state_.raceNo);
    connect(a, &QAction::triggered, this, [this, k] { SelectRace(static_cast<int>(k) + 1); });
  }
  // The menu runs modally and lives on the stack, so it is gone once a choice is made.
  menu.exec(at);
}

void frmView::PopUpHorseMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("mPOP"));
  const auto entries = wl::HorseMenu(state_, race_);
  for (std::size_t h = 0; h < entries.size(); ++h) {
    // Hidden horses are skipped, but h still counts them, so each action passes the horse's own
    // index rather than its menu position.
    if (!entries[h].visible) continue;
    QAction* a = menu.addAction(ui::Q(entries[h].text));
    a->setCheckable(true);
    a->setChecked(entries[h].checked);
    connect(a, &QAction::triggered, this, [this, h] { ChooseAxisHorse(static_cast<int>(h)); });
  }
  menu.exec(at);
}

void frmView::PopUpOddsModeMenu(const QPoint& at, int row) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("mPop2"));
  const auto entries = wl::OddsModeMenu(state_);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    QAction* a = menu.addAction(ui::Q(entries[k].text));
    a->setCheckable(true);
    a->setChecked(entries[k].checked);
    connect(a, &QAction::triggered, this, [this, k] { SetOddsMode(static_cast<int>(k)); });
  }
  // The 過去の成績 entry appears only when the row is a horse. The menu names it by horse number, which
  // is the index plus 1.
  if (const std::optional<int> horse = wl::HorseOfGridRow(state_, race_, row)) {
    menu.addSeparator();
    QAction* past = menu.addAction(ui::Q(wl::PastRacesMenuText(*horse + 1, race_.Info.Horse.Name[static_cast<std::size_t>(*horse)])));
    past->setObjectName(QStringLiteral("mnuPastRaces"));
    connect(past, &QAction::triggered, this, [this, row] { ShowPastRaces(row); });
  }
  menu.exec(at);
}

// ---- Buttons ------------------------------------------------------------------------

void frmView::SaveCsv() {
  if (!loaded_) return;
  const std::filesystem::path output = main_.Env().programFolder.OutputFolder();
  // Proposes a file in the output folder, named after the meeting and the race.
  const QString proposed = ui::Q(PathToUtf8(output / PathFromUtf8(wl::CsvFileName(Meeting(), state_.raceNo) + ".csv")));
  const QString chosen = saveDialog_(this, proposed);
  if (chosen.isEmpty()) return;  // cancelled: nothing written, nothing said
  // The writing itself is done by the actions. The status names only the file, and its tooltip has
  // the full path.
  const ExportResult result = actions_.SaveCsv(state_.Kaisai, state_.raceNo, PathFromUtf8(ui::S(chosen)));
  if (result.Ok()) {
    SetStatus(QStringLiteral("CSV出力: ") + QFileInfo(chosen).fileName(), false,
              QStringLiteral("CSVファイルを出力しました: ") + chosen);
  } else {
    SetStatus(ui::Q(ExportStatusLine("CSV出力", result)), true, ui::Q(ExportFailureText(result)));
  }
}

void frmView::OutputPat() {
  if (!loaded_) return;
  // With both PAT settings off, nothing is written and the status says so through PatOutcome.
  const bool on = main_.Settings.PAT1 == 1 || main_.Settings.PAT2 == 1;
  const ExportResult result = on ? actions_.OutputPatRace(state_.Kaisai, state_.raceNo) : ExportResult{};
  const bool busy = result.outcome == ExportOutcome::Busy;
  wl::StatusText status = wl::PatButtonStatus(wl::PatOutcome(result.written, busy, on));
  // When busy, the tooltip gives the reason the actions returned.
  if (busy) status.detail = result.reason;
  // What failed is said even when other files were written.
  if (on && !busy && !result.Ok()) status = {ExportStatusLine("PAT出力", result), true, ExportFailureText(result)};
  SetStatus(ui::Q(status.text), status.problem, ui::Q(status.detail));
}

void frmView::Download() {
  if (!loaded_ || busy_) return;
  // busy_ stops the timer's file check and a second download while this one runs.
  busy_ = true;
  const DownloadSummary summary = actions_.DownloadRace(state_.Kaisai, state_.raceNo);
  busy_ = false;
  // After a download the files are checked; the race is reloaded only if they changed.
  if (summary.Ran()) CheckForNewFiles();
  // After the reload, which sets the line of the files it read.
  if (const std::string line = DownloadPassLine(summary); !line.empty())
    SetStatus(ui::Q(line), true, ui::Q(DownloadPassText(summary, main_.Meetings())));
}

// ---- The movement view ------------------------------------------------------------------

void frmView::SetMovementProvider(MovementProvider provider) {
  movementProvider_ = std::move(provider);
  // An open view is filled again from the new provider.
  if (movementOpen_) ShowMovementView(true);
}

void frmView::ShowMovementView(bool open) {
  btnMovement_->setChecked(open);
  if (!open) {
    // hide() sends no close event, so the closing steps are run directly.
    if (movementView_ != nullptr) movementView_->hide();
    OnMovementClosed();
    return;
  }
  if (movementView_ == nullptr) {
    movementView_ = new ui::MovementView(this);
    // The view gets this window's window-wide key actions.
    movementView_->addActions(actions());
    connect(movementView_, &ui::MovementView::Closed, this, &frmView::OnMovementClosed);
  }
  movementOpen_ = true;
  wl::RaceMovement movement = AskMovement();
  // While the view is open, the horse grid marks sharp falls in the odds.
  sharpFalls_ = wl::SharpFallFlags(movement);
  // There is no horse grid before the first load.
  if (horseGrid_) {
    horseGrid_->SetSharpFalls(sharpFalls_);
    fUma_->Refresh();
  }
  ShowMovement(std::move(movement));
  movementView_->show();
  movementView_->raise();
}

void frmView::OnMovementClosed() {
  movementOpen_ = false;
  btnMovement_->setChecked(false);
  // Closing clears the sharp-fall marks from the horse grid.
  sharpFalls_ = {};
  if (horseGrid_) {
    horseGrid_->SetSharpFalls(sharpFalls_);
    fUma_->Refresh();
  }
}

wl::RaceMovement frmView::AskMovement() {
  // Without a provider or a loaded race, the movement is empty.
  if (!movementProvider_ || !loaded_) return {};
  return movementProvider_(Meeting(), state_.raceNo, race_);
}

void frmView::ShowMovement(wl::RaceMovement movement) {
  // The view gets the current marks and the grid's font and size along with the movement.
  movementView_->ShowMovement(std::move(movement), state_.Marks, GridFont(), FontPoints(),
                              ui::Q(wl::MovementTitle(Meeting(), state_.raceNo)));
}

// ---- The tickets window -----------------------------------------------------------------

void frmView::ShowTicketsView(bool open) {
  btnTickets_->setChecked(open);
  if (!open) {
    // The window is only hidden, and it keeps its kind and budget for the next time it opens.
    if (ticketsView_ != nullptr) ticketsView_->hide();
    return;
  }
  if (ticketsView_ == nullptr) {
    ticketsView_ = new ui::TicketsView(this);
    ticketsView_->addActions(actions());
    // The window's own close unchecks the button. Hiding it from here does not emit Closed.
    connect(ticketsView_, &ui::TicketsView::Closed, this, [this] { btnTickets_->setChecked(false); });
  }
  // opening = true because the window is not yet visible when it is filled.
  UpdateTickets(true);
  ticketsView_->show();
  ticketsView_->raise();
}

void frmView::UpdateTickets(bool opening) {
  // A hidden or never-made window is not updated. The next opening brings it up to date.
  if (ticketsView_ == nullptr || (!opening && !ticketsView_->isVisible())) return;
  ticketsView_->SetRace(race_, state_, ui::Q(wl::TicketsTitle(Meeting(), state_.raceNo)));
}

// ---- The 過去の成績 window ----------------------------------------------------------------

void frmView::ShowPastRaces(int row) {
  const std::optional<int> horse = wl::HorseOfGridRow(state_, race_, row);
  if (!horse) return;
  const std::string& name = race_.Info.Horse.Name[static_cast<std::size_t>(*horse)];
  if (pastRacesView_ == nullptr) {
    pastRacesView_ = new ui::PastRacesView(this);
    pastRacesView_->addActions(actions());
  }
  history::HorseHistoryResult past;
  if (pastRacesProvider_) {
    // The meeting's date is passed as `before`, so the horse's races on this day and later are
    // left out.
    past = pastRacesProvider_(name, Meeting().Date);
  } else {
    // Without a provider, the window shows this error as its note.
    past.status = history::Status::Error("オッズ履歴がありません");
  }
  // The title shows the horse's number, which is the index plus 1.
  pastRacesView_->ShowHorse(*horse + 1, name, std::move(past), GridFont());
  pastRacesView_->show();
  pastRacesView_->raise();
  pastRacesView_->activateWindow();
}

// ---- Layout and events -----------------------------------------------------------------

void frmView::ArrangeControls() {
  // As wide as its columns, which are as wide as their texts need.
  const int gridWidth =
      std::max(horseGrid_ ? horseGrid_->GridWidth() + 2 * fUma_->frameWidth() : 0, fUma_->ContentWidth());
  fUma_->setGeometry(4, kGridTop, gridWidth, fUma_->ContentHeight());
  // The bar sits under the horse grid, but never above y = 100.
  const int bottom = std::max(kGridTop + fUma_->height(), 100);
  // The bar is just wide enough for its buttons: 4 pixels plus 50 per button.
  picBaken_->setGeometry(4, bottom + 4, 4 + 50 * wl::kMatrixBetTypes, kBarHeight);
  int x = picBaken_->geometry().right() + 8;
  // The picture buttons are 24 pixels wide, set 28 apart.
  for (QToolButton* b : {btnCSV_, btnPAT_, btnDownLoad_, btnMovement_, btnTickets_}) {
    b->move(x, bottom + 5);
    x += 28;
  }
  ckFilter_->setGeometry(x + 8, bottom + 6, ckFilter_->sizeHint().width(), 22);
  ckShare_->setGeometry(ckFilter_->geometry().right() + 8, bottom + 6, ckShare_->sizeHint().width(), 22);
  btnClose_->setGeometry(width() - 88, bottom + 4, 80, kBarHeight);
  const int statusLeft = ckShare_->geometry().right() + 12;
  // The status fills the gap between the share box and Close, and is never given a negative width.
  lblStatus_->setGeometry(statusLeft, bottom + 6, std::max(0, btnClose_->x() - 8 - statusLeft), 22);
  PlaceSidePanels(bottom);
  // Enlarged, the matrix starts at the grid's top and is raised above the grid and panels.
  // Otherwise it starts under the bar.
  const int oddsTop = state_.OddsEnlarged ? kGridTop : bottom + 4 + kBarHeight + 3;
  const int oddsHeight = height() - oddsTop - 4;
  // The matrix is kept at least 40 pixels tall, however small the window.
  fOdds_->setGeometry(4, oddsTop, std::max(0, width() - 12), std::max(oddsHeight, 40));
  if (state_.OddsEnlarged) fOdds_->raise();
}

void frmView::PlaceSidePanels(int bottom) {
  const wl::SidePanels layout = wl::SidePanelLayout(state_.PanelsSwapped, state_.PanelTitlesRewritten);
  const int summaryWidth = summaryWidth_;
  const int paymentsWidth =
      std::max((payments_ ? payments_->GridWidth() : 190) + 2 * fPayment_->frameWidth(), fPayment_->ContentWidth()) +
      fPayment_->verticalScrollBar()->sizeHint().width();
  QWidget* first = layout.paymentsFirst ? static_cast<QWidget*>(fPayment_) : txtKaime_;
  QWidget* second = layout.paymentsFirst ? static_cast<QWidget*>(txtKaime_) : fPayment_;
  const int left = fUma_->geometry().right() + 6;
  const int firstWidth = layout.paymentsFirst ? paymentsWidth : summaryWidth;
  const int secondWidth = layout.paymentsFirst ? summaryWidth : paymentsWidth;
  // Both panels run from kPanelTop down to the bar, but never shorter than 40 pixels.
  first->setGeometry(left, kPanelTop, firstWidth, std::max(bottom - kPanelTop, 40));
  second->setGeometry(left + firstWidth + 5, kPanelTop, secondWidth, std::max(bottom - kPanelTop, 40));
  // Title 0 stands over the first panel, title 1 over the second.
  lblWin_[0]->setText(ui::Q(layout.paymentsFirst ? layout.paymentsTitle : layout.summaryTitle));
  lblWin_[1]->setText(ui::Q(layout.paymentsFirst ? layout.summaryTitle : layout.paymentsTitle));
  lblWin_[0]->setGeometry(first->x(), kPanelTop - kTitleHeight - 1, firstWidth, kTitleHeight);
  lblWin_[1]->setGeometry(second->x(), kPanelTop - kTitleHeight - 1, secondWidth, kTitleHeight);
  // At a large font the grid and the panels may not fit: the window grows
  // (never shrinks) so that the payouts stay in view.
  const int needed = second->geometry().right() + 8;
  if (width() < needed && !isMaximized()) resize(needed, height());
}

void frmView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Every resize lays out again, so the matrix and the Close button follow the window's edges.
  ArrangeControls();
}

void frmView::closeEvent(QCloseEvent* event) {
  // The position is saved only for a normal window, not a maximized or minimized one, and
  // converted back to twips.
  if (windowState() == Qt::WindowNoState) {
    main_.Settings.OddsLEFT = x() * 15;
    main_.Settings.OddsTOP = y() * 15;
  }
  // The timers are stopped so nothing reloads while the window closes.
  watchTimer_.stop();
  wheelTimer_.stop();
  if (movementOpen_) ShowMovementView(false);
  // Hides the tickets window and unchecks its button.
  ShowTicketsView(false);
  QWidget::closeEvent(event);
}

bool frmView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblRNo_ && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    if (loaded_) PopUpRaceMenu(QCursor::pos());
    // The right press is consumed even before a race has loaded, when no menu opens.
    return true;
  }
  // A press with any button on either panel title swaps the panels.
  if ((watched == lblWin_[0] || watched == lblWin_[1]) && event->type() == QEvent::MouseButtonPress) {
    FlipPanels();
    return true;
  }
  if (event->type() == QEvent::Wheel && wheelHooked_ && loaded_) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // A negative vertical delta, wheeling toward the user, steps down.
    if (wheel->angleDelta().y() != 0) WheelStep(wheel->angleDelta().y() < 0);
    // Every wheel event is consumed while the hook is on and a race is loaded, even one with no
    // vertical part, so the grids never scroll by wheel.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace velmora
