#pragma once
// Where the odds browser gets a race's odds movement from: asked for the
// shown race at every load and reload while the movement view is open.
// Names no Qt type, so the benchmark's facade can pass one through.

#include <functional>

#include "core/KaisaiRecord.h"
#include "windowlogic/movement/OddsMovement.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora {

using MovementProvider =
    std::function<windowlogic::RaceMovement(const KaisaiRecord& meeting, int race, const windowlogic::RaceData& data)>;

}  // namespace velmora
