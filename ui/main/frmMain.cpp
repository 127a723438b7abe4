/*
 * The main window: a fixed-size panel (progress strip, race number, start time, date, course,
 * archive button) and menus that send every piece of work to MainWindowActions and show its
 * ActionResult in a message box. Guarded and busy_ let only one action run at a time among menus,
 * the button, the race-number click and the timer. The 5-second timer refreshes the race box and,
 * in OddsTime mode, runs a scheduler tick. Load must follow construction: it fixes the size,
 * starts the timer and may ask to download. Minimising moves the window to the tray when one
 * exists, and closing shuts the program's windows down once.
 */
#include "ui/main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/MeetingLabels.h"
#include "ui/UiStyle.h"
#include "ui/about/frmAbout.h"
#include "ui/config/frmConfig.h"
#include "ui/main/clsTray.h"
#include "ui/progress/ProgressStrip.h"
#include "ui/oddsbrowser/frmView.h"
#include "windowlogic/main/MainRaces.h"
#include "windowlogic/main/MainTitle.h"
#include "windowlogic/main/RaceBox.h"
#include "windowlogic/main/TrayMenu.h"

namespace velmora {
namespace {

using ui::Twips;

// Also the period of the scheduler ticks, since those run from the same timeout.
constexpr int kTimerMs = 5000;
// Shared by the button and RightColumnWidth, so the column is wide enough for the caption.
const QString kArchiveCaption = QStringLiteral("この日のデータをアーカイブ");

// Every label, the race box and the odds browser opened from here use only the first meeting of
// the table.
const KaisaiRecord& Meeting0(const mMain& m) { return m.Meetings()[0]; }

}  // namespace

// The flags leave out a maximise button; together with setFixedSize in Load, the window keeps one
// size. Open goes through openUrl_, which by default asks QDesktopServices.
frmMain::frmMain(mMain& main, const SiteConfig& site, MainWindowActions& actions, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      main_(main),
      site_(site),
      actions_(actions),
      tray_(new clsTray(this)),
      openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(ui::Q(windowlogic::MainWindowTitle(MachineUtcOffsetSeconds())));
  setWindowIcon(ui::VelmoraIcon());
  BuildPanel();
  BuildMenus();
  // A new day (F1, the morning's refresh of the unattended mode, another
  // window) shows at once.
  meetingsChanged_ = main_.Meetings().Subscribe([this](MeetingTable::Change change) {
    if (change == MeetingTable::Change::Replaced) DrawKaisaiInfo();
  });
  // Configured here but started only in Load.
  raceTimer_.setInterval(kTimerMs);
  connect(&raceTimer_, &QTimer::timeout, this, &frmMain::OnRaceTimer);
  connect(tray_, &clsTray::Click, this, &frmMain::OnTrayClick);
  BuildTrayMenu();
}

// A right click on the icon: the window back, the unattended mode's state, quit.
void frmMain::BuildTrayMenu() {
  // Parented to the window, which owns it; clsTray only keeps the pointer.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("mTray"));
  // The entries depend on OddsTimeMode, and a separator always comes before Quit. The state entry
  // shows text and its enabled flag, with nothing connected to it.
  for (const windowlogic::TrayMenuEntry& entry : windowlogic::TrayMenuEntries(main_.OddsTimeMode)) {
    if (entry.command == windowlogic::TrayCommand::Quit) menu->addSeparator();
    QAction* action = menu->addAction(ui::Q(entry.text));
    action->setEnabled(entry.enabled);
    switch (entry.command) {
      case windowlogic::TrayCommand::ShowWindow:
        action->setObjectName(QStringLiteral("mTrayShow"));
        connect(action, &QAction::triggered, this, [this] { ShowFromTray(); });
        break;
      case windowlogic::TrayCommand::UnattendedState:
        action->setObjectName(QStringLiteral("mTrayState"));
        break;
      case windowlogic::TrayCommand::Quit:
        action->setObjectName(QStringLiteral("mTrayQuit"));
        // Quit goes through close(), so the shutdown steps in closeEvent run.
        connect(action, &QAction::triggered, this, [this] { close(); });
        break;
    }
  }
  tray_->SetContextMenu(menu);
}

frmMain::~frmMain() = default;

// The width of the right-hand column: its designed width, or more when the
// longest text it shows (the first-run placeholder, a date, the archive
// button's caption) needs it in the fonts at hand.
int frmMain::RightColumnWidth() const {
  // Worked example: if the archive caption measures 150 px in the button font, the column needs at
  // least 174 px; the result is never narrower than Twips(2205).
  const QFontMetrics gothic(ui::MakeFont(ui::FontFace::Gothic, 9.75));
  const QFontMetrics button(font());
  constexpr int kLabelMargin = 8;
  constexpr int kButtonMargin = 24;
  // The date sample, with its trailing space, matches the widest output of the format
  // DrawKaisaiInfo uses, including the space it appends.
  const int needed = std::max({gothic.horizontalAdvance(QStringLiteral("開催情報を取得してください")) + kLabelMargin,
                               gothic.horizontalAdvance(QStringLiteral("0000年00月00日(土) ")) + kLabelMargin,
                               button.horizontalAdvance(kArchiveCaption) + kButtonMargin});
  return std::max(Twips(2205), needed);
}

void frmMain::BuildPanel() {
  auto* panel = new QWidget(this);
  const int right = RightColumnWidth();
  // Left column up to Twips(1110), then the right column, then a Twips(60) margin; the height is
  // fixed.
  panel->setFixedSize(Twips(1110) + right + Twips(60), Twips(1440));
  setCentralWidget(panel);

  picProg_ = new ProgressStrip(panel);
  picProg_->setObjectName(QStringLiteral("picProg"));
  // The strip spans the panel, leaving Twips(60) on each side.
  picProg_->setGeometry(Twips(60), Twips(60), panel->width() - Twips(120), Twips(135));

  auto* shape1 = new QLabel(panel);
  shape1->setObjectName(QStringLiteral("Shape1"));
  shape1->setGeometry(Twips(60), Twips(255), Twips(975), Twips(495));
  shape1->setAutoFillBackground(true);
  QPalette dark = shape1->palette();
  dark.setColor(QPalette::Window, ui::FromBgr(0x404040));
  dark.setColor(QPalette::WindowText, Qt::white);
  shape1->setPalette(dark);

  // A child of the dark shape that fills it; the event filter turns a left click on it into
  // opening the odds browser.
  lblRaceNo_ = new QLabel(QStringLiteral("-- R"), shape1);
  lblRaceNo_->setObjectName(QStringLiteral("lblRaceNo"));
  lblRaceNo_->setGeometry(0, 0, shape1->width(), shape1->height());
  lblRaceNo_->setAlignment(Qt::AlignCenter);
  lblRaceNo_->setFont(ui::MakeFont(ui::FontFace::ArialBlack, 15.75, true));
  lblRaceNo_->installEventFilter(this);

  lblTime_ = new QLabel(QStringLiteral("10:00"), panel);
  lblTime_->setObjectName(QStringLiteral("lblTime"));
  lblTime_->setGeometry(Twips(60), Twips(765), Twips(975), Twips(270));
  lblTime_->setAlignment(Qt::AlignCenter);
  lblTime_->setFont(ui::MakeFont(ui::FontFace::Arial, 9.75, true));

  lblDate_ = new QLabel(panel);
  lblDate_->setObjectName(QStringLiteral("lblDate"));
  lblDate_->setGeometry(Twips(1110), Twips(255), right, Twips(300));
  lblDate_->setAlignment(Qt::AlignCenter);
  lblDate_->setFont(ui::MakeFont(ui::FontFace::Gothic, 9.75));
  lblDate_->setFrameShape(QFrame::Box);
  lblDate_->setAutoFillBackground(true);
  QPalette yellow = lblDate_->palette();
  yellow.setColor(QPalette::Window, ui::FromBgr(0xC0FFFF));
  yellow.setColor(QPalette::WindowText, Qt::black);
  lblDate_->setPalette(yellow);

  lblCor_ = new QLabel(QStringLiteral("コース"), panel);
  lblCor_->setObjectName(QStringLiteral("lblCor"));
  lblCor_->setGeometry(Twips(1110), Twips(600), right, Twips(300));
  lblCor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblCor_->setFont(ui::MakeFont(ui::FontFace::Gothic, 9.75));

  // The control keeps its name; its caption says what it does.
  command1_ = new QPushButton(kArchiveCaption, panel);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setGeometry(Twips(1110), Twips(1050), right, Twips(330));
  // Disabled when the build has no archive action, like the menu entries below.
  command1_->setEnabled(actions_.IsAvailable(MainAction::ArchiveDay));
  connect(command1_, &QPushButton::clicked, this, &frmMain::ArchiveDay);
}

// An empty key sequence sets no shortcut. The function is copied into the slot, so temporaries can
// be passed.
QAction* frmMain::AddItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                          const std::function<void()>& run, bool enabled) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  if (!key.isEmpty()) action->setShortcut(key);
  action->setEnabled(enabled);
  connect(action, &QAction::triggered, this, [run] { run(); });
  return action;
}

void frmMain::BuildMenus() {
  auto available = [this](MainAction a) { return actions_.IsAvailable(a); };
  QMenu* net = menuBar()->addMenu(QStringLiteral("ﾈｯﾄ(&N)"));
  net->setObjectName(QStringLiteral("mnuNet"));
  AddItem(
      net, QStringLiteral("mKaisaiDownload"), QStringLiteral("開催情報をダウンロードする"), Qt::Key_F1,
      [this] { DownloadKaisaiInfo(); }, available(MainAction::DownloadMeetings));
  AddItem(
      net, QStringLiteral("mDownloadList"), QStringLiteral("ダウンロード一覧画面"), Qt::Key_F2,
      [this] { Guarded([this] { actions_.ShowDownloadList(this); }); }, available(MainAction::ShowDownloadList));
  AddItem(net, QStringLiteral("mNankanSite"), QStringLiteral("南関東のウェブサイトを開く"), Qt::Key_F3,
          [this] { OpenNankanSite(); });
  AddItem(net, QStringLiteral("mSpat4Site"), QStringLiteral("SPAT4サイトを開く"), {}, [this] { OpenSpat4Site(); });
  AddItem(net, QStringLiteral("mLive"), QStringLiteral("レース中継を見る"), Qt::Key_F4, [this] { OpenLive(); });
  AddItem(net, QStringLiteral("mUserSite"), QStringLiteral("ユーザー登録サイト"), {}, [this] { OpenUserSite(); });
  AddItem(
      net, QStringLiteral("mCalendar"), QStringLiteral("他の開催日"), Qt::Key_F5,
      [this] {
        // Redraws after the calendar returns, whatever change the table reported.
        Guarded([this] {
          actions_.ShowCalendar(this);
          DrawKaisaiInfo();
        });
      },
      available(MainAction::ShowCalendar));
  AddItem(net, QStringLiteral("mExit"), QStringLiteral("終了"), QKeySequence(Qt::CTRL | Qt::Key_Q),
          [this] { close(); });

  QMenu* odds = menuBar()->addMenu(QStringLiteral("ｵｯｽﾞ(&O)"));
  odds->setObjectName(QStringLiteral("mnuOdds"));
  AddItem(
      odds, QStringLiteral("mOddsBrowser"), QStringLiteral("オッズブラウザ"), QKeySequence(Qt::CTRL | Qt::Key_O),
      [this] { OpenOddsBrowser(); }, available(MainAction::ShowOddsBrowser));
  odds->addSeparator();
  AddItem(
      odds, QStringLiteral("mPatAllOdds"), QStringLiteral("PAT一括オッズ出力"), {}, [this] { OutputPatAllData(); },
      available(MainAction::OutputPatAllData));
  AddItem(
      odds, QStringLiteral("mPatKaisaiInfo"), QStringLiteral("PAT投票要項出力"), {}, [this] { OutputPatKaisaiInfo(); },
      available(MainAction::OutputPatKaisaiInfo));
  // Layout 1 opens Output1, and any other value opens Output2 (see OpenPatFolder).
  AddItem(odds, QStringLiteral("mOpenPat98"), QStringLiteral("PAT98出力フォルダを開く"), {},
          [this] { OpenPatFolder(1); });
  AddItem(odds, QStringLiteral("mOpenPatV50"), QStringLiteral("PAT V50出力フォルダを開く"), {},
          [this] { OpenPatFolder(2); });

  QMenu* option = menuBar()->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&P)"));
  option->setObjectName(QStringLiteral("mnuOption"));
  AddItem(option, QStringLiteral("mConfig"), QStringLiteral("環境設定"), {}, [this] { ShowConfig(); });
  QMenu* reconvert = option->addMenu(QStringLiteral("再変換"));
  reconvert->setObjectName(QStringLiteral("mReconvert"));
  // Disabling the submenu disables all three conversions at once.
  reconvert->setEnabled(available(MainAction::Reconvert));
  AddItem(reconvert, QStringLiteral("mReconvertRaceform"), QStringLiteral("出馬表再変換"), {},
          [this] { Reconvert(RaceFileKind::Raceform); });
  AddItem(reconvert, QStringLiteral("mReconvertOdds"), QStringLiteral("オッズ再変換"), {},
          [this] { Reconvert(RaceFileKind::Odds); });
  AddItem(reconvert, QStringLiteral("mReconvertSeiseki"), QStringLiteral("成績再変換"), {},
          [this] { Reconvert(RaceFileKind::Seiseki); });
  AddItem(option, QStringLiteral("mVersion"), QStringLiteral("バージョン"), {}, [this] { ShowVersion(); });
}

void frmMain::Load() {
  // Top-left of the primary screen's free area, then sized to its contents and fixed there.
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().topLeft());
  adjustSize();
  setFixedSize(size());
  raceTimer_.start();
  // The tray takes the window's icon, but the icon appears only when the window is minimised.
  tray_->SetIcon(windowIcon());
  tray_->SetToolTipText(QStringLiteral("ベルモラSPAT4"));

  // In OddsTime mode no box and no question appear at start; the scheduler does the downloads.
  if (!main_.OddsTimeMode) {
    // A damaged meeting file left the table empty: said before the question
    // that follows, so that the empty day is not taken for a day not fetched.
    if (!main_.MeetingFileError().empty()) {
      main_.Env().ui.ShowMessage(main_.MeetingFileError(), ui::S(ui::MessageCaption()), MessageIcon::Warning,
                                 MessageButtons::Ok);
    }
    // Yes runs the same download as F1, with its own message on failure.
    const bool stale = windowlogic::MeetingInfoIsStale(Meeting0(main_), main_.Env().clock.Today());
    if (stale && main_.Env().ui.ShowMessage("開催情報が取得されていません。取得しますか？", ui::S(ui::MessageCaption()),
                                            MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes) {
      DownloadKaisaiInfo();
    }
  }
  // Drawn in every case, because a declined or failed download replaces nothing and so triggers no
  // redraw.
  DrawKaisaiInfo();
  // Started after the labels are drawn; the result is not checked, and a missing profile leaves
  // the ticks doing nothing.
  if (main_.OddsTimeMode) actions_.StartScheduler(main_.Env().programFolder.TimeEventProfile());
}

// With no date, placeholders are shown and the race box is not computed; the course placeholder is
// what a failed download leaves on screen.
void frmMain::DrawKaisaiInfo() {
  const KaisaiRecord& k = Meeting0(main_);
  if (k.Date.IsEmpty()) {
    lblCor_->setText(QStringLiteral("開催情報を取得してください"));
    lblDate_->setText(QStringLiteral("------"));
    lblRaceNo_->setText(QStringLiteral("1R"));
    lblTime_->setText(QStringLiteral("--:--"));
    return;
  }
  lblCor_->setText(ui::Q(MeetingTitle(k, MeetingTitleStyle::DayOrdinal)));
  lblDate_->setText(ui::Q(k.Date.Format("yyyy年mm月dd日(aaa)") + " "));
  ShowRaceBox();
}

int frmMain::NextRace() const { return windowlogic::NextRace(Meeting0(main_), main_.Env().clock.Now()); }

// The race box: the next race, or after the day's last race that the day is
// over (a click then opens the last race).
void frmMain::ShowRaceBox() {
  // boxRace_ holds the race a click opens; with no date it keeps its previous value.
  const KaisaiRecord& k = Meeting0(main_);
  if (k.Date.IsEmpty()) return;
  const windowlogic::RaceBox box = windowlogic::MainRaceBox(k, main_.Env().clock.Now());
  lblRaceNo_->setText(ui::Q(box.number));
  lblTime_->setText(ui::Q(box.time));
  lblRaceNo_->setToolTip(ui::Q(box.tip));
  lblTime_->setToolTip(ui::Q(box.tip));
  boxRace_ = box.race;
}

// Always meeting 0, with the race chosen from the current time.
void frmMain::OpenOddsBrowser() {
  if (!actions_.IsAvailable(MainAction::ShowOddsBrowser)) return;
  const int race = windowlogic::OddsBrowserRace(Meeting0(main_), main_.Env().clock.Now());
  Guarded([this, race] { actions_.ShowOddsBrowser(this, 0, race); });
}

void frmMain::OnRaceTimer() {
  ShowRaceBox();
  if (main_.OddsTimeMode) RunSchedulerTick();
}

// After closing, ticks do nothing. The default result has closeProgram false, so a tick skipped
// inside Guarded never closes the window.
void frmMain::RunSchedulerTick() {
  // A tick that comes while an earlier one (or a menu command) is still
  // downloading is skipped: the running pass already holds the session.
  if (busy_ || closed_) return;
  ActionResult result;
  Guarded([&] { result = actions_.SchedulerTick(); });
  // Closed only after Guarded has cleared busy_.
  if (result.closeProgram) close();
}

// A call made while busy_ is set is dropped, not queued. Actions let window events run while they
// work, so a menu or the timer can fire during one.
void frmMain::Guarded(const std::function<void()>& fn) {
  if (busy_) return;
  busy_ = true;
  fn();
  busy_ = false;
}

// A negative maximum counts as 0, and then Progress only counts.
void frmMain::ProgressMax(int maximum) {
  picProg_->SetFraction(0.0);
  picProg_->SetBackground(palette().color(QPalette::Button));
  progressCount_ = 0;
  progressMax_ = maximum < 0 ? 0 : maximum;
}

// Example with maximum 4: counts 1 to 4 set 0.25, 0.5, 0.75 and 1.0; at 4 the full strip is held
// for restartPauseMs_ and then reset to 0. Later counts do not move it.
void frmMain::Progress() {
  ++progressCount_;
  if (progressMax_ == 0) return;
  if (progressCount_ <= progressMax_) picProg_->SetFraction(static_cast<double>(progressCount_) / progressMax_);
  if (progressCount_ == progressMax_) {
    picProg_->Hold(restartPauseMs_);
    picProg_->SetFraction(0.0);
  }
}

void frmMain::DownloadKaisaiInfo() {
  Guarded([this] { Report(actions_.DownloadMeetings()); });
}

// Nothing is shown for an empty message or a NotAvailable action; Done gets an information icon
// and Failed a warning.
void frmMain::Report(const ActionResult& result) {
  if (result.message.empty() || result.status == ActionStatus::NotAvailable) return;
  main_.Env().ui.ShowMessage(result.message, ui::S(ui::MessageCaption()),
                             result.Ok() ? MessageIcon::Information : MessageIcon::Warning, MessageButtons::Ok);
}

// An invalid or empty URL is not passed to the opener. On failure the box names the target, shown
// as a path for local files, and gives advice for a file manager or a browser; returns whether it
// opened.
bool frmMain::Open(const QUrl& url, const char* what) {
  if (url.isValid() && !url.isEmpty() && openUrl_(url)) return true;
  const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString();
  const std::string text = std::string(what) + "を開けませんでした。\n" + ui::S(target) +
                           (url.isLocalFile() ? "\nファイルマネージャーを起動できないか、フォルダがありません。"
                                              : "\nウェブブラウザを起動できません。");
  main_.Env().ui.ShowMessage(text, ui::S(ui::MessageCaption()), MessageIcon::Warning, MessageButtons::Ok);
  return false;
}

void frmMain::OpenNankanSite() { Open(QUrl(ui::Q(site_.NankanUrl())), "南関東のウェブサイト"); }

void frmMain::OpenLive() { Open(QUrl(ui::Q(site_.NankanUrl() + "/live_ie.html")), "レース中継"); }

void frmMain::OpenSpat4Site() {
  Open(QUrl(ui::Q(site_.SiteUrl())), "SPAT4サイト");
  // The login keys are not typed into the browser (no input simulation
  // here); the subscriber number waits on the clipboard instead.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->clear();
    clipboard->setText(QString::number(main_.Settings.ID));
  }
}

void frmMain::OpenUserSite() {
  // With no URL set, an information box only; fromUserInput also accepts addresses without a
  // scheme.
  if (main_.Settings.UserUrl.empty()) {
    Inform("環境設定画面で、開きたいサイトを登録してください");
    return;
  }
  Open(QUrl::fromUserInput(ui::Q(main_.Settings.UserUrl)), "ユーザー登録サイト");
}

void frmMain::OpenPatFolder(int layout) {
  const std::string& folder = layout == 1 ? main_.Settings.Output1 : main_.Settings.Output2;
  const char* what = layout == 1 ? "PAT98出力フォルダ" : "PAT V50出力フォルダ";
  if (folder.empty()) {
    main_.Env().ui.ShowMessage(std::string(what) + "が設定されていません。ｵﾌﾟｼｮﾝの「環境設定」で指定してください。",
                               ui::S(ui::MessageCaption()), MessageIcon::Warning, MessageButtons::Ok);
    return;
  }
  Open(QUrl::fromLocalFile(ui::Q(folder)), what);
}

void frmMain::Inform(const char* text) {
  main_.Env().ui.ShowMessage(text, ui::S(ui::MessageCaption()), MessageIcon::Information, MessageButtons::Ok);
}

// A completed run with no message gets a fixed completion note; a message is reported as usual,
// and NotAvailable stays silent.
void frmMain::OutputPatAllData() {
  Guarded([this] {
    const ActionResult result = actions_.OutputPatAllData();
    if (result.status == ActionStatus::NotAvailable) return;
    if (result.message.empty()) {
      Inform("一括出力が終了しました");
    } else {
      Report(result);
    }
  });
}

// Says nothing when done (the exporter shows its own failures); an action
// that did not run says why.
void frmMain::OutputPatKaisaiInfo() {
  Guarded([this] { Report(actions_.OutputPatKaisaiInfo()); });
}

// Same reporting as OutputPatAllData: a fixed note when there is no message.
void frmMain::Reconvert(RaceFileKind kind) {
  Guarded([this, kind] {
    const ActionResult result = actions_.Reconvert(kind);
    if (result.status == ActionStatus::NotAvailable) return;
    if (result.message.empty()) {
      Inform("再変換が終了しました");
    } else {
      Report(result);
    }
  });
}

void frmMain::ArchiveDay() {
  Guarded([this] { Report(actions_.ArchiveDay()); });
}

void frmMain::ShowConfig() {
  // The font setting is compared before and after the dialog; only a change makes every frmView
  // child of this window apply it.
  const std::int32_t font = main_.Settings.Font;
  frmConfig dialog(main_, main_.Env().ui, this);
  dialog.exec();
  // A new font size shows at once in the open odds browser and its views.
  if (main_.Settings.Font != font) {
    for (frmView* browser : findChildren<frmView*>()) browser->ApplyFontSetting();
  }
}

void frmMain::ShowVersion() {
  frmAbout about(this, &main_.Env().ui);
  about.exec();
}

void frmMain::OnTrayClick() {
  // Clicks matter only while the window sits in the tray.
  if (!inTray_) return;
  ShowFromTray();
}

void frmMain::ShowFromTray() {
  // Leaves the tray state first, so the deferred hide in changeEvent does nothing if it has not
  // yet run.
  inTray_ = false;
  tray_->DeleteIcon();
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void frmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Acts only on a change into the minimised state while not already in the tray.
  if (event->type() != QEvent::WindowStateChange || !isMinimized() || inTray_) return;
  if (!tray_->AddIcon()) return;  // no notification area: an ordinary minimised window
  inTray_ = true;
  // Hidden once the state change is through.
  QTimer::singleShot(0, this, [this] {
    if (inTray_) hide();
  });
}

void frmMain::closeEvent(QCloseEvent* event) {
  // closed_ makes the shutdown run once, even when close is reached again from the tray, the
  // scheduler or another window.
  if (!closed_) {
    closed_ = true;
    raceTimer_.stop();
    tray_->DeleteIcon();
    inTray_ = false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The other visible top-level windows are closed in reverse list order before the settings are
    // saved.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
      if (*it != this && (*it)->isVisible()) (*it)->close();
    }
    main_.SaveSettings();
    emit Closed();
  }
  event->accept();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblRaceNo_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The click is consumed even when nothing opens: before the race box is computed, or when the
    // browser is not available.
    if (const int race = boxRace_; race > 0 && actions_.IsAvailable(MainAction::ShowOddsBrowser)) {
      Guarded([this, race] { actions_.ShowOddsBrowser(this, 0, race); });
    }
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace velmora
