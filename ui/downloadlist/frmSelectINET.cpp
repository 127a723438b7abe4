/*
 * Lets the user pick, race by race, what to download for one meeting. A meeting list and a grid of
 * rows are shown; each row has a race number, a clickable post time, odds, race-card and results
 * tick boxes, and a view button. Below are select-all buttons per column and the full and limited
 * download buttons; a side panel that widens the window adds designated-race ticking and the bet
 * types for the limited download. Rules and looks come from windowlogic. This class reads the
 * boxes into Ticks, lets windowlogic change them, writes them back, and stores them as requests in
 * mMain's meeting table under shown_. Load must run before use; downloads run synchronously
 * through hooks_, with downloading_ shutting out other handlers.
 */
#include "ui/downloadlist/frmSelectINET.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "program/MeetingDays.h"
#include "ui/UiStyle.h"

namespace velmora {
namespace {

using ui::Twips;
using windowlogic::Tick;

// Layout in twips, converted by Twips. Row i's top is 960 + 330·i, so row 2 starts at 1620, and
// each 300-high row leaves a 30-twip gap.
constexpr int kRowTop = 960;
constexpr int kRowPitch = 330;
constexpr int kRowHeight = 300;
// Column left edges are kColumnWidth (1350) apart, so the three columns meet without gaps.
constexpr std::array<int, windowlogic::kDownloadKinds> kColumnLeft = {1470, 2820, 4170};
constexpr int kColumnWidth = 1350;
// Everything from this x onward is seen only when the side panel widens the window.
constexpr int kSideLeft = 6300;
constexpr int kSideWidth = 1215;
constexpr int kHeightTwips = 6000;

// Turns an int loop index into the size_t that std::array indexing takes.
std::size_t At(int i) { return static_cast<std::size_t>(i); }

// Grayed maps to the partial state; Unchecked, and any value the cases do not list, fall through
// to Unchecked.
Qt::CheckState StateOf(Tick tick) {
  switch (tick) {
    case Tick::Checked:
      return Qt::Checked;
    case Tick::Grayed:
      return Qt::PartiallyChecked;
    case Tick::Unchecked:
      break;
  }
  return Qt::Unchecked;
}

// The inverse of StateOf, so reading back what ApplyTicks wrote gives the same Tick.
Tick TickOf(Qt::CheckState state) {
  switch (state) {
    case Qt::Checked:
      return Tick::Checked;
    case Qt::PartiallyChecked:
      return Tick::Grayed;
    case Qt::Unchecked:
      break;
  }
  return Tick::Unchecked;
}

// Both roles are set, because a check box's label may be drawn with either one depending on the
// style.
void SetTextColor(QWidget* w, windowlogic::Rgb c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, QColor(c.r, c.g, c.b));
  p.setColor(QPalette::ButtonText, QColor(c.r, c.g, c.b));
  w->setPalette(p);
}

// Every column title sits in the same 600–900 band as the orange panel and is centred in its
// column.
QLabel* TitleLabel(const QString& text, int left, int width, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(Twips(left), Twips(600), Twips(width), Twips(300));
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

// Title bar with only a close button, and a hint for a fixed-size dialog; the hooks are moved in
// and kept for the downloads and the view buttons.
frmSelectINET::frmSelectINET(mMain& main, DownloadListHooks hooks, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      main_(main),
      hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("frmSelectINET"));
  setWindowTitle(QStringLiteral("取得する情報を選択してください"));
  setWindowIcon(ui::VelmoraIcon());
  Build();
}

frmSelectINET::~frmSelectINET() = default;

void frmSelectINET::Build() {
  // Kept so that SetSidePanel can change the width while leaving the height as it is.
  windowHeight_ = Twips(kHeightTwips);
  cbKaisai_ = new QComboBox(this);
  cbKaisai_->setObjectName(QStringLiteral("cbKaisai"));
  cbKaisai_->setGeometry(Twips(120), Twips(120), Twips(5160), Twips(360));
  cbKaisai_->setFont(ui::MakeFont(ui::FontFace::Gothic, 11.25));
  // activated fires only on a user's choice, not on setCurrentIndex, so the index changes made in
  // code here do not re-enter SelectMeeting.
  connect(cbKaisai_, &QComboBox::activated, this, &frmSelectINET::SelectMeeting);

  btnOpen_ = new QToolButton(this);
  btnOpen_->setObjectName(QStringLiteral("btnOpen"));
  btnOpen_->setGeometry(Twips(5400), Twips(120), Twips(720), Twips(360));
  btnOpen_->setText(QStringLiteral("▶"));
  btnOpen_->setToolTip(QStringLiteral("コントロールパネルを開きます"));
  connect(btnOpen_, &QToolButton::clicked, this, &frmSelectINET::ToggleSidePanel);

  // The column titles on their light orange panel.
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("picTitle"));
  panel->setGeometry(Twips(120), Twips(600), Twips(6000), Twips(300));
  panel->setAutoFillBackground(true);
  QPalette orange = panel->palette();
  const windowlogic::Rgb c = windowlogic::kTitlePanelColor;
  orange.setColor(QPalette::Window, QColor(c.r, c.g, c.b));
  panel->setPalette(orange);
  TitleLabel(QStringLiteral("発走時間"), 570, 900, this);
  TitleLabel(QStringLiteral("オッズ"), kColumnLeft[0], kColumnWidth, this);
  TitleLabel(QStringLiteral("出馬表"), kColumnLeft[1], kColumnWidth, this);
  TitleLabel(QStringLiteral("成績"), kColumnLeft[2], kColumnWidth, this);

  // Object names such as chkOdds0 or chkSeiseki5 come from these prefixes plus the row number.
  static const std::array<const char*, windowlogic::kDownloadKinds> boxNames = {"chkOdds", "chkForm", "chkSeiseki"};
  for (int i = 0; i < windowlogic::kRows; ++i) {
    Row& row = rows_[At(i)];
    const int top = kRowTop + kRowPitch * i;
    row.raceNo = new QLabel(this);
    row.raceNo->setObjectName(QStringLiteral("lblRaceNo%1").arg(i));
    row.raceNo->setGeometry(Twips(120), Twips(top), Twips(420), Twips(kRowHeight));
    row.raceNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.time = new QLabel(this);
    row.time->setObjectName(QStringLiteral("lblTime%1").arg(i));
    row.time->setGeometry(Twips(570), Twips(top), Twips(900), Twips(kRowHeight));
    row.time->setAlignment(Qt::AlignCenter);
    row.time->setCursor(Qt::PointingHandCursor);
    // The time label has no click signal; eventFilter turns a left-button release on it into
    // ClickPostTime.
    row.time->installEventFilter(this);
    for (int k = 0; k < windowlogic::kDownloadKinds; ++k) {
      auto* box = new QCheckBox(this);
      box->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(boxNames[At(k)])).arg(i));
      box->setGeometry(Twips(kColumnLeft[At(k)] + 90), Twips(top), Twips(kColumnWidth - 90), Twips(kRowHeight));
      // A tick has no text for the style's focus frame to go round: its own.
      box->setFocusPolicy(Qt::StrongFocus);
      box->setStyleSheet(QStringLiteral("QCheckBox { border: %1px solid transparent; }"
                                        " QCheckBox:focus { border-color: %2; }")
                             .arg(ui::kFocusFrameWidth)
                             .arg(ui::FocusFrameColour().name()));
      row.boxes[At(k)] = box;
    }
    row.view = new QPushButton(QStringLiteral("表示"), this);
    row.view->setObjectName(QStringLiteral("btnView%1").arg(i));
    row.view->setGeometry(Twips(5550), Twips(top), Twips(570), Twips(kRowHeight));
    // i is captured by value, so each button views its own row.
    connect(row.view, &QPushButton::clicked, this, [this, i] { View(i); });
  }
  // The select-all buttons sit 30 twips below the last row.
  const int allTop = kRowTop + kRowPitch * windowlogic::kRows + 30;
  for (int k = 0; k < windowlogic::kDownloadKinds; ++k) {
    auto* b = new QPushButton(QStringLiteral("全て選択"), this);
    b->setObjectName(QStringLiteral("btnAll%1").arg(k));
    b->setGeometry(Twips(kColumnLeft[At(k)] + 60), Twips(allTop), Twips(kColumnWidth - 120), Twips(330));
    connect(b, &QPushButton::clicked, this, [this, k] { SelectAll(k); });
    btnAll_[At(k)] = b;
  }

  const int bottom = 5460;
  btnDownload_[0] = new QPushButton(QStringLiteral("全てﾀﾞｳﾝﾛｰﾄﾞ"), this);
  btnDownload_[0]->setToolTip(QStringLiteral("チェックの入ったレースの全オッズをダウンロードします"));
  btnDownload_[0]->setGeometry(Twips(120), Twips(bottom), Twips(1800), Twips(420));
  btnDownload_[1] = new QPushButton(QStringLiteral("限定ﾀﾞｳﾝﾛｰﾄﾞ"), this);
  btnDownload_[1]->setToolTip(QStringLiteral("チェックの入ったレースで、3連複以外のオッズをダウンロードします"));
  btnDownload_[1]->setGeometry(Twips(2040), Twips(bottom), Twips(1800), Twips(420));
  // Button 0 is the full download and button 1 the limited one; Download chooses the mask by this
  // index.
  for (int b = 0; b < 2; ++b) {
    btnDownload_[At(b)]->setObjectName(QStringLiteral("btnDownload%1").arg(b));
    connect(btnDownload_[At(b)], &QPushButton::clicked, this, [this, b] { Download(b); });
  }
  btnClose_ = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose_->setObjectName(QStringLiteral("btnClose"));
  btnClose_->setGeometry(Twips(4320), Twips(bottom), Twips(1800), Twips(420));
  // close() goes through closeEvent, which stores the ticks.
  connect(btnClose_, &QPushButton::clicked, this, &QDialog::close);

  BuildSidePanel();
  // The window starts narrow; SetSidePanel also fixes the first size.
  SetSidePanel(false);
}

void frmSelectINET::BuildSidePanel() {
  auto* title = new QLabel(QStringLiteral("指定ﾚｰｽ"), this);
  title->setGeometry(Twips(kSideLeft), Twips(600), Twips(kSideWidth), Twips(300));
  cbSelect0_ = new QComboBox(this);
  cbSelect0_->setObjectName(QStringLiteral("cbSelect0"));
  cbSelect0_->setGeometry(Twips(kSideLeft), Twips(900), Twips(kSideWidth), Twips(330));
  // Remembers the user's choice so that DrawRows can keep it when it refills the list.
  connect(cbSelect0_, &QComboBox::activated, this, [this](int index) { designated_ = index; });
  cbSelect1_ = new QComboBox(this);
  cbSelect1_->setObjectName(QStringLiteral("cbSelect1"));
  cbSelect1_->setGeometry(Twips(kSideLeft), Twips(1290), Twips(kSideWidth), Twips(330));
  for (const std::string& text : windowlogic::DirectionTexts()) cbSelect1_->addItem(ui::Q(text));
  // Assumes the items were added in Direction's order, so that TickFromDesignated can cast the
  // index back.
  cbSelect1_->setCurrentIndex(static_cast<int>(windowlogic::Direction::After));
  for (int k = 0; k < windowlogic::kDownloadKinds; ++k) {
    auto* b = new QPushButton(ui::Q(RaceFileKindName(windowlogic::kColumnKinds[At(k)])), this);
    b->setObjectName(QStringLiteral("btnChk%1").arg(k));
    b->setToolTip(QStringLiteral("指定レースにチェックを付けます"));
    b->setGeometry(Twips(kSideLeft), Twips(1740 + 390 * k), Twips(kSideWidth), Twips(360));
    connect(b, &QPushButton::clicked, this, [this, k] { TickFromDesignated(k); });
    btnChk_[At(k)] = b;
  }
  for (int c = 0; c < windowlogic::kPoolBoxes; ++c) {
    auto* box = new QCheckBox(ui::Q(windowlogic::BetTypeTexts()[At(c)]), this);
    box->setObjectName(QStringLiteral("ckOdds%1").arg(c));
    box->setGeometry(Twips(kSideLeft), Twips(3000 + 300 * c), Twips(kSideWidth), Twips(285));
    box->setChecked(windowlogic::kDefaultBetTicks[At(c)]);
    ckOdds_[At(c)] = box;
  }
}

// Re-centres on the current screen and refills the list on each call. When today is an off day
// compared with the first meeting's date, the download buttons follow windowlogic's rule and an
// information message is shown.
void frmSelectINET::Load() {
  SetSidePanel(false);
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  FillMeetingList();
  const MeetingTable& table = main_.Meetings();
  if (windowlogic::IsOffDay(main_.Env().clock.Today(), table[0].Date)) {
    buttonsAllowed_ = windowlogic::DownloadButtonsEnabled(true, main_.DebugSwitch);
    for (QPushButton* b : btnDownload_) b->setEnabled(buttonsAllowed_);
    main_.Env().ui.ShowMessage(windowlogic::kOffDayMessage, ui::S(ui::MessageCaption()), MessageIcon::Information,
                               MessageButtons::Ok);
  }
  RefreshFileTimes(main_);
  // The handle is kept in a member; meeting and file-time changes then reach OnMeetingsChanged.
  meetingsChanged_ = main_.Meetings().Subscribe([this](MeetingTable::Change c) { OnMeetingsChanged(c); });
  // -1 means there is no meeting to show, so ShownRecord returns null and the rows are drawn
  // empty.
  shown_ = table[0].Date.IsEmpty() ? -1 : 0;
  if (shown_ == 0) cbKaisai_->setCurrentIndex(0);
  DrawRows();
}

void frmSelectINET::FillMeetingList() {
  cbKaisai_->clear();
  // Each item's data is the meeting's index in the table, so SelectMeeting reads itemData instead
  // of trusting the list position.
  for (const windowlogic::MeetingEntry& e : windowlogic::MeetingEntries(main_.Meetings().Entries())) {
    cbKaisai_->addItem(ui::Q(e.text), e.meeting);
  }
}

const KaisaiRecord* frmSelectINET::ShownRecord() const {
  // Null for an index outside the table or a slot with an empty date.
  if (shown_ < 0 || shown_ >= kMaxMeetings) return nullptr;
  const KaisaiRecord& r = main_.Meetings()[shown_];
  return r.Date.IsEmpty() ? nullptr : &r;
}

QCheckBox* frmSelectINET::Box(int row, int column) const {
  // at() throws on a row or column out of range instead of reading past the arrays.
  return rows_.at(static_cast<std::size_t>(row)).boxes.at(static_cast<std::size_t>(column));
}

void frmSelectINET::DrawRows() {
  static const KaisaiRecord kNone{};
  // Without a meeting, an empty record is drawn, which clears every row.
  const KaisaiRecord& meeting = ShownRecord() ? *ShownRecord() : kNone;
  for (int i = 0; i < windowlogic::kRows; ++i) {
    const windowlogic::RowView view = windowlogic::DrawRow(meeting, i);
    Row& row = rows_[At(i)];
    row.raceNo->setText(ui::Q(view.raceNo));
    row.time->setText(ui::Q(view.time));
    // While downloading, the labels and boxes stay disabled whatever the row's own view says.
    row.time->setEnabled(view.timeEnabled && !downloading_);
    row.time->setVisible(view.hasRace);
    for (int k = 0; k < windowlogic::kDownloadKinds; ++k) {
      const windowlogic::BoxView& b = view.boxes[At(k)];
      QCheckBox* box = row.boxes[At(k)];
      box->setText(ui::Q(b.text));
      SetTextColor(box, b.color);
      box->setCheckState(StateOf(b.tick));
      // Tristate stays on only for a grayed tick, so a user's click on any other box toggles
      // between just two states.
      box->setTristate(b.tick == Tick::Grayed);
      box->setEnabled(b.enabled && !downloading_);
      box->setVisible(b.visible);
    }
    row.view->setEnabled(view.viewEnabled);
  }
  cbSelect0_->clear();
  for (const std::string& e : windowlogic::DesignatedEntries(meeting)) cbSelect0_->addItem(ui::Q(e));
  // windowlogic picks the entry to show from the previous choice, the list size, this meeting's
  // date and the next meeting's date.
  const int index =
      windowlogic::DesignatedIndex(designated_, cbSelect0_->count(), meeting.Date, main_.Meetings()[1].Date);
  cbSelect0_->setCurrentIndex(index);
  // A negative result (nothing to select) leaves the remembered choice as it was.
  if (index >= 0) designated_ = index;
}

// Refreshes texts, colours and view buttons but leaves the ticks alone, so ticks on screen survive
// new file times.
void frmSelectINET::DrawCaptions() {
  const KaisaiRecord* meeting = ShownRecord();
  if (!meeting) return;
  for (int i = 0; i < windowlogic::kRows; ++i) {
    const windowlogic::RowView view = windowlogic::DrawRow(*meeting, i);
    if (!view.hasRace) continue;
    for (int k = 0; k < windowlogic::kDownloadKinds; ++k) {
      QCheckBox* box = rows_[At(i)].boxes[At(k)];
      box->setText(ui::Q(view.boxes[At(k)].text));
      SetTextColor(box, view.boxes[At(k)].color);
    }
    rows_[At(i)].view->setEnabled(view.viewEnabled);
  }
}

windowlogic::Ticks frmSelectINET::ScreenTicks() const {
  windowlogic::Ticks ticks{};
  for (int i = 0; i < windowlogic::kRows; ++i) {
    for (int k = 0; k < windowlogic::kDownloadKinds; ++k) {
      ticks[At(i)][At(k)] = TickOf(rows_[At(i)].boxes[At(k)]->checkState());
    }
  }
  return ticks;
}

void frmSelectINET::ApplyTicks(const windowlogic::Ticks& ticks) {
  for (int i = 0; i < windowlogic::kRows; ++i) {
    for (int k = 0; k < windowlogic::kDownloadKinds; ++k) {
      QCheckBox* box = rows_[At(i)].boxes[At(k)];
      const Tick t = ticks[At(i)][At(k)];
      box->setCheckState(StateOf(t));
      box->setTristate(t == Tick::Grayed);
    }
  }
}

void frmSelectINET::StoreTicks() {
  if (!ShownRecord()) return;
  // Ticks become requests through the shown meeting's record; this does nothing when no meeting is
  // shown.
  main_.Meetings().SetRequests(shown_, windowlogic::RequestsOfTicks(ScreenTicks(), main_.Meetings()[shown_]));
}

// The ticks on screen belong to the meeting they were made for: they are
// stored under it before the other meeting is drawn (the original stored
// them under the newly chosen one, carrying them over).
void frmSelectINET::SelectMeeting(int listIndex) {
  // Ignored during a download and for an index outside the list.
  if (downloading_ || listIndex < 0 || listIndex >= cbKaisai_->count()) return;
  StoreTicks();
  // shown_ changes only after StoreTicks, so the old ticks are saved under the meeting they belong
  // to.
  shown_ = cbKaisai_->itemData(listIndex).toInt();
  cbKaisai_->setCurrentIndex(listIndex);
  DrawRows();
}

void frmSelectINET::ClickPostTime(int row) {
  // A disabled time label (no race, or busy) takes no click.
  if (downloading_ || !rows_.at(At(row)).time->isEnabled()) return;
  windowlogic::Ticks ticks = ScreenTicks();
  windowlogic::ClickPostTime(ticks, row);
  ApplyTicks(ticks);
}

void frmSelectINET::SelectAll(int column) {
  if (downloading_ || column < 0 || column >= windowlogic::kDownloadKinds) return;
  // Only enabled boxes are passed as changeable, so select-all leaves rows that cannot be ticked
  // alone.
  windowlogic::RowMask enabled{};
  for (int i = 0; i < windowlogic::kRows; ++i) enabled[At(i)] = rows_[At(i)].boxes[At(column)]->isEnabled();
  windowlogic::Ticks ticks = ScreenTicks();
  windowlogic::SelectAll(ticks, enabled, windowlogic::kColumnKinds[static_cast<std::size_t>(column)]);
  ApplyTicks(ticks);
}

void frmSelectINET::TickFromDesignated(int column) {
  const KaisaiRecord* meeting = ShownRecord();
  if (downloading_ || !meeting || column < 0 || column >= windowlogic::kDownloadKinds) return;
  windowlogic::Ticks ticks = ScreenTicks();
  // The start race and the direction come from the side panel's two lists.
  windowlogic::TickFromDesignated(ticks, windowlogic::RowsWithRace(*meeting), cbSelect0_->currentIndex(),
                                  static_cast<windowlogic::Direction>(cbSelect1_->currentIndex()),
                                  windowlogic::kColumnKinds[static_cast<std::size_t>(column)]);
  ApplyTicks(ticks);
}

void frmSelectINET::ToggleSidePanel() { SetSidePanel(!sideOpen_); }

void frmSelectINET::SetSidePanel(bool open) {
  sideOpen_ = open;
  // Only the width changes; windowHeight_ keeps the height fixed.
  setFixedSize(Twips(open ? windowlogic::kOpenWidthTwips : windowlogic::kClosedWidthTwips), windowHeight_);
  btnOpen_->setText(open ? QStringLiteral("◀") : QStringLiteral("▶"));
  cbSelect0_->setEnabled(open);
  cbSelect1_->setEnabled(open);
  for (QPushButton* b : btnChk_) b->setEnabled(open);
}

// The limited download's mask is built from which bet-type boxes are ticked.
std::int32_t frmSelectINET::LimitedMask() const {
  windowlogic::BetTicks ticks{};
  for (int c = 0; c < windowlogic::kPoolBoxes; ++c) ticks[At(c)] = ckOdds_[At(c)]->isChecked();
  return windowlogic::LimitedDownloadMask(ticks);
}

void frmSelectINET::SetBusy(bool busy) {
  const KaisaiRecord* meeting = ShownRecord();
  for (int i = 0; i < windowlogic::kRows; ++i) {
    // Rows without a race are skipped, so they stay as DrawRows left them.
    if (!meeting || !windowlogic::RowHasRace(*meeting, i)) continue;
    for (QCheckBox* box : rows_[At(i)].boxes) box->setEnabled(!busy);
    rows_[At(i)].time->setEnabled(!busy);
  }
  cbKaisai_->setEnabled(!busy);
  // The download buttons come back only if the off-day rule in Load allowed them.
  for (QPushButton* b : btnDownload_) b->setEnabled(!busy && buttonsAllowed_);
}

void frmSelectINET::Download(int button) {
  if (downloading_ || button < 0 || button > 1) return;
  // Stored first, so the check below sees the ticks now on screen as well as the other meetings'
  // requests.
  StoreTicks();
  if (!windowlogic::AnyDownloadRequested(main_.Meetings().Entries())) {
    main_.Env().ui.ShowMessage(windowlogic::NothingTickedText(), ui::S(ui::MessageCaption()), MessageIcon::Information,
                               MessageButtons::Ok);
    return;
  }
  SetBusy(true);
  // Button 0 downloads everything; button 1 uses the bet types ticked in the side panel.
  const std::int32_t mask = button == 0 ? windowlogic::kFullDownloadMask : LimitedMask();
  // The hook runs synchronously inside this handler; while it does, downloading_ makes every other
  // handler, close and Esc return early.
  downloading_ = true;
  if (hooks_.download) hooks_.download(mask);
  downloading_ = false;
  if (const KaisaiRecord* meeting = ShownRecord()) {
    windowlogic::Ticks ticks = ScreenTicks();
    // windowlogic changes the ticks according to what the pass fetched, then the captions show the
    // new file times.
    windowlogic::TakeTicksAfterDownload(ticks, *meeting);
    ApplyTicks(ticks);
    DrawCaptions();
  }
  SetBusy(false);
}

void frmSelectINET::View(int row) {
  if (!ShownRecord() || row < 0 || row >= windowlogic::kRows) return;
  // Rows count from 0 and races from 1, so row 0 is race 1.
  if (hooks_.showRace) hooks_.showRace(shown_, row + 1);
}

void frmSelectINET::OnMeetingsChanged(MeetingTable::Change change) {
  // Replaced means a whole new table, so the list and rows are rebuilt and the first meeting is
  // shown.
  if (change == MeetingTable::Change::Replaced) {
    // Another day (the calendar): its meetings and their own requests.
    FillMeetingList();
    shown_ = main_.Meetings()[0].Date.IsEmpty() ? -1 : 0;
    if (shown_ == 0) cbKaisai_->setCurrentIndex(0);
    DrawRows();
    // If the table is swapped during a download, the new rows are locked again.
    if (downloading_) SetBusy(true);
    return;
  }
  // New file times (this window's pass redraws when it ends; another
  // window's or the scheduler's shows at once); the ticks on screen stay.
  if (!downloading_) DrawCaptions();
}

void frmSelectINET::closeEvent(QCloseEvent* event) {
  if (downloading_) {
    // The pass runs inside this window's button handler: it ends first
    // (its progress window has the cancel button).
    event->ignore();
    return;
  }
  // Closing stores the ticks, so they are there when the window is opened again.
  StoreTicks();
  event->accept();
}

// Esc goes through reject rather than closeEvent; it gets the same guard and the same storing of
// ticks.
void frmSelectINET::reject() {
  if (downloading_) return;
  StoreTicks();
  QDialog::reject();
}

bool frmSelectINET::eventFilter(QObject* watched, QEvent* event) {
  // A left-button release on a time label becomes a post-time click; the event is consumed, and
  // every other event goes to QDialog.
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (int i = 0; i < windowlogic::kRows; ++i) {
      if (watched == rows_[At(i)].time) {
        ClickPostTime(i);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace velmora
