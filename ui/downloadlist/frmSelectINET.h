#pragma once
// The download selection window (取得する情報を選択してください): one stored
// meeting at a time in twelve race rows with their post times and, per kind
// (odds, race card, results), the time of the file on disk + "現在" in blue
// or "未取得". The ticks are the meeting table's download flags: they are
// stored before a meeting change, a download and on closing, so none is
// lost. 全てﾀﾞｳﾝﾛｰﾄﾞ / 限定ﾀﾞｳﾝﾛｰﾄﾞ run one download pass with the progress
// window (through the hooks the program gives) and show the new file
// times when it ends; 表示 opens the odds browser at the row's race.
//
// What the window computes comes from windowlogic/downloadlist; this class
// holds the widgets and the user's events.

#include <QDialog>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>

#include "core/MeetingTable.h"
#include "program/mMain.h"
#include "windowlogic/downloadlist/DownloadList.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace velmora {

// What the window asks of the program.
struct DownloadListHooks {
  // One download pass over the meeting table's requests with the progress
  // window (odds page groups of `mask`); false when it could not run.
  std::function<bool(std::int32_t mask)> download;
  // The odds browser at race `race` of meeting `meeting` (table index).
  std::function<void(int meeting, int race)> showRace;
};

class frmSelectINET : public QDialog {
  Q_OBJECT

 public:
  frmSelectINET(mMain& main, DownloadListHooks hooks, QWidget* owner = nullptr);
  ~frmSelectINET() override;

  // The opening: centred, the meeting list, the side panel closed, the
  // message on a day other than meeting 0's (download buttons disabled
  // unless "/debug"), the file times refreshed, meeting 0 drawn. Call once
  // before show().
  void Load();

  // User commands, as the controls call them.
  void SelectMeeting(int listIndex);    // cbKaisai
  void ClickPostTime(int row);          // lblTime(row)
  void SelectAll(int column);           // btnAll(column): 0 odds, 1 race card, 2 results
  void TickFromDesignated(int column);  // btnChk(column)
  void ToggleSidePanel();               // btnOpen
  void Download(int button);            // btnDownload: 0 full, 1 limited
  void View(int row);                   // btnView(row)
  // The ticks on screen become the shown meeting's download flags.
  void StoreTicks();

  // Inspection and test hooks.
  int ShownMeeting() const { return shown_; }
  bool SidePanelOpen() const { return sideOpen_; }
  bool Downloading() const { return downloading_; }
  windowlogic::Ticks ScreenTicks() const;
  std::int32_t LimitedMask() const;
  QComboBox* MeetingList() const { return cbKaisai_; }
  QLabel* RaceNoLabel(int row) const { return rows_.at(static_cast<std::size_t>(row)).raceNo; }
  QLabel* TimeLabel(int row) const { return rows_.at(static_cast<std::size_t>(row)).time; }
  QCheckBox* Box(int row, int column) const;
  QPushButton* ViewButton(int row) const { return rows_.at(static_cast<std::size_t>(row)).view; }
  QPushButton* AllButton(int column) const { return btnAll_.at(static_cast<std::size_t>(column)); }
  QToolButton* OpenButton() const { return btnOpen_; }
  QComboBox* DesignatedList() const { return cbSelect0_; }
  QComboBox* DirectionList() const { return cbSelect1_; }
  QPushButton* CheckButton(int column) const { return btnChk_.at(static_cast<std::size_t>(column)); }
  QCheckBox* BetBox(int betType) const { return ckOdds_.at(static_cast<std::size_t>(betType)); }
  QPushButton* DownloadButton(int button) const { return btnDownload_.at(static_cast<std::size_t>(button)); }
  QPushButton* CloseButton() const { return btnClose_; }

 public slots:
  // Escape: as closing (the ticks are stored; not while a pass runs).
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    QLabel* raceNo = nullptr;
    QLabel* time = nullptr;
    std::array<QCheckBox*, windowlogic::kDownloadKinds> boxes{};
    QPushButton* view = nullptr;
  };

  void Build();
  void BuildSidePanel();
  void FillMeetingList();
  // The rows of the shown meeting from the table (ticks from the flags).
  void DrawRows();
  // Only the file-time captions and colours (the ticks on screen stay).
  void DrawCaptions();
  void ApplyTicks(const windowlogic::Ticks& ticks);
  void SetBusy(bool busy);
  void SetSidePanel(bool open);
  void OnMeetingsChanged(MeetingTable::Change change);
  const KaisaiRecord* ShownRecord() const;

  mMain& main_;
  DownloadListHooks hooks_;
  int shown_ = -1;      // index into the meeting table; -1: none
  int designated_ = 1;  // remembered index of cbSelect(0)
  bool sideOpen_ = false;
  bool downloading_ = false;
  bool buttonsAllowed_ = true;  // the download buttons after the day check
  int windowHeight_ = 0;
  MeetingTable::Subscription meetingsChanged_;

  QComboBox* cbKaisai_ = nullptr;
  QToolButton* btnOpen_ = nullptr;
  std::array<Row, windowlogic::kRows> rows_{};
  std::array<QPushButton*, windowlogic::kDownloadKinds> btnAll_{};
  QComboBox* cbSelect0_ = nullptr;
  QComboBox* cbSelect1_ = nullptr;
  std::array<QPushButton*, windowlogic::kDownloadKinds> btnChk_{};
  std::array<QCheckBox*, windowlogic::kPoolBoxes> ckOdds_{};
  std::array<QPushButton*, 2> btnDownload_{};
  QPushButton* btnClose_ = nullptr;
};

}  // namespace velmora
