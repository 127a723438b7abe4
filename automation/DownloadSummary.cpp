#include "automation/DownloadSummary.h"

namespace velmora {

std::string_view DownloadKindName(DownloadKind kind) {
  switch (kind) {
    case DownloadKind::Raceform:
      return "race card";
    case DownloadKind::Seiseki:
      return "results";
    case DownloadKind::Odds:
      return "odds";
  }
  return "";
}

}  // namespace velmora
