#pragma once
// Where the odds browser's 過去の成績 window gets a horse's earlier races
// from: by its name, leaving out `before` and later. Names no Qt type.

#include <functional>
#include <string>

#include "core/DateTime.h"
#include "history/HistoryStore.h"

namespace velmora {

using PastRacesProvider = std::function<history::HorseHistoryResult(const std::string& name, DateTime before)>;

}  // namespace velmora
