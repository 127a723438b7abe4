/*
 * Loads a race's movement by reading its snapshots through the kept timeline reader, then
 * computing the figures from them and the latest race data.
 */
#include "windowlogic/movement/MovementLoader.h"

#include "windowlogic/movement/MovementFigures.h"

namespace velmora::windowlogic {

RaceMovement MovementLoader::Load(const std::filesystem::path& dataFolder, const KaisaiRecord& meeting, int race,
                                  const RaceData& latest, const MovementOptions& options) {
  return ComputeMovement(reader_.Read(dataFolder, meeting, race), latest, options);
}

}  // namespace velmora::windowlogic
