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

std::string DescribeDownloadFailure(const DownloadFailure& failure) {
  std::string text;
  switch (failure.cause) {
    case DownloadFailureCause::NoAnswer:
      text = "a page did not arrive";
      break;
    case DownloadFailureCause::Refused:
      text = "the site answered with its error or service-stopped page, or an HTTP error";
      break;
    case DownloadFailureCause::NotConverted:
      text = "the pages arrived but gave no race file (not final yet, or not readable)";
      break;
    case DownloadFailureCause::Cancelled:
      text = "cancelled";
      break;
  }
  if (!failure.detail.empty()) text += " (" + failure.detail + ")";
  return text;
}

}  // namespace velmora
