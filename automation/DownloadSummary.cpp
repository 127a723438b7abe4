/*
 * Returns the name stored in a race file kind's traits.
 */
#include "automation/DownloadSummary.h"

namespace velmora {

std::string_view DownloadKindName(RaceFileKind kind) { return Traits(kind).name; }

}  // namespace velmora
