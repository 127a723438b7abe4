#pragma once
// What the time events ask of the rest of the program. The scheduler decides
// which event is due and sets the download requests in the meeting table
// itself; these operations do the work. The window program and the headless
// runner each hand the scheduler their own implementation.
//
// Every call runs on the scheduler's thread and may take long; the work may
// let window events run (and so a timer tick come in), which the scheduler
// guards against.

#include <array>
#include <cstdint>

#include "core/KaisaiRecord.h"

namespace velmora {

class TimeEventActions {
 public:
  virtual ~TimeEventActions() = default;

  // Action 1: logs in, makes the site's meetings the meeting table (fresh
  // records), saves the day's KaisaiInfo.KAI and sets LastDate. True when
  // the site named a meeting.
  virtual bool UpdateKaisaiInfo() = 0;
  // The download pass over the requests of every meeting in the table, with
  // the bet-type mask (255 = all), without windows and keeping timeline
  // copies of the odds. It must refresh the file times of the table
  // (RaceformTime, OddsTime, SeisekiTime) before it returns, login or not:
  // the race actions judge their success by them.
  virtual void DownloadData(std::int32_t mask) = 0;
  // Action 8: the day archive of the first meeting's day folder.
  virtual void ArchiveFile() = 0;
  // Action 9: the meeting information through the Nankan.api component made
  // the meeting table. True when it was obtained and loaded.
  virtual bool DownloadNankanKaisaiInfo() = 0;
  // Action 7: end the program once the current tick is over.
  virtual void CloseProgram() = 0;

  // Around the actions of one tick, asked only when an event is due (the
  // program folder's writer lock). False from BeginActions: the tick runs
  // nothing and marks nothing done, so the events due now are tried again
  // at the next tick. EndActions follows every BeginActions that gave true.
  virtual bool BeginActions() { return true; }
  virtual void EndActions() {}
};

}  // namespace velmora
