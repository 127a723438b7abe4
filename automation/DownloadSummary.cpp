#include "automation/DownloadSummary.h"

namespace velmora {

std::string_view DownloadKindName(DownloadKind kind) {
  switch (kind) {
    case DownloadKind::Raceform:
      return "出馬表";
    case DownloadKind::Seiseki:
      return "成績";
    case DownloadKind::Odds:
      return "オッズ";
  }
  return "";
}

}  // namespace velmora
