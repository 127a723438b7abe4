#pragma once
// The odds history's update after a download pass (history/): the day of
// the meeting table imported again into the settings' database (HistoryDb,
// or history.sqlite3 in the program folder) when the settings ask for it
// (HistoryUpdate=1). What failed is logged under "UpdateHistory".

#include "history/HistoryImport.h"
#include "program/mMain.h"

namespace velmora {

// The settings' database: HistoryDb, or history.sqlite3 in the program folder.
std::string HistoryDatabase(const mMain& main);

// Imports the meeting table's day when HistoryUpdate is 1; nothing
// (an empty summary) otherwise or without a day.
history::ImportSummary UpdateHistoryAfterPass(mMain& main);

}  // namespace velmora
