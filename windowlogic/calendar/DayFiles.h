#pragma once
// Whether a day picked in the calendar has anything to show: its meeting
// file may be there while no race of it was ever downloaded.

#include <span>
#include <string>

#include "core/KaisaiRecord.h"

namespace velmora::windowlogic {

// Races of the meetings (those with a date) that have a race card, odds or
// results file, as the meeting table's file times say.
int RacesWithFiles(std::span<const KaisaiRecord> meetings);

// The message for a day whose meetings have no race file at all, naming the
// day and what to do; empty when some race has a file.
std::string NoRaceFilesMessage(std::span<const KaisaiRecord> meetings);

}  // namespace velmora::windowlogic
