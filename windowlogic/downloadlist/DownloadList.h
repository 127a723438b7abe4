#pragma once
// What the download selection window (frmSelectINET) computes: the meeting
// list, the twelve race rows (post time, per kind the file time + "現在" in
// blue or "未取得"), the ticks and their shortcuts, the download flags they
// become, the bet-type mask of the limited download, the designated race of
// the side panel and whether the download buttons may be used today.
//
// A tick is a check box state; it is stored as the download flag of its
// race and kind (0 none, 1 download, 2 greyed), as the original did.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/BetType.h"
#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "core/RaceFileKind.h"
#include "windowlogic/Cell.h"

namespace velmora::windowlogic {

enum class Tick { Unchecked = 0, Checked = 1, Grayed = 2 };

// The three columns of boxes, chkOdds, chkForm, chkSeiseki: the race file
// kinds in the order the windows list them.
inline constexpr int kDownloadKinds = static_cast<int>(kRaceFileKinds);
inline constexpr const std::array<RaceFileKind, kRaceFileKinds>& kColumnKinds = kRaceFileKindsShown;
inline constexpr int kRows = kMaxRaces;

using RowTicks = std::array<Tick, kDownloadKinds>;
using Ticks = std::array<RowTicks, kRows>;
using RowMask = std::array<bool, kRows>;

// The mask of the full download, and the odds pools of the limited one
// (ckOdds 0..6 in the order of core's pool table: 単複, 枠連/単, 馬連,
// ワイド, 馬単, ３連複, ３連単).
inline constexpr std::int32_t kFullDownloadMask = 255;
inline constexpr int kPoolBoxes = static_cast<int>(kOddsPools);
using BetTicks = std::array<bool, kPoolBoxes>;
inline constexpr BetTicks kDefaultBetTicks = [] {
  BetTicks ticks{};
  for (std::size_t p = 0; p < kOddsPools; ++p) ticks[p] = kOddsPoolTable[p].inLimitedDownload;
  return ticks;
}();
// Texts of ckOdds.
const std::array<std::string, kPoolBoxes>& BetTypeTexts();
// The limited download's mask: bit c + 1 (value 2^c) per ticked ckOdds(c);
// the default ticks give 31, 単複 + 馬連 + ３連単 give 69.
std::int32_t LimitedDownloadMask(const BetTicks& ticks);

// cbKaisai: one entry per meeting with a date, in table order.
struct MeetingEntry {
  int meeting = 0;  // index into the meeting table
  std::string text;
};
// "2007年03月13日(火)  第12回大井3日目"
std::string MeetingEntryText(const KaisaiRecord& meeting);
std::vector<MeetingEntry> MeetingEntries(std::span<const KaisaiRecord> meetings);

// The colours of a box caption: blue for a file on disk, black otherwise.
inline constexpr Rgb kFileColor{0, 0, 255};
inline constexpr Rgb kNoFileColor{0, 0, 0};
// The panel behind the column titles.
inline constexpr Rgb kTitlePanelColor{255, 224, 192};

struct BoxView {
  std::string text;  // "hh:nn現在", "未取得" or "---"
  Rgb color = kNoFileColor;
  Tick tick = Tick::Unchecked;
  bool enabled = false;
  bool visible = false;
};

struct RowView {
  bool hasRace = false;
  std::string raceNo;  // "5R", empty without a race
  std::string time;    // "hh:nn"
  bool timeEnabled = false;
  std::array<BoxView, kDownloadKinds> boxes{};
  bool viewEnabled = false;  // btnView
};

// Row i (0..11) shows race i + 1 when its post time has an hour above 0.
bool RowHasRace(const KaisaiRecord& meeting, int row);
RowMask RowsWithRace(const KaisaiRecord& meeting);
// The caption and colour of a box for a file time (0: no file).
std::string BoxCaption(DateTime fileTime);
Rgb BoxColor(DateTime fileTime);
DateTime FileTime(const KaisaiRecord& meeting, int row, RaceFileKind kind);
std::int16_t DownloadFlag(const KaisaiRecord& meeting, int row, RaceFileKind kind);
Tick TickOfFlag(std::int16_t flag);

// Row i of meeting k as it is drawn: ticks from the download flags.
RowView DrawRow(const KaisaiRecord& meeting, int row);
// The ticks of every row as drawn from the flags.
Ticks TicksOf(const KaisaiRecord& meeting);
// The download flags the ticks make for the meeting (rows without a race
// store unticked, as their boxes are), for MeetingTable::SetRequests.
DownloadRequests RequestsOfTicks(const Ticks& ticks, const KaisaiRecord& meeting);

// Whether a download pass would fetch anything: a race of a meeting with a
// date ticked (download flag 1) for its odds, race card or results. A pass
// without one would log in for nothing.
bool AnyDownloadRequested(std::span<const KaisaiRecord> meetings);
// What the window says instead of running such a pass.
std::string NothingTickedText();

// After a download pass: for every race whose file time of a kind is now
// set, the box takes the meeting's download flag again.
void TakeTicksAfterDownload(Ticks& ticks, const KaisaiRecord& meeting);

// --- Shortcuts ---------------------------------------------------------

// lblTime(i) click: the odds box flips (unticked -> ticked; ticked or greyed
// -> unticked) and the race-card box takes the same value.
void ClickPostTime(Ticks& ticks, int row);
// btnAll(c): when row 0's box of the column is unticked every enabled box
// of the column is ticked, otherwise every enabled box is unticked.
void SelectAll(Ticks& ticks, const RowMask& enabled, RaceFileKind column);

enum class Direction { Before = 0, After = 1 };  // cbSelect(1): 以前全部, 以後全部
const std::array<std::string, 2>& DirectionTexts();
// btnChk(c): ticks column c of the races up to (Before) or from (After) the
// designated entry `designated` (race designated + 1); never unticks. Only
// rows with a race take part.
void TickFromDesignated(Ticks& ticks, const RowMask& races, int designated, Direction direction, RaceFileKind column);

// --- The side panel's designated race ------------------------------------

// cbSelect(0): "1R" ... for every row with a race.
std::vector<std::string> DesignatedEntries(const KaisaiRecord& meeting);
// The entry selected after meeting k's rows are drawn: the remembered index
// limited to the last entry, 0 when the shown meeting's date is later than
// the date of meeting 1 (always so with one meeting), -1 for an empty list.
int DesignatedIndex(int remembered, int entryCount, DateTime shownDate, DateTime meeting1Date);

// --- The day ------------------------------------------------------------

inline constexpr const char* kOffDayMessage =
    "オッズのダウンロードをする前に、開催情報を取得してください。尚、開催日以外は開催情報の取得は出来ません";
// True when today is not the date of meeting 0 (also when there is none).
bool IsOffDay(DateTime today, DateTime meeting0Date);
// The download buttons after opening: off on another day unless "/debug".
bool DownloadButtonsEnabled(bool offDay, bool debugSwitch);

// Window widths in twips with the side panel closed and open.
inline constexpr int kClosedWidthTwips = 6240;
inline constexpr int kOpenWidthTwips = 7635;

}  // namespace velmora::windowlogic
